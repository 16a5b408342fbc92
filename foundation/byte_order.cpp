/*
 * Byte-by-byte helpers for reversed copies and for little-endian numbers of 1 to 8 bytes.
 */
#include "foundation/byte_order.h"

std::size_t ReverseCopy(void* destination, const void* source, std::size_t n) {
  auto* d = static_cast<uint8_t*>(destination);
  const auto* s = static_cast<const uint8_t*>(source);
  for (std::size_t i = 0; i < n; ++i) d[i] = s[n - 1 - i];
  return n;
}

uint64_t LoadLittleEndian(const uint8_t* p, std::size_t n) {
  uint64_t v = 0;
  // Reads from the last byte down, so the bytes 34 12 with n of 2 give 0x1234.
  for (std::size_t i = n; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

void StoreLittleEndian(uint8_t* p, uint64_t v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
}
