/*
 * Checks that a folder number becomes a fixed eight-byte drag payload and decodes back. Any
 * payload that has the wrong length, a different leading byte or a folder field the decoder
 * rejects gives std::nullopt.
 */
#include "views/corrant_data.h"

#include <gtest/gtest.h>

#include <string>

TEST(CorrantData, FolderPayloadBytes) {
  EXPECT_EQ(EncodeCorrantFolder(16), std::string("\x01\x00\x00\x00\x10\x00\x00\x00", 8));
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x01\x00\x00\x00\x19\x00\x00\x00", 8)), 25);
  EXPECT_EQ(DecodeCorrantFolder(EncodeCorrantFolder(0)), 0);
}

// Covers empty, short by one, long by one, a changed leading byte, and two folder fields that the
// decoder does not accept.
TEST(CorrantData, RefusesAnythingElse) {
  EXPECT_EQ(DecodeCorrantFolder(""), std::nullopt);
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x01\x00\x00\x00\x10\x00\x00", 7)), std::nullopt);
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x01\x00\x00\x00\x10\x00\x00\x00\x00", 9)), std::nullopt);
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x02\x00\x00\x00\x10\x00\x00\x00", 8)), std::nullopt);
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x01\x00\x00\x00\x1A\x00\x00\x00", 8)), std::nullopt);
  EXPECT_EQ(DecodeCorrantFolder(std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 8)), std::nullopt);
}
