// Translation files put together byte by byte in the layout of the ".LGT" file, so that
// the tests read what the program must read without using its own writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace translation_test {

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
inline void PutField(std::vector<uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Header (signature 30536 = 48 77 00 00, the version word, title and notice in 43 bytes
// each), the character set, the name in 43 bytes, a 16-bit count and texts of fewer than
// 255 bytes each with its length byte.
inline std::vector<uint8_t> LgtFile(uint32_t version_word, int32_t char_set, const std::string& name,
                                    const std::vector<std::string>& texts, uint32_t signature = 30536) {
  std::vector<uint8_t> out;
  PutU32(out, signature);
  PutU32(out, version_word);
  PutField(out, "Tolvane Translation (.LGT)", 43);
  PutField(out, "Copyright Corrant Controls", 43);
  PutU32(out, static_cast<uint32_t>(char_set));
  PutField(out, name, 43);
  PutU16(out, static_cast<uint32_t>(texts.size()));
  for (const std::string& t : texts) {
    out.push_back(static_cast<uint8_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

// Version words: single-precision 0.24, 0.23, 0.235 and 0.2405.
inline constexpr uint32_t kVersion024 = 0x3E75C28F;
inline constexpr uint32_t kVersion023 = 0x3E6B851F;
inline constexpr uint32_t kVersion0235 = 0x3E70A3D7;
inline constexpr uint32_t kVersion02405 = 0x3E7645A2;

// Texts that name their own old index: "T0", "T1", ...
inline std::vector<std::string> NumberedTexts(std::size_t n) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < n; ++i) texts.push_back("T" + std::to_string(i));
  return texts;
}

}  // namespace translation_test
