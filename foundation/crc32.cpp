#include "foundation/crc32.h"

#include <array>

namespace {

// Eight tables: table[k][n] is the register after byte n followed by k zero bytes, so
// eight bytes advance the register with eight look-ups and no carried dependency
// between them.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (std::size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

constexpr Tables kTables = MakeTables();

inline uint32_t Step(uint32_t reg, uint8_t byte) { return (reg >> 8) ^ kTables[0][(reg ^ byte) & 0xFF]; }

uint32_t Advance(uint32_t reg, const uint8_t* p, std::size_t length) {
  while (length >= 8) {
    // Assembled byte by byte: the same on any byte order and any alignment.
    const uint32_t lo = reg ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    const uint32_t hi = uint32_t{p[4]} | uint32_t{p[5]} << 8 | uint32_t{p[6]} << 16 | uint32_t{p[7]} << 24;
    reg = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
          kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
          kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
    p += 8;
    length -= 8;
  }
  while (length-- > 0) reg = Step(reg, *p++);
  return reg;
}

}  // namespace

uint32_t Crc32(const void* buffer, std::size_t length) {
  return ~Advance(0xFFFFFFFFu, static_cast<const uint8_t*>(buffer), length);
}

uint32_t* Crc32Init(uint32_t* reg) {
  *reg = 0xFFFFFFFFu;
  return reg;
}

uint32_t Crc32Update(uint32_t* reg, uint8_t byte) {
  *reg = Step(*reg, byte);
  return ~*reg;
}

uint32_t Crc32Update(uint32_t* reg, const void* buffer, std::size_t length) {
  *reg = Advance(*reg, static_cast<const uint8_t*>(buffer), length);
  return ~*reg;
}
