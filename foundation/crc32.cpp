#include "foundation/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

inline uint32_t Step(uint32_t reg, uint8_t byte) { return (reg >> 8) ^ kTable[(reg ^ byte) & 0xFF]; }

}  // namespace

uint32_t Crc32(const void* buffer, std::size_t length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  uint32_t reg = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) reg = Step(reg, p[i]);
  return ~reg;
}

uint32_t* Crc32Init(uint32_t* reg) {
  *reg = 0xFFFFFFFFu;
  return reg;
}

uint32_t Crc32Update(uint32_t* reg, uint8_t byte) {
  *reg = Step(*reg, byte);
  return ~*reg;
}
