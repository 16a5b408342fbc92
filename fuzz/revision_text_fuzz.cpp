// The revision file of the maker's update server: its first bytes read as a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "config/firmware_image.h"

namespace {

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<float> r = ParseRevisionText(std::span<const uint8_t>(data, size));
  // Only the first 7 bytes count.
  const size_t head = size < 7 ? size : 7;
  if (ParseRevisionText(std::span<const uint8_t>(data, head)) != r) std::abort();
  // A revision exactly when, after a byte order mark and blanks, the head starts with a
  // digit or a point and a digit; it is a plain non-negative number of at most 7 digits.
  size_t i = head >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
  while (i < head && (data[i] == ' ' || (data[i] >= '\t' && data[i] <= '\r'))) ++i;
  const bool number = i < head && (IsDigit(data[i]) || (data[i] == '.' && i + 1 < head && IsDigit(data[i + 1])));
  if (r.has_value() != number) std::abort();
  if (r.has_value() && (!std::isfinite(*r) || *r < 0 || *r >= 1e7f)) std::abort();
  return 0;
}
