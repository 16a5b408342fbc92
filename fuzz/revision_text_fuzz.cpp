// The revision file of the maker's update server: its first bytes read as a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "config/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<float> r = ParseRevisionText(std::span<const uint8_t>(data, size));
  // A revision only from bytes, and only a plain non-negative number.
  if (r.has_value() && (size == 0 || !std::isfinite(*r) || *r < 0)) std::abort();
  return 0;
}
