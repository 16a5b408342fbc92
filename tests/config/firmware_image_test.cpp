// The firmware image's checksum and descriptor, and the revision text of the update
// server, with bytes worked out by hand.
#include "config/firmware_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/bytes.h"
#include "support/temp_dir.h"

namespace {
void Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
}  // namespace

TEST(FirmwareImage, SizeChecksumAndDescriptor) {
  TempDir dir;
  Write(dir.File("CRANT.BIN"), "123456789");
  std::optional<FirmwareImageInfo> info = ReadFirmwareImage(dir.File("CRANT.BIN"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 9u);
  EXPECT_EQ(info->crc, 0xCBF43926u);
  const std::array<uint8_t, 8> appinfo = AppInfoBytes(*info);
  EXPECT_EQ(std::vector<uint8_t>(appinfo.begin(), appinfo.end()), Bytes({0x00, 0x00, 0x00, 0x09, 0xCB, 0xF4, 0x39, 0x26}));

  Write(dir.File("EMPTY.BIN"), "");
  info = ReadFirmwareImage(dir.File("EMPTY.BIN"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 0u);
  EXPECT_EQ(info->crc, 0u);
  EXPECT_FALSE(ReadFirmwareImage(dir.File("NONE.BIN")));
}

TEST(FirmwareImage, RevisionText) {
  struct Case {
    std::string text;
    float revision;
  };
  for (const Case& c : {Case{"0.24", 0.24f}, Case{"0.2409", 0.2409f}, Case{"0.25\r\n", 0.25f},
                        Case{"  0.3", 0.3f}, Case{"0.25000009", 0.25f}, Case{"1.", 1.0f}, Case{".5", 0.5f},
                        Case{std::string("0.9\0\0", 5), 0.9f},
                        // The number ends at the first character that cannot continue it.
                        Case{"0.25 beta", 0.25f}, Case{" 0.3x", 0.3f}, Case{"\t1.5abc", 1.5f}, Case{"1.2.3", 1.2f},
                        Case{"1e3", 1.0f}, Case{"0x1p3", 0.0f}, Case{"0.3-rc1", 0.3f},
                        // Line ends and a UTF-8 byte order mark before the number are blanks.
                        Case{"\r\n0.25", 0.25f}, Case{"\n0.3", 0.3f}, Case{"\r\v\f 0.5", 0.5f},
                        Case{"\xEF\xBB\xBF" "0.25", 0.25f}, Case{"\xEF\xBB\xBF\r\n" "1", 1.0f}}) {
    std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
    std::optional<float> r = ParseRevisionText(bytes);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(*r, c.revision) << c.text;
  }
  // Bytes that start with no number say nothing about the revision.
  for (const std::string& text : {std::string("rev 0.25"), std::string("\0" "0.9", 4), std::string("inf"),
                                  std::string("nan"), std::string("-0.3"), std::string("+0.3"), std::string("."),
                                  std::string(".x"), std::string("   "), std::string("       0.25"),
                                  std::string("\r\n\r\n\r\n\n0.25"), std::string("\xEF\xBB\xBF"),
                                  std::string("\xEF\xBB\xBF\r\n\r\n0.2"),
                                  // A mark is one only where the file starts, and only whole.
                                  std::string(" \xEF\xBB\xBF" "0.2"), std::string("\xEF\xBB" "0.25"),
                                  std::string("\xBB\xBF" "0.25")}) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_FALSE(ParseRevisionText(bytes)) << text;
  }
  EXPECT_FALSE(ParseRevisionText({}));
}
