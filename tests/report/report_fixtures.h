// Files and images worked out by hand, shared by the file, image and transfer tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/crc32.h"
#include "support/bytes.h"

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::vector<uint8_t> Zeros(std::size_t n) { return std::vector<uint8_t>(n, 0); }

// A text in a fixed field, padded with NULs.
inline std::vector<uint8_t> Text(const std::string& s, std::size_t size) {
  std::vector<uint8_t> v(s.begin(), s.end());
  v.resize(size, 0);
  return v;
}
inline std::vector<uint8_t> I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF),
                static_cast<int>(u >> 24)});
}
// The 66 bytes of one stored entry.
inline std::vector<uint8_t> StoredEntry(int line, int column, int type, uint32_t reg, const std::string& format,
                                        const std::string& text, uint32_t reference = 0, int restriction = 0,
                                        int offset = 0) {
  return I32(line) + I32(column) + I32(type) + I32(static_cast<int32_t>(reg)) + Text(format, 14) + Text(text, 24) +
         I32(static_cast<int32_t>(reference)) + I32(restriction) + I32(offset);
}
// The same for a user text "%s".
inline std::vector<uint8_t> TextEntry(int line, int column, const std::string& text) {
  return StoredEntry(line, column, 2, 0, "%s", text);
}

inline const std::vector<uint8_t> kReportHeader = Bytes({0x58, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E}) +
                                                  Text("Tolvane Report Def (.RPT)", 43) +
                                                  Text("Copyright Corrant Controls", 43);
inline const std::vector<uint8_t> kDisplayHeader = Bytes({0x88, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E}) +
                                                   Text("Tolvane Display Def (.DPT)", 43) +
                                                   Text("Copyright Corrant Controls", 43);

// An image's bytes up to its CRC, with the CRC-32 of them appended big-endian.
inline std::vector<uint8_t> Sealed(std::vector<uint8_t> image) {
  const uint32_t crc = Crc32(image.data(), image.size());
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  return image;
}

// The record of a text entry "%s" with text index `index`, position bytes as given.
inline std::vector<uint8_t> TextRecord(std::initializer_list<int> position_font_attribute, int index) {
  return Bytes(position_font_attribute) + Bytes({'%', 's'}) + Zeros(22) + Bytes({0, 0, 0xFF, 0xF8}) +
         Bytes({0, 0, 0, index}) + Zeros(4 + 2 + 6);
}

// A report of "ABC" at (0,0), form feed on, 80 columns and 60 lines.
inline const std::vector<uint8_t> kAbcReportImage =
    Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) +   // header: lines 60, columns 80
    TextRecord({0, 1, 0, 1, 0, 3}, 0) +             // "ABC" at (1,1)
    TextRecord({0, 1, 0, 80, 0, 3}, 1) +            // the form feed at (1,80)
    Zeros(50) +                                      // end record
    Bytes({'A', 'B', 'C', 0, 0x0C, 0, 0}) +          // texts and the zero byte
    Bytes({0xB3, 0xB2, 0x40, 0x4A});                 // CRC-32

// A display of "ABC" at (0,0) in the 6 x 8 font, normal video.
inline const std::vector<uint8_t> kAbcDisplayImage = Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) +
                                                     TextRecord({0, 8, 0, 0, 1, 3}, 0) + Zeros(50) +
                                                     Bytes({'A', 'B', 'C', 0, 0}) + Bytes({0x90, 0x67, 0xD9, 0xB6});

// An image of `n` text entries "x" at (1,1) on an 80 x 60 page, its CRC good: for a large
// `n`, an image longer than the controller's buffer.
inline std::vector<uint8_t> ReportImageOfTexts(std::size_t n) {
  std::vector<uint8_t> image = Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43);
  image.reserve(50 + n * 52 + 55);
  const std::vector<uint8_t> record = TextRecord({0, 1, 0, 1, 0, 3}, 0);
  for (std::size_t i = 0; i < n; ++i) image.insert(image.end(), record.begin(), record.end());
  image.resize(image.size() + 50, 0);  // the end record
  for (std::size_t i = 0; i < n; ++i) image.insert(image.end(), {'x', 0});
  image.push_back(0);
  const uint32_t crc = Crc32(image.data(), image.size());
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  return image;
}
