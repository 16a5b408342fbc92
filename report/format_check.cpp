/*
 * Checks a printf-style format typed for a data item against the item's data type, and returns an
 * index into FormatCheckMessages. It also builds an item's sample text by applying a format to the
 * item's maximum value. When a format fails the check, ItemSampleText falls back first to the
 * catalogue format rebuilt by RebuildItemFormat, then to a plain %s or %g.
 */
#include "report/format_check.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/print_format.h"

const char* const FormatCheckMessages[kFormatCheckCount] = {
    "OK",
    "Invalid frame (percent char missing or duplicated).",
    "Format string exceeds maximum length.",
    "Missing or invalid type specifier",
    "Missing required modifier.(ld for Long Integer?).",
    "Type specifier does not match item data type",
    "Illegal flag character - must be <SPACE>,+, or -",
    "Entered width/precision value out of range.",
};

namespace {

constexpr int kMaxWidth = 80;

// The C library's atoi, saturating instead of overflowing.
long ReadLikeAtoi(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long v = 0;
  // Digits saturate at 1000000, so a long run never overflows: "99999999" reads as 1000000 and
  // still fails the width limit.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), 1000000L);
  return negative ? -v : v;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool OneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

}  // namespace

int ValidateFormatString(int data_type, std::string_view format) {
  const std::size_t percent = format.find('%');
  // Exactly one percent sign is allowed and no '*' anywhere, both reported as code 1. The length
  // limit leaves room for the field's terminating zero.
  if (percent == std::string_view::npos) return 1;
  if (format.find('%', percent + 1) != std::string_view::npos) return 1;
  if (format.find('*') != std::string_view::npos) return 1;
  if (format.size() > kFormatFieldSize - 1) return 2;

  std::size_t letter = percent + 1;
  while (letter < format.size() && !IsLetter(format[letter])) ++letter;
  if (letter >= format.size()) return 3;
  char modifier = 0;
  char type = format[letter];
  if (OneOf(type, "FLNhl")) {
    modifier = type;
    type = letter + 1 < format.size() ? format[letter + 1] : 0;
  }

  const char first = format[percent + 1];
  // The character after the percent must be a digit, a flag, or the type letter itself; "%.2f"
  // gives code 6 because '.' is none of these.
  if (!(std::isdigit(static_cast<unsigned char>(first)) || OneOf(first, " +-#") || percent + 1 == letter)) return 6;

  const std::string_view between = format.substr(percent + 1, letter - percent - 1);
  const std::size_t point = between.find('.');
  long width, precision = 0;
  if (point != std::string_view::npos) {
    width = ReadLikeAtoi(between.substr(0, point));
    // Precision is read from just after the point, and reading stops at the first non-digit:
    // "%8.3lf" gives width 8 and precision 3.
    precision = ReadLikeAtoi(format.substr(percent + 1 + point + 1));
  } else {
    width = ReadLikeAtoi(between);
  }
  if (width > kMaxWidth || precision > kMaxWidth) return 7;

  // Data types outside 0 to 9 skip the type check and pass.
  if (data_type < 0 || data_type > 9) return 0;
  switch (data_type) {
    case 0:
      return type == 's' ? 0 : 5;
    case 1: case 6: case 9:
      return OneOf(type, "cdiouxX") ? 0 : 5;
    case 2: case 3: case 7: case 8:
      if (!OneOf(type, "diouxX")) return 5;
      // Types 3 and 8 also need the l modifier: "%d" gives code 4 and "%ld" gives 0.
      return (data_type == 3 || data_type == 8) && modifier != 'l' ? 4 : 0;
    default:  // 4, 5
      return OneOf(type, "feEgG") ? 0 : 5;
  }
}

int FormatDataType(int entry_type, const DataItemDef* def) {
  // Only an entry of type 0 whose definition has no option list gets its data type. Everything
  // else returns 0, which ValidateFormatString accepts only with %s.
  if (entry_type != 0 || def == nullptr || def->first_option != nullptr) return 0;
  return def->type;
}

std::string RebuildItemFormat(const DataItemDef& def) {
  // The stored field need not end in a zero, because strnlen stops at the field's size. Everything
  // from the first to the last '*' becomes width.precision: "%*.*f" with width 8 and precision 2
  // becomes "%8.2f".
  const std::string field(def.format, strnlen(def.format, sizeof def.format));
  const std::size_t first = field.find('*');
  if (first == std::string::npos) return field;
  const std::size_t last = field.rfind('*');
  return field.substr(0, first) + std::to_string(def.width) + "." + std::to_string(def.precision) +
         field.substr(last + 1);
}

std::string ItemSampleText(const DataItemDef& def, std::string_view format) {
  const int data_type = def.type;
  std::string applied(format);
  if (ValidateFormatString(data_type, applied) != 0) {
    applied = RebuildItemFormat(def);
    // A catalogue format is trusted to suit its item, but not handed on unchecked.
    if (ValidateFormatString(data_type, applied) != 0) applied = data_type == kTypeText ? "%s" : "%g";
  }
  if (data_type == kTypeText) {
    // A text sample is as many N's as the item's maximum, or as its width when the maximum is not
    // positive, kept within 0 to 255.
    int length = static_cast<int>(ItemMaximum(def));
    if (length <= 0) length = def.width;
    return FormatPrintValue(applied, std::string(static_cast<std::size_t>(std::clamp(length, 0, 255)), 'N'));
  }
  return FormatPrintValue(applied, ItemMaximum(def));
}
