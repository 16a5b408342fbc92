// One floating-point value of a catalogue type in a memory image: type 4 is a 32-bit
// float, type 5 a 64-bit one, both little-endian and often unaligned.
#pragma once

#include <cstdint>

// The float at p widened to double; 0 for a type that is not a float type.
double LoadFloatValue(const uint8_t* p, uint8_t type);
// Writes v at p in the float type's width (narrowed for type 4); nothing for other types.
void StoreFloatValue(uint8_t* p, uint8_t type, double v);
