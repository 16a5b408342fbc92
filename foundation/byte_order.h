// Controller images carry big-endian fields; the host is little-endian. Memory images of
// the controller's settings hold little-endian values, often unaligned.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies n bytes so that destination byte i is source byte n-1-i; returns n.
// Source and destination must not overlap.
std::size_t ReverseCopy(void* destination, const void* source, std::size_t n);

// The n-byte (at most 8) little-endian number at p, byte by byte.
uint64_t LoadLittleEndian(const uint8_t* p, std::size_t n);
// Writes the low n bytes (at most 8) of v at p, least significant first.
void StoreLittleEndian(uint8_t* p, uint64_t v, std::size_t n);

// Big-endian fields of controller images, at a position the caller has checked.
inline void StoreBigEndian16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void StoreBigEndian32(uint8_t* p, uint32_t v) {
  StoreBigEndian16(p, static_cast<uint16_t>(v >> 16));
  StoreBigEndian16(p + 2, static_cast<uint16_t>(v));
}
inline uint16_t LoadBigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t LoadBigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(LoadBigEndian16(p)) << 16 | LoadBigEndian16(p + 2);
}
