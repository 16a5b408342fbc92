/*
 * Formats one number or text through a printf-style format with a single conversion, without
 * calling printf. ParsePrintSpec splits the format into prefix, flags, width, precision,
 * conversion and suffix. FormatPrintValue then hands the value to the integer, float or text
 * formatter that the conversion picks. Each formatter builds a sign or prefix and a body, which
 * Pad fills out to the width. A format with no usable conversion comes back unchanged.
 */
#include "foundation/print_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The check against 0 stops strchr from matching the terminator of its own string.
bool IsIntegerConversion(char c) { return std::strchr("diouxXc", c) != nullptr && c != 0; }
bool IsFloatConversion(char c) { return std::strchr("feEgG", c) != nullptr && c != 0; }

// Stops at the first non-digit and caps the value at kPrintFieldLimit after each digit.
int ReadNumber(std::string_view s, std::size_t* pos) {
  int v = 0;
  while (*pos < s.size() && s[*pos] >= '0' && s[*pos] <= '9') {
    v = std::min(v * 10 + (s[*pos] - '0'), kPrintFieldLimit);
    ++*pos;
  }
  return v;
}

// Sign or prefix, then digits: pads to the width as printf does.
std::string Pad(const PrintSpec& conv, std::string lead, std::string body, bool zero_allowed) {
  const std::size_t len = lead.size() + body.size();
  const std::size_t width = static_cast<std::size_t>(conv.width);
  if (len >= width) return lead + body;
  // Zeros go between the sign and the digits, so width 5 with the 0 flag turns -42 into "-0042". A
  // left-justified field, or one where zeros are not allowed, pads with spaces.
  const std::string fill(width - len, conv.zero && zero_allowed && !conv.left ? '0' : ' ');
  if (conv.left) return lead + body + fill;
  if (fill[0] == '0') return lead + fill + body;
  return fill + lead + body;
}

std::string FormatInteger(const PrintSpec& conv, double value) {
  // Truncated as a C cast would, kept inside 64 bits, then cut to 32 as the controller's
  // int is.
  double t = std::trunc(value);
  if (std::isnan(t)) t = 0;
  t = std::clamp(t, -9.2e18, 9.2e18);
  const auto whole = static_cast<int64_t>(t);
  // Keeping the low 32 bits wraps a large value as a 32-bit int would: 4294967297.0 gives 1.
  const auto bits = static_cast<uint32_t>(static_cast<uint64_t>(whole));
  if (conv.conversion == 'c') return Pad(conv, "", std::string(1, static_cast<char>(bits & 0xFF)), false);

  std::string lead;
  uint32_t magnitude = bits;
  int base = 10;
  if (conv.conversion == 'd' || conv.conversion == 'i') {
    const auto v = static_cast<int32_t>(bits);
    // Negating in unsigned arithmetic gives the magnitude of the lowest int32_t, 2147483648, which
    // no positive int32_t can hold.
    magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    if (v < 0) lead = "-";
    else if (conv.plus) lead = "+";
    else if (conv.space) lead = " ";
  } else if (conv.conversion == 'o') {
    base = 8;
  } else if (conv.conversion == 'x' || conv.conversion == 'X') {
    base = 16;
  }
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, base);
  std::string digits(buf, end);
  if (conv.conversion == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
  if (conv.precision >= 0) {
    // As in printf, precision 0 prints no digits for zero, and a larger precision pads with
    // leading zeros: %.3d of 7 gives 007.
    if (conv.precision == 0 && magnitude == 0) digits.clear();
    if (digits.size() < static_cast<std::size_t>(conv.precision))
      digits.insert(0, static_cast<std::size_t>(conv.precision) - digits.size(), '0');
  }
  // The # flag with octal makes the digits start with 0, even after the precision has emptied
  // them.
  if (conv.alternate && base == 8 && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
  if (conv.alternate && base == 16 && magnitude != 0) lead = conv.conversion == 'X' ? "0X" : "0x";
  // Once a precision is given, the 0 flag no longer pads an integer.
  return Pad(conv, lead, digits, conv.precision < 0);
}

std::string FormatFloat(const PrintSpec& conv, double value) {
  std::string lead;
  if (std::signbit(value) && !std::isnan(value)) lead = "-";
  else if (conv.plus) lead = "+";
  else if (conv.space) lead = " ";
  const double magnitude = std::fabs(value);
  const bool upper = conv.conversion == 'E' || conv.conversion == 'G';
  std::string body;
  if (!std::isfinite(magnitude)) {
    body = std::isnan(magnitude) ? "nan" : "inf";
  } else {
    int precision = conv.precision < 0 ? 6 : conv.precision;
    std::chars_format how = std::chars_format::fixed;
    if (conv.conversion == 'e' || conv.conversion == 'E') how = std::chars_format::scientific;
    if (conv.conversion == 'g' || conv.conversion == 'G') {
      how = std::chars_format::general;
      if (precision == 0) precision = 1;
    }
    // A fixed double of 1e308 with 255 decimals takes about 570 characters.
    char buf[700];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, how, precision);
    body.assign(buf, ec == std::errc() ? end : buf);
    // The # flag keeps a decimal point even when there are no decimals, placed before any
    // exponent: %#.0e of 3 gives "3.e+00".
    if (conv.alternate && body.find('.') == std::string::npos && how != std::chars_format::general) {
      const std::size_t e = body.find('e');
      body.insert(e == std::string::npos ? body.size() : e, ".");
    }
  }
  if (upper) std::transform(body.begin(), body.end(), body.begin(), ::toupper);
  return Pad(conv, lead, body, std::isfinite(magnitude));
}

std::string FormatText(const PrintSpec& conv, std::string_view text) {
  if (conv.precision >= 0 && text.size() > static_cast<std::size_t>(conv.precision))
    text = text.substr(0, static_cast<std::size_t>(conv.precision));
  return Pad(conv, "", std::string(text), false);
}

// Backs %s of a number with the %g form at precision 6, so 0.5 prints as "0.5".
std::string ShortestNumber(double value) {
  PrintSpec g;
  g.conversion = 'g';
  return FormatFloat(g, value);
}

}  // namespace

std::optional<PrintSpec> ParsePrintSpec(std::string_view format) {
  const std::size_t percent = format.find('%');
  if (percent == std::string_view::npos) return std::nullopt;
  PrintSpec conv;
  conv.prefix = std::string(format.substr(0, percent));
  std::size_t pos = percent + 1;
  for (; pos < format.size(); ++pos) {
    const char c = format[pos];
    if (c == '-') conv.left = true;
    else if (c == '+') conv.plus = true;
    else if (c == ' ') conv.space = true;
    else if (c == '#') conv.alternate = true;
    else if (c == '0') conv.zero = true;
    else break;
  }
  // Flags may come in any order and may repeat. A '.' with no digits after it sets precision 0.
  conv.width = ReadNumber(format, &pos);
  if (pos < format.size() && format[pos] == '.') {
    ++pos;
    conv.precision = ReadNumber(format, &pos);
  }
  while (pos < format.size() && std::strchr("hlLFN", format[pos]) != nullptr) ++pos;
  // Length letters such as l or h are skipped; a format that ends before its conversion letter has
  // no spec.
  if (pos >= format.size()) return std::nullopt;
  const char c = format[pos];
  if (!IsIntegerConversion(c) && !IsFloatConversion(c) && c != 's') return std::nullopt;
  conv.conversion = c;
  conv.suffix = std::string(format.substr(pos + 1));
  return conv;
}

std::string FormatPrintValue(std::string_view format, double value) {
  const std::optional<PrintSpec> conv = ParsePrintSpec(format);
  if (!conv) return std::string(format);
  std::string field;
  // The conversion letter picks the formatter, so %d of 2.7 gives 2 and %s gives "2.7".
  if (IsIntegerConversion(conv->conversion)) field = FormatInteger(*conv, value);
  else if (IsFloatConversion(conv->conversion)) field = FormatFloat(*conv, value);
  else field = FormatText(*conv, ShortestNumber(value));
  return conv->prefix + field + conv->suffix;
}

// Any valid conversion, %d included, pads the text here as %s would.
std::string FormatPrintValue(std::string_view format, std::string_view text) {
  const std::optional<PrintSpec> conv = ParsePrintSpec(format);
  if (!conv) return std::string(format);
  return conv->prefix + FormatText(*conv, text) + conv->suffix;
}
