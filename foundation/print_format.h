// Applies a stored printf-style print format ("Vol %8.2f L") to one value without ever
// handing the format to printf: the flags, width, precision and conversion are read here
// and the value is laid out by this code alone, in the C locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// One conversion and the literal text around it.
struct PrintSpec {
  std::string prefix;  // text before the "%"
  std::string suffix;  // text after the conversion letter, taken as it is
  bool left = false;   // "-"
  bool plus = false;   // "+"
  bool space = false;  // " "
  bool alternate = false;  // "#"
  bool zero = false;   // "0"
  int width = 0;
  int precision = -1;  // -1: none given
  char conversion = 0; // d i o u x X c f e E g G s
};

// Widths and precisions above this are taken as this: a stored format never makes a
// field longer than a line of any page.
inline constexpr int kPrintFieldLimit = 255;

// The conversion of the first "%" of `format`, or nothing when it is missing or does not read as
// flags, width, "." precision, size letters (h l L F N) and one of the conversions above.
std::optional<PrintSpec> ParsePrintSpec(std::string_view format);

// The format applied to a number: integer conversions take it truncated to 32 bits
// (signed for d and i, unsigned for o u x X, its low byte for c), the others as a double;
// "s" shows it as "%g" would. A format that does not parse comes back as it is.
std::string FormatPrintValue(std::string_view format, double value);
// The format applied to a text; a number conversion shows the text as "s" would.
std::string FormatPrintValue(std::string_view format, std::string_view text);
