// Number conversions in the C locale. The process locale may come from the environment
// (Qt sets it), and a value, a command or a file must not change with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// printf-style formatting into a string sized for the result. The format is always a
// literal of ours: the compiler checks each call's arguments against it.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod with the C locale's decimal point.
double StrToDoubleC(const char* text, char** end);

// A plain decimal number as the controller reads one: an optional sign (when `sign` is
// allowed), then digits with at most one decimal point among or around them, at least
// one digit in all. No blanks, exponent, hexadecimal, "inf" or "nan".
bool IsPlainDecimal(std::string_view text, bool sign = true);
// The length of the plain decimal number that `text` starts with: it ends at the first
// character that cannot continue it. 0 when text starts with none.
std::size_t LeadingPlainDecimal(std::string_view text, bool sign = true);
