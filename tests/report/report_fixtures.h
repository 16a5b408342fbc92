// Images worked out by hand, shared by the image and the transfer tests.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/crc32.h"
#include "support/bytes.h"

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::vector<uint8_t> Zeros(std::size_t n) { return std::vector<uint8_t>(n, 0); }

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
