// Literal bytes in tests, written as a list of numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

inline std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

// Literal bytes written as hexadecimal pairs; blanks and "|" between them only group them.
inline std::vector<uint8_t> HexBytes(std::string_view text) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::vector<uint8_t> v;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '|' || c == '\n') continue;
    if (high < 0) {
      high = digit(c);
    } else {
      v.push_back(static_cast<uint8_t>(high * 16 + digit(c)));
      high = -1;
    }
  }
  return v;
}

// `n` bytes of a pattern that does not repeat every 256 bytes, for files sent and
// compared whole.
inline std::vector<uint8_t> PatternBytes(std::size_t n) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return v;
}
