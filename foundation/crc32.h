// The reflected CRC-32 (polynomial 0xEDB88320) that ends every controller image.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* buffer, std::size_t length);

// Sets the running register to 0xFFFFFFFF and returns it.
uint32_t* Crc32Init(uint32_t* reg);

// Advances the register by one byte and returns the checksum of every byte fed since
// Crc32Init; the register itself stays uncomplemented so feeding may go on.
uint32_t Crc32Update(uint32_t* reg, uint8_t byte);
// The same for a run of bytes, eight at a time.
uint32_t Crc32Update(uint32_t* reg, const void* buffer, std::size_t length);
