/*
 * Turns value text into numbers. TakeSign consumes leading blanks and one sign. TakeMagnitude
 * reads the leading digits with a cap, so an overflow shows as a value above the limit instead of
 * wrapping. The integer conversions then clamp or wrap that magnitude. ValueTextToDouble parses in
 * the C locale, and NarrowToFloat narrows the result.
 */
#include "config/value_text.h"

#include <cmath>
#include <limits>
#include <string>

#include "dictionary/c_locale.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks and one sign; returns true for a minus. The magnitude's digits follow.
bool TakeSign(std::string_view& t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  if (t.empty() || (t.front() != '-' && t.front() != '+')) return false;
  const bool negative = t.front() == '-';
  t.remove_prefix(1);
  return negative;
}

// Leading digits as a magnitude, stopping to grow once it passes `limit`.
uint64_t TakeMagnitude(std::string_view t, uint64_t limit) {
  uint64_t v = 0;
  for (char c : t) {
    if (!IsDigit(c)) break;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Returning once v passes limit keeps v at most 2^32 - 1 before each step, so v * 10 + 9 never
    // overflows 64 bits.
    if (v > limit) return limit + 1;
  }
  return v;
}

}  // namespace

int32_t ValueTextToInt(std::string_view text) {
  const bool negative = TakeSign(text);
  const uint64_t m = TakeMagnitude(text, uint64_t{1} << 31);
  // A magnitude of 2^31 or above cannot be negated as int32, so "-2147483648" and anything larger
  // become the minimum directly.
  if (negative) return m >= (uint64_t{1} << 31) ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(m);
  return m > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                         : static_cast<int32_t>(m);
}

uint32_t ValueTextToUnsigned(std::string_view text) {
  const bool negative = TakeSign(text);
  const uint64_t m = TakeMagnitude(text, 0xFFFFFFFFu);
  if (m > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  const auto v = static_cast<uint32_t>(m);
  return negative ? 0u - v : v;
}

double ValueTextToDouble(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  std::string t(text.substr(0, text.find('\0')));
  if (const auto comma = t.rfind(','); comma != std::string::npos) t[comma] = '.';
  return StrToDoubleC(t.c_str(), nullptr);
}

float NarrowToFloat(double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  // The range is tested before the cast, because converting an out-of-range double to float is
  // undefined.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}
