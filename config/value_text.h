// Turning the text of a program-code value into a number, as the controller's own
// conversions do: leading blanks and a sign are allowed, the number ends at the first
// character that cannot continue it, and a text without digits is 0.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal whole number; out-of-range values stop at the int32 limits.
int32_t ValueTextToInt(std::string_view text);

// Unsigned decimal 32-bit number; a leading minus gives the two's complement ("-1" is
// 0xFFFFFFFF); a magnitude past 32 bits gives 0xFFFFFFFF.
uint32_t ValueTextToUnsigned(std::string_view text);

// Decimal floating-point number in the C locale, after the last "," of the text became
// "." (so "12,5" is 12.5 and "1,234,5" is 1.0).
double ValueTextToDouble(std::string_view text);

// A double as the nearest float; values beyond the float range become infinities.
float NarrowToFloat(double v);
