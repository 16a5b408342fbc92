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
