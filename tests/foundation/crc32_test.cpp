/*
 * Checks the CRC-32 functions against known check values. It then shows that the one-shot Crc32,
 * the byte-at-a-time update and the run update give the same value at every prefix, offset and
 * piece length. It also checks ReverseCopy, which writes bytes in reverse order and is used to
 * store a CRC trailer big-endian.
 */
#include "foundation/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/byte_order.h"

namespace {

struct CrcVector {
  std::string data;
  uint32_t crc;
};

TEST(Crc32, KnownVectors) {
  // "123456789" giving CBF43926 is the usual CRC-32 check value, and empty input gives zero.
  const CrcVector vectors[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {std::string(32, '\0'), 0x190A55ADu},
  };
  for (const auto& v : vectors) EXPECT_EQ(Crc32(v.data.data(), v.data.size()), v.crc) << '"' << v.data << '"';
}

TEST(Crc32, ByteByByteMatchesWholeBufferAtEveryPrefix) {
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  // reg holds the register, starting at all ones. Each update returns the finished CRC of every
  // byte fed so far, while reg keeps the unfinished state for the next byte.
  uint32_t reg = 0;
  Crc32Init(&reg);
  EXPECT_EQ(reg, 0xFFFFFFFFu);
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint32_t running = Crc32Update(&reg, static_cast<uint8_t>(text[i]));
    ASSERT_EQ(running, Crc32(text.data(), i + 1)) << "prefix " << i + 1;
  }
}

// Runs fed in pieces of every length from every offset agree with the byte-at-a-time
// register: the eight-byte steps and the tail meet without a seam.
TEST(Crc32, RunsOfAnyLengthAndAlignmentMatchByteByByte) {
  std::vector<uint8_t> data(300);
  // Byte i holds the low eight bits of i*151+7, so the data is not uniform: byte 2 is 309 mod 256
  // = 53.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 151u + 7u);
  // Offsets 0 to 8 and pieces of 1 to 19 bytes start runs at every position within an eight-byte
  // step. They also end runs short of, at and past a step.
  for (std::size_t offset = 0; offset < 9; ++offset) {
    for (std::size_t piece = 1; piece <= 19; ++piece) {
      uint32_t bytewise = 0, runs = 0, expected = 0, got = 0;
      Crc32Init(&bytewise);
      Crc32Init(&runs);
      for (std::size_t i = offset; i < data.size(); ++i) expected = Crc32Update(&bytewise, data[i]);
      for (std::size_t i = offset; i < data.size(); i += piece)
        got = Crc32Update(&runs, data.data() + i, std::min(piece, data.size() - i));
      ASSERT_EQ(got, expected) << "offset " << offset << " piece " << piece;
      ASSERT_EQ(Crc32(data.data() + offset, data.size() - offset), expected);
    }
  }
  uint32_t reg = 0;
  Crc32Init(&reg);
  EXPECT_EQ(Crc32Update(&reg, "123456789", 9), 0xCBF43926u);
  // A zero-length update leaves the CRC as it was.
  EXPECT_EQ(Crc32Update(&reg, "", 0), 0xCBF43926u);
}

TEST(ByteOrder, ReverseCopy) {
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[4] = {9, 9, 9, 9};
  // A zero count copies nothing and leaves dst untouched.
  EXPECT_EQ(ReverseCopy(dst, src, 0), 0u);
  EXPECT_EQ(dst[0], 9);
  EXPECT_EQ(ReverseCopy(dst, src, 4), 4u);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
}

// An image ends in the CRC of everything before it, stored big-endian.
TEST(ByteOrder, ImageTrailerIsBigEndian) {
  std::vector<uint8_t> image = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  const uint32_t crc = Crc32(image.data(), image.size());
  uint8_t trailer[4];
  // The CRC's bytes are copied last to first, so the trailer reads CB F4 39 26, most significant
  // byte first.
  ReverseCopy(trailer, &crc, sizeof crc);
  image.insert(image.end(), trailer, trailer + 4);
  const std::vector<uint8_t> expected_tail = {0xCB, 0xF4, 0x39, 0x26};
  EXPECT_EQ(std::vector<uint8_t>(image.end() - 4, image.end()), expected_tail);
}

}  // namespace
