/*
 * Maps catalogue locations to offsets in a document's value image, and renders a record's stored
 * value and entry limits as text. The configuration window sits at the start of the image and the
 * run-data window straight after it; a record's value lies its instance's stride beyond the item's
 * first value. FormatValue reads the bytes by the item's type and prints them through fixed
 * literals. It chooses the literal by the conversion matched in the catalogue format, so an
 * unmatched format yields empty text.
 */
#include "dictionary/db_param.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "dictionary/c_locale.h"
#include "dictionary/value_bytes.h"
#include "foundation/byte_order.h"

namespace {

// The conversions a catalogue format may hold. Formatting never passes the catalogue's
// text to printf: it picks one of our own literals by the conversion found here.
enum class Conversion { kUnknown, kFixed, kExponent, kText, kUnsigned, kSigned, kUnsignedLong, kHexLong };

// strnlen keeps the read inside the ten bytes even when no terminator is present.
std::string_view FormatField(const DataItemDef& def) {
  return std::string_view(def.format, strnlen(def.format, sizeof def.format));
}

// Exact text match only, so any other format, such as "%*.*g", gives kUnknown; the 0-flag forms
// share the plain forms' conversion.
Conversion ConversionOf(const DataItemDef& def) {
  struct Known {
    std::string_view text;
    Conversion conversion;
  };
  static constexpr Known kKnown[] = {
      {"%*.*f", Conversion::kFixed},         {"%*.*e", Conversion::kExponent},
      {"%*.*s", Conversion::kText},          {"%*.*u", Conversion::kUnsigned},
      {"%0*.*u", Conversion::kUnsigned},     {"%*.*d", Conversion::kSigned},
      {"%0*.*d", Conversion::kSigned},       {"%*.*lu", Conversion::kUnsignedLong},
      {"%0*.*lX", Conversion::kHexLong},
  };
  const std::string_view field = FormatField(def);
  for (const Known& k : kKnown)
    if (field == k.text) return k.conversion;
  return Conversion::kUnknown;
}

bool IsWholeNumberType(uint8_t type) {
  switch (type) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 9:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(uint8_t type) { return type == kTypeFloat || type == kTypeDouble; }

// The zero padding of whole numbers comes from the precision (printf ignores the 0 flag
// once a precision is given), so the literals carry no flag.
std::string FormatWholeNumber(Conversion conversion, int width, int precision, uint32_t v) {
  // kSigned reads the 32 bits as two's complement, so 0xFFFFFFFF prints as -1; other conversions
  // give empty text.
  switch (conversion) {
    case Conversion::kUnsigned:
      return FormatC("%*.*u", width, precision, static_cast<unsigned>(v));
    case Conversion::kSigned:
      return FormatC("%*.*d", width, precision, static_cast<int>(static_cast<int32_t>(v)));
    case Conversion::kUnsignedLong:
      return FormatC("%*.*lu", width, precision, static_cast<unsigned long>(v));
    case Conversion::kHexLong:
      return FormatC("%*.*lX", width, precision, static_cast<unsigned long>(v));
    default:
      return std::string();
  }
}

}  // namespace

// Example: RunDataLocation(10) maps to 2698 + 10 = 2708; a location of 0 lies in neither window.
std::optional<std::size_t> ImageOffsetOf(uint32_t location) {
  if (IsConfigLocation(location)) return location - kConfigWindowStart;
  if (IsRunDataLocation(location)) return kConfigAreaSize + (location - kRunDataWindowStart);
  return std::nullopt;
}

DBParam::DBParam(const DataItemDef& def) : m_pDef(&def), m_nCode(ParseCodeNumber(def.long_name)) {}

// Ignores m_nInstance: always the item's first value, unlike ValueOffset.
uint8_t* DBParam::GetValueAddress(ValueImage& image) const {
  const auto offset = ImageOffsetOf(m_pDef->value_location);
  return offset ? image.data() + *offset : nullptr;
}

const uint8_t* DBParam::GetValueAddress(const ValueImage& image) const {
  const auto offset = ImageOffsetOf(m_pDef->value_location);
  return offset ? image.data() + *offset : nullptr;
}

// Example: a first value at 100 with stride 4 and instance 3 gives 112. Only the start is checked
// here; FormatValue compares the value's size with the room left.
std::optional<std::size_t> DBParam::ValueOffset() const {
  const auto first = ImageOffsetOf(m_pDef->value_location);
  if (!first || m_nInstance < 0) return std::nullopt;
  const std::size_t offset =
      *first + static_cast<std::size_t>(m_pDef->instance_stride) * static_cast<std::size_t>(m_nInstance);
  if (offset >= kValueImageSize) return std::nullopt;
  return offset;
}

std::optional<std::size_t> DBParam::SecurityOffset() const {
  return ImageOffsetOf(m_pDef->security_location);
}

std::string DBParam::FormatValue(const ValueImage& image) const {
  const auto offset = ValueOffset();
  if (!offset) return std::string();
  const uint8_t* p = image.data() + *offset;
  const std::size_t room = kValueImageSize - *offset;
  const uint8_t type = m_pDef->type;
  const Conversion conversion = ConversionOf(*m_pDef);
  const int width = m_pDef->width;
  const int precision = m_pDef->precision;

  // Example: an unsigned item of width 4 and precision 0 holding 7 is printed with 4 and 4 and
  // gives "0007"; with precision 2 it gives "  07".
  if (IsWholeNumberType(type)) {
    const std::size_t n = DataTypeSize(type);
    if (n > room) return std::string();
    // The precision gives the zeros: at least width digits unless the record says otherwise.
    return FormatWholeNumber(conversion, width, precision ? precision : width,
                             static_cast<uint32_t>(LoadLittleEndian(p, n)));
  }
  if (IsFloatType(type)) {
    if (DataTypeSize(type) > room) return std::string();
    const double v = LoadFloatValue(p, type);
    // These literals keep the 0 flag, so width 8, precision 2 and the value 3.5 give "00003.50".
    if (conversion == Conversion::kFixed) return FormatC("%0*.*f", width, precision, v);
    if (conversion == Conversion::kExponent) return FormatC("%0*.*e", width, precision, v);
    return std::string();
  }
  if (conversion != Conversion::kText) return std::string();
  // Text: at most precision characters, and never past the image.
  const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(precision), room);
  // Stops at the first terminator or at the limit, so a precision of 0 gives empty text padded
  // with blanks to the width.
  const std::string text(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), limit));
  return FormatC("%-*.*s", width, precision, text.c_str());
}

// A text item always gets the length prompt, even when it has options, and only a number item
// without options gets a range.
std::string DBParam::GetRangePrompt() const {
  const DataItemDef& def = *m_pDef;
  if (def.type == kTypeText)
    return FormatC("Enter up to %-1.0f characters of text", static_cast<double>(def.maximum));
  if (def.first_option) return "Select desired option from list";
  // Whole-number ranges show no decimals. Example: a 32-bit item from 0 to its clamped maximum
  // gives "(0 - 4294967295)".
  const int precision = IsFloatType(def.type) ? def.precision : 0;
  const double lo = ItemMinimum(def);
  const double hi = ItemMaximum(def);
  if (FormatField(def).find_first_of("eEgG") != std::string_view::npos)
    return FormatC("(%*.*g - %*.*g)", 0, precision, lo, 0, precision, hi);
  return FormatC("(%*.*f - %*.*f)", 0, precision, lo, 0, precision, hi);
}

std::string DBParam::GetReadOnlyText() const {
  const char* name = m_pDef->long_name;
  return name && std::strstr(name, "{O}") ? "Read Only" : " ";
}
