/*
 * Tests DBParam, the value record built from one DataItemDef, together with the ValueImage it
 * reads values from. Def builds a definition holding only the columns the record reads, and Put
 * writes raw bytes into an image. The first tests use synthetic definitions to pin down several
 * things: location-to-offset mapping across the configuration and run-data windows, the code
 * number taken from the long name, whitelisted formatting by type, instance offsets, bounds at the
 * image end, range prompts and read-only text. The last group repeats the formatting and prompt
 * calls over the real catalogue, found through FindDefByName.
 */
#include "dictionary/db_param.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "support/catalogue_lookup.h"
#include "support/comma_locale.h"

namespace {

// A definition with only the columns the value record reads.
DataItemDef Def(uint8_t type, uint32_t location, const char* format, uint8_t width, uint8_t precision,
                const char* long_name = "123 Test Item") {
  // Value-initialised, so every column not set below is zero or null; minimum, for instance, stays
  // 0 in the prompts.
  DataItemDef d{};
  d.value_location = location;
  d.type = type;
  // At most sizeof d.format - 1 bytes are copied, so the final byte stays zero from the
  // initialisation and the format is always terminated. Longer formats are cut off.
  std::memcpy(d.format, format, std::min(std::strlen(format), sizeof d.format - 1));
  d.width = width;
  d.precision = precision;
  d.long_name = long_name;
  return d;
}

void Put(ValueImage& image, std::size_t offset, std::initializer_list<uint8_t> bytes) {
  // Writes the bytes in order from offset upward.
  for (uint8_t b : bytes) image.at(offset++) = b;
}

TEST(ValueImage, WindowsMapOneAfterTheOther) {
  // The configuration window holds 2698 bytes (0 to 2697) and the run-data window follows it with
  // 24326 bytes, giving 2698 + 24326 = 27024.
  EXPECT_EQ(kValueImageSize, 27024u);
  EXPECT_EQ(ImageOffsetOf(ConfigLocation(0)), 0u);
  EXPECT_EQ(ImageOffsetOf(ConfigLocation(2697)), 2697u);
  EXPECT_EQ(ImageOffsetOf(RunDataLocation(0)), 2698u);
  EXPECT_EQ(ImageOffsetOf(RunDataLocation(24325)), 27023u);
  // One past the end of either window, location 0, and all-ones each map to no offset.
  EXPECT_FALSE(ImageOffsetOf(ConfigLocation(2698)));
  EXPECT_FALSE(ImageOffsetOf(RunDataLocation(24326)));
  EXPECT_FALSE(ImageOffsetOf(0));
  EXPECT_FALSE(ImageOffsetOf(0xFFFFFFFFu));
}

TEST(DBParam, CodeNumberIsTheLeadingDecimalNumber) {
  struct Case {
    const char* name;
    int code;
  };
  // Leading zeros do not make the number octal: "011" gives 11 and "090" gives 90. A name without
  // leading digits gives 0.
  const Case cases[] = {{"101 Date{O}", 101}, {"002 Recipe Name", 2}, {"011 Eleven", 11},
                        {"090 Ninety", 90},   {"Batch Presetting in Progress", 0}};
  for (const Case& c : cases) {
    const DataItemDef d = Def(kTypeByte, ConfigLocation(0), "%*.*u", 1, 0, c.name);
    const DBParam p(d);
    EXPECT_EQ(p.m_nCode, c.code) << c.name;
    // A newly built record is not valid, has no flags and no next link.
    EXPECT_EQ(p.m_bValid, 0);
    EXPECT_EQ(p.m_nFlags, 0u);
    EXPECT_EQ(p.m_pNext, nullptr);
  }
}

TEST(DBParam, FormatValueByType) {
  struct Case {
    uint8_t type;
    const char* format;
    uint8_t width, precision;
    std::initializer_list<uint8_t> bytes;  // little-endian, at an odd offset
    const char* shown;
  };
  // Bytes are little-endian, so {0x05, 0x01, 0x00, 0x0A} is 0x0A000105 = 167772421, zero-padded to
  // width 10. Numbers pad with zeros even without a 0 flag, while text pads with spaces. With %d
  // the all-ones U32 reads as signed -1. For text, precision caps the length only when it is
  // shorter than the string: "Longer" is shown whole under precision 9.
  const Case cases[] = {
      {kTypeU16, "%*.*u", 4, 0, {0x0F, 0x27}, "9999"},
      {kTypeU16, "%*.*u", 4, 0, {0x2C, 0x01}, "0300"},
      {kTypeU16, "%0*.*u", 4, 0, {0x05, 0x00}, "0005"},
      {kTypeByte, "%*.*u", 2, 2, {7}, "07"},
      {kTypeFlag, "%*.*u", 1, 0, {1}, "1"},
      {kTypeU32, "%*.*lu", 10, 0, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
      {kTypeU32, "%*.*lu", 10, 0, {0x05, 0x01, 0x00, 0x0A}, "0167772421"},
      {kTypeU32, "%0*.*lX", 8, 0, {0xC3, 0xB2, 0xA1, 0x00}, "00A1B2C3"},
      {kTypeU16, "%*.*d", 3, 0, {0x2A, 0x00}, "042"},
      {kTypeU32, "%*.*d", 3, 0, {0xFF, 0xFF, 0xFF, 0xFF}, "-001"},
      // 5.5f and 12.25f, exact in binary.
      {kTypeFloat, "%*.*f", 6, 2, {0x00, 0x00, 0xB0, 0x40}, "005.50"},
      {kTypeFloat, "%*.*f", 1, 0, {0x00, 0x00, 0x44, 0x41}, "12"},
      {kTypeFloat, "%*.*e", 0, 2, {0x00, 0x00, 0x48, 0x41}, "1.25e+01"},
      {kTypeDouble, "%*.*f", 10, 2, {0, 0, 0, 0, 0, 0x80, 0x28, 0x40}, "0000012.25"},
      {kTypeText, "%*.*s", 9, 9, {'A', 'B', 'C', 0}, "ABC      "},
      {kTypeText, "%*.*s", 4, 9, {'L', 'o', 'n', 'g', 'e', 'r', 0}, "Longer"},
      {kTypeText, "%*.*s", 4, 3, {'L', 'o', 'n', 'g', 0}, "Lon "},
  };
  for (const Case& c : cases) {
    ValueImage image{};
    // Offset 101 is odd, so the multi-byte values are read from an unaligned address;
    // ConfigLocation(101) maps to the same offset.
    Put(image, 101, c.bytes);
    const DataItemDef d = Def(c.type, ConfigLocation(101), c.format, c.width, c.precision);
    EXPECT_EQ(DBParam(d).FormatValue(image), c.shown) << c.format << " type " << int(c.type);
  }
}

TEST(DBParam, FormatValueOfAHugeDoubleIsWhole) {
  ValueImage image{};
  const double v = 1e300;
  // RunDataLocation(7) lies at 2698 + 7 in the image, because the run-data window follows the
  // configuration window.
  std::memcpy(image.data() + 2698 + 7, &v, sizeof v);
  const DataItemDef d = Def(kTypeDouble, RunDataLocation(7), "%*.*f", 10, 2);
  const std::string shown = DBParam(d).FormatValue(image);
  // The value 1e300 printed with %f has 301 integer digits, plus the point and two decimals: 304
  // characters, none cut off.
  ASSERT_EQ(shown.size(), 301u + 3u);
  EXPECT_EQ(shown.substr(0, 4), "1000");
  EXPECT_EQ(shown.substr(shown.size() - 3), ".00");
}

TEST(DBParam, FormatValueTakesTheFormatOnlyFromItsOwnWhitelist) {
  ValueImage image{};
  // The image holds a format-like string at offset 0, so any path that treated image text as a
  // format would show something other than the expected result.
  Put(image, 0, {'%', 's', '%', 'n', 0});
  for (const char* format : {"%*.*x", "%n", "%*.*s%n", "%s", "", "%*.*lf"}) {
    const DataItemDef number = Def(kTypeU16, ConfigLocation(0), format, 4, 0);
    EXPECT_EQ(DBParam(number).FormatValue(image), "") << format;
  }
  // A format that does not suit the type shows nothing rather than a wrong argument.
  EXPECT_EQ(DBParam(Def(kTypeFloat, ConfigLocation(0), "%*.*u", 4, 0)).FormatValue(image), "");
  // Type and conversion must agree: a number under %s or a text under %u shows nothing.
  EXPECT_EQ(DBParam(Def(kTypeU16, ConfigLocation(0), "%*.*s", 4, 4)).FormatValue(image), "");
  EXPECT_EQ(DBParam(Def(kTypeText, ConfigLocation(0), "%*.*u", 4, 4)).FormatValue(image), "");
  // Text from the image is printed as data.
  EXPECT_EQ(DBParam(Def(kTypeText, ConfigLocation(0), "%*.*s", 4, 4)).FormatValue(image), "%s%n");
}

// An instance's value lies at location + stride * instance, here 832 + 54 * 3 = 994.
// GetValueAddress gives the base without the instance, and ValueOffset includes it.
TEST(DBParam, InstanceValueLiesStrideTimesInstanceFurther) {
  ValueImage image{};
  DataItemDef d = Def(kTypeText, ConfigLocation(832), "%*.*s", 9, 9);
  d.instance_stride = 54;
  d.instance_count = 12;
  Put(image, 832 + 162, {'R', '4', 0});
  DBParam p(d);
  p.m_nInstance = 3;
  EXPECT_EQ(p.GetValueAddress(image), image.data() + 832);
  EXPECT_EQ(p.ValueOffset(), 832u + 162u);
  EXPECT_EQ(p.FormatValue(image), "R4       ");
}

TEST(DBParam, ItemOutsideBothWindowsHasNoValue) {
  ValueImage image{};
  // This location lies in neither window, so there is no address, no offset and an empty value.
  const DataItemDef d = Def(kTypeByte, 0x00600010u, "%*.*u", 1, 0, "Batch Presetting in Progress");
  const DBParam p(d);
  EXPECT_EQ(p.GetValueAddress(image), nullptr);
  EXPECT_FALSE(p.ValueOffset());
  EXPECT_EQ(p.FormatValue(image), "");
}

TEST(DBParam, ValuesAtTheImageEndAreNeverReadPastIt) {
  ValueImage image{};
  // Filling with 'x' means no zero byte is found in the image, so any terminator must come from
  // the formatting code.
  image.fill('x');
  // A 32-bit value with two bytes left, a text without a terminator before the end.
  EXPECT_EQ(DBParam(Def(kTypeU32, RunDataLocation(24324), "%*.*lu", 10, 0)).FormatValue(image), "");
  EXPECT_EQ(DBParam(Def(kTypeDouble, RunDataLocation(24320), "%*.*f", 1, 0)).FormatValue(image), "");
  EXPECT_EQ(DBParam(Def(kTypeText, RunDataLocation(24322), "%*.*s", 9, 9)).FormatValue(image), "xxxx     ");
  // An instance that would start past the image has no value.
  DataItemDef d = Def(kTypeByte, RunDataLocation(24300), "%*.*u", 1, 0);
  d.instance_stride = 30;
  d.instance_count = 2;
  DBParam p(d);
  // Instance 1 starts at 24300 + 30 = 24330, past the window's last location 24325.
  p.m_nInstance = 1;
  EXPECT_FALSE(p.ValueOffset());
  EXPECT_EQ(p.FormatValue(image), "");
}

TEST(DBParam, RangePrompts) {
  DataItemDef text = Def(kTypeText, ConfigLocation(0), "%*.*s", 9, 9);
  text.maximum = 9;
  EXPECT_EQ(DBParam(text).GetRangePrompt(), "Enter up to 9 characters of text");

  // Static, so the slot whose address first_option keeps has lasting storage.
  static const char* option_slot = "NA";
  DataItemDef option = Def(kTypeByte, ConfigLocation(0), "%*.*u", 2, 2);
  option.first_option = &option_slot;
  option.maximum = 17;
  EXPECT_EQ(DBParam(option).GetRangePrompt(), "Select desired option from list");

  DataItemDef amount = Def(kTypeFloat, ConfigLocation(0), "%*.*f", 6, 2);
  amount.maximum = 999.99f;
  // A float range uses the item's precision for both ends, giving 0.00 from the zero minimum.
  EXPECT_EQ(DBParam(amount).GetRangePrompt(), "(0.00 - 999.99)");

  DataItemDef code = Def(kTypeU16, ConfigLocation(0), "%*.*u", 4, 0);
  code.maximum = 9999;
  EXPECT_EQ(DBParam(code).GetRangePrompt(), "(0 - 9999)");

  // Whole numbers ignore their precision; floats with an exponent format use %g.
  DataItemDef two_digits = Def(kTypeByte, ConfigLocation(0), "%*.*u", 2, 2);
  two_digits.minimum = 1;
  two_digits.maximum = 50;
  EXPECT_EQ(DBParam(two_digits).GetRangePrompt(), "(1 - 50)");
  DataItemDef factor = Def(kTypeFloat, ConfigLocation(0), "%*.*e", 10, 3);
  factor.minimum = 0.5f;
  factor.maximum = 1e6f;
  // With %e the limits use %g, so 1e6 shows as 1e+06.
  EXPECT_EQ(DBParam(factor).GetRangePrompt(), "(0.5 - 1e+06)");
}

TEST(DBParam, ReadOnlyText) {
  const DataItemDef date = Def(kTypeText, RunDataLocation(511), "%*.*s", 9, 9, "101 Date{O}");
  EXPECT_EQ(DBParam(date).m_nCode, 101);
  // Code 101 reads "Read Only", while code 112 gets a single space.
  EXPECT_EQ(DBParam(date).GetReadOnlyText(), "Read Only");
  const DataItemDef flow = Def(kTypeByte, ConfigLocation(0), "%*.*u", 1, 0, "112 Flow Rate Descriptor");
  EXPECT_EQ(DBParam(flow).GetReadOnlyText(), " ");
}

// The process locale may use a decimal comma; values and prompts keep the point.
TEST(DBParam, NumbersIgnoreTheProcessLocale) {
  // CommaLocale switches the process to a decimal-comma locale. If it cannot be built, the test is
  // skipped rather than passing without a comma locale.
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "localedef could not build a locale";
  // Confirms the switch took effect, so the point in the results below proves the locale was
  // ignored.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  DataItemDef amount = Def(kTypeFloat, ConfigLocation(0), "%*.*f", 6, 2);
  amount.maximum = 999.99f;
  ValueImage image{};
  Put(image, 0, {0x00, 0x00, 0xB0, 0x40});
  EXPECT_EQ(DBParam(amount).FormatValue(image), "005.50");
  EXPECT_EQ(DBParam(amount).GetRangePrompt(), "(0.00 - 999.99)");
}

// The value record over the real catalogue.

const DataItemDef& Item(const char* long_name) {
  // On a missing name this records a failure and returns the first record, so the caller still
  // gets a valid reference.
  if (const DataItemDef* def = FindDefByName(long_name)) return *def;
  ADD_FAILURE() << long_name;
  return DataItemDefs[0];
}

TEST(DBParamCatalogue, Prompts) {
  EXPECT_EQ(DBParam(Item("102 Pulse Out 1 Pulses/Amount")).GetRangePrompt(), "(0.00 - 999.99)");
  EXPECT_EQ(DBParam(Item("161 Level 1 Access Code")).GetRangePrompt(), "(0 - 9999)");
  EXPECT_EQ(DBParam(Item("002 Recipe Name")).GetRangePrompt(), "Enter up to 9 characters of text");
  EXPECT_EQ(DBParam(Item("201 Input 1 (DC)")).GetRangePrompt(), "Select desired option from list");
  // The float limit rounds up to 2^32; the prompt shows the largest address the item holds.
  EXPECT_EQ(DBParam(Item("721 IP Address")).GetRangePrompt(), "(0 - 4294967295)");
  EXPECT_EQ(ItemMaximum(Item("721 IP Address")), 4294967295.0);
}

TEST(DBParamCatalogue, ReadOnlyText) {
  const DBParam date(Item("101 Date{O}"));
  EXPECT_EQ(date.m_nCode, 101);
  EXPECT_EQ(date.GetReadOnlyText(), "Read Only");
  EXPECT_EQ(DBParam(Item("112 Flow Rate Descriptor")).GetReadOnlyText(), " ");
}

TEST(DBParamCatalogue, BatchPresettingHasNoValue) {
  ValueImage image{};
  const DBParam batch(Item("Batch Presetting in Progress"));
  EXPECT_EQ(batch.GetValueAddress(image), nullptr);
  EXPECT_EQ(batch.FormatValue(image), "");
}

// Every record with a value formats it through one of the known conversions: a format
// that the whitelist refuses, or one that does not suit its type, would show nothing.
TEST(DBParamCatalogue, EveryValueFormats) {
  ValueImage image{};
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    // Records with no offset in either window, or with zero width, show nothing by design and are
    // skipped.
    if (!ImageOffsetOf(def.value_location) || def.width == 0) continue;
    DBParam p(def);
    // At least one instance is formatted even when instance_count is 0.
    for (int instance = 0; instance < std::max<int>(1, def.instance_count); ++instance) {
      p.m_nInstance = instance;
      EXPECT_FALSE(p.FormatValue(image).empty()) << def.long_name << " instance " << instance;
    }
    EXPECT_FALSE(p.GetRangePrompt().empty());
  }
}

}  // namespace
