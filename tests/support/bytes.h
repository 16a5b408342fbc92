// Literal bytes in tests, written as a list of numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

// `n` bytes of a pattern that does not repeat every 256 bytes, for files sent and
// compared whole.
inline std::vector<uint8_t> PatternBytes(std::size_t n) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return v;
}
