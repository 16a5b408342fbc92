#include "foundation/byte_order.h"

std::size_t ReverseCopy(void* destination, const void* source, std::size_t n) {
  auto* d = static_cast<uint8_t*>(destination);
  const auto* s = static_cast<const uint8_t*>(source);
  for (std::size_t i = 0; i < n; ++i) d[i] = s[n - 1 - i];
  return n;
}
