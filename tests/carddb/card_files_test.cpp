// The card database file and the controller's card image, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "carddb/card_data_image.h"
#include "carddb/card_database_file.h"
#include "carddb/database_doc.h"
#include "foundation/archive.h"
#include "foundation/crc32.h"
#include "support/bytes.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace {

using Records = std::vector<std::string>;

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(CardDatabaseFile, SavesRecordsInOrderWithCrLf) {
  CardDatabase db;
  db.InsertCardRecord("B1,,,,0000");
  db.InsertCardRecord("A2,,,,0000");
  EXPECT_EQ(CardDatabaseFileBytes(db), Text("A2,,,,0000\r\nB1,,,,0000\r\n"));
  EXPECT_TRUE(CardDatabaseFileBytes(CardDatabase()).empty());
}

TEST(CardDatabaseFile, ReadsAnyLineEndsAndTheLastLine) {
  struct Case {
    std::string file;
    Records lines;
  } cases[] = {
      {"A2,,,,0000\r\nB1,,,,0000\r\n", {"A2,,,,0000", "B1,,,,0000"}},
      {"B1,,,,0000\nA2,,,,0000\n", {"B1,,,,0000", "A2,,,,0000"}},
      {"\r\n\nB1,,,,0000\r\r\n\n\nA2,,,,0000\r", {"B1,,,,0000", "A2,,,,0000"}},
      // The last line counts without its line end.
      {"A2,,,,0000\r\nB1,,,,0000", {"A2,,,,0000", "B1,,,,0000"}},
      {"", {}},
      {std::string(255, 'a') + "\n", {std::string(255, 'a')}},
      {"\xE9\x01,x,,,0001", {"\xE9\x01,x,,,0001"}},
  };
  for (const Case& c : cases) {
    auto file = ParseCardDatabaseFile(Text(c.file));
    ASSERT_TRUE(file.has_value()) << c.file;
    EXPECT_EQ(file->lines, c.lines) << c.file;
    EXPECT_TRUE(file->overlong.empty());
  }
  // A zero byte is not a card database file; the line that holds it is named.
  std::size_t zero_line = 0;
  EXPECT_FALSE(ParseCardDatabaseFile(Text(std::string("AB,,,,0001\r\n\rC\0D,,,,0000\r\n", 25)), &zero_line));
  EXPECT_EQ(zero_line, 3u);
}

// A line longer than the file's lines may be is left out whole and named by its number;
// the lines around it load. CR LF, a lone CR and a lone LF each end one line.
TEST(CardDatabaseFile, OverlongLinesAreLeftOutAndNamed) {
  const std::string longest(255, 'a'), too_long(256, 'b');
  auto file = ParseCardDatabaseFile(Text("A1,,,,0001\r\n" + too_long + "\r\n" + longest + "\n\r" + too_long + "X\rB2,,,,0002"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->lines, (Records{"A1,,,,0001", longest, "B2,,,,0002"}));
  EXPECT_EQ(file->overlong, (std::vector<std::size_t>{2, 5}));
  EXPECT_EQ(OverlongCardLinesMessage({7}),
            "Line 7 of the file is longer than 255 characters: it was not loaded, and saving this database will "
            "not keep it.");
  EXPECT_EQ(OverlongCardLinesMessage({2, 5, 9}),
            "Lines 2, 5 and 9 of the file are longer than 255 characters: they were not loaded, and saving this "
            "database will not keep them.");
  EXPECT_EQ(OverlongCardLinesMessage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
            "Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more of the file are longer than 255 characters: they were "
            "not loaded, and saving this database will not keep them.");

  // Opened as a document: the other cards load and the message names the line.
  ScriptedMessages messages;
  TempDir dir;
  WriteFile(dir.File("long.DDT"), "B2,,,,0002\r\n" + too_long + "\r\nA1,,,,0001\r\n");
  CDatabase doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("long.DDT"), &error)) << error;
  EXPECT_EQ(doc.Records(), (Records{"A1,,,,0001", "B2,,,,0002"}));
  EXPECT_EQ(messages.texts(), Records{OverlongCardLinesMessage({2})});
  EXPECT_FALSE(doc.IsModified());
}

TEST(CardDatabaseFile, DocumentLoadsSortedAndWarnsOfDroppedCards) {
  ScriptedMessages messages;
  TempDir dir;
  std::string file;
  for (int i = 1002; i > 0; --i) file += std::to_string(i) + ",,,,0000\r\n";
  WriteFile(dir.File("many.DDT"), file);

  CDatabase doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("many.DDT"), &error)) << error;
  EXPECT_EQ(doc.GetCount(), 1000);
  // The file's first 1000 lines are kept (cards 1002 down to 3), in byte order.
  EXPECT_EQ(doc.Record(0), "10,,,,0000");
  EXPECT_EQ(doc.Records().back(), "999,,,,0000");
  EXPECT_EQ(messages.texts(), Records{DroppedCardsMessage(2)});
  EXPECT_NE(messages.texts().front().find("2 "), std::string::npos);

  // Saved under a new name: the records in order, CR LF after each.
  ASSERT_TRUE(doc.OnSaveDocument(dir.File("out.DDT"), &error)) << error;
  const std::string saved = ReadTextFile(dir.File("out.DDT"));
  EXPECT_EQ(saved.substr(0, 25), "10,,,,0000\r\n100,,,,0000\r\n");
  EXPECT_EQ(saved.size(), doc.ByteTotal() + 1000);
}

TEST(CardDatabaseFile, BadFileChangesNothing) {
  ScriptedMessages messages;
  TempDir dir;
  WriteFile(dir.File("good.DDT"), "AB,,,,0001\r\n");
  WriteFile(dir.File("bad.DDT"), std::string("CD,,,,0002\r\n\nE\0F,,,,0003\r\n", 26));
  CDatabase doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(dir.File("good.DDT"), &error));
  EXPECT_FALSE(doc.OnOpenDocument(dir.File("bad.DDT"), &error));
  EXPECT_EQ(error, "Unexpected file format (line 3 holds a zero byte). Nothing was loaded.");
  EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.DDT"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(doc.Records(), Records{"AB,,,,0001"});
  EXPECT_TRUE(messages.texts().empty());
}

TEST(CardDataImage, OneRecordMakesSixteenBytes) {
  CardDatabase db;
  db.InsertCardRecord("AB,,,,0001");
  ASSERT_EQ(db.ByteTotal(), 11u);
  EXPECT_EQ(CardDataImageSize(db.ByteTotal()), 16u);
  // CRC-32 of the 12 bytes before it: 0xB98EE3EB.
  const auto image = Bytes({'A', 'B', ',', ',', ',', ',', '0', '0', '0', '1', 0, 0, 0xB9, 0x8E, 0xE3, 0xEB});
  EXPECT_EQ(BuildCardDataImage(db), image);
  EXPECT_EQ(ParseCardDataImage(image), Records{"AB,,,,0001"});
}

TEST(CardDataImage, TwoRecordsAndTheEmptyImage) {
  CardDatabase db;
  db.InsertCardRecord("B1,,,,0000");
  db.InsertCardRecord("A2,,,,0000");
  const auto two = Bytes({'A', '2', ',', ',', ',', ',', '0', '0', '0', '0', 0, 'B', '1', ',', ',', ',', ',', '0', '0',
                          '0', '0', 0, 0, 0x71, 0x86, 0x86, 0xAE});
  EXPECT_EQ(BuildCardDataImage(db), two);
  EXPECT_EQ(ParseCardDataImage(two), (Records{"A2,,,,0000", "B1,,,,0000"}));

  // Built a record per step; a step that answers false stops it.
  int steps = 0;
  EXPECT_EQ(BuildCardDataImage(db, [&] { return ++steps > 0; }), two);
  EXPECT_EQ(steps, 2);
  steps = 0;
  EXPECT_EQ(BuildCardDataImage(db, [&] { return ++steps < 2; }), std::nullopt);
  EXPECT_EQ(steps, 2);

  // CRC-32 of the one zero byte: 0xD202EF8D.
  const auto empty = Bytes({0, 0xD2, 0x02, 0xEF, 0x8D});
  EXPECT_EQ(BuildCardDataImage(CardDatabase()), empty);
  EXPECT_EQ(ParseCardDataImage(empty), Records{});
}

TEST(CardDataImage, RefusesDamagedImages) {
  const auto good = Bytes({'A', 'B', ',', ',', ',', ',', '0', '0', '0', '1', 0, 0, 0xB9, 0x8E, 0xE3, 0xEB});
  auto bad_crc = good;
  bad_crc[15] ^= 1;
  auto bad_byte = good;
  bad_byte[3] = ';';
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  // Structure errors with a CRC that matches them (worked out with zlib.crc32):
  const auto no_end_marker = Bytes({'A', 'B', 0, 0x4C, 0x56, 0x13, 0x62});         // "AB\0"
  const auto record_unended = Bytes({'A', 'B', 0x30, 0x69, 0x4C, 0x07});           // "AB"
  const auto tail_after_end = Bytes({'A', 0, 0, 'X', 0x67, 0x5C, 0x39, 0x82});     // "A\0\0X"
  const auto line_end_inside = Bytes({'A', '\n', 'B', 0, 0, 0xBF, 0x12, 0x3F, 0x2E});  // "A\nB\0\0"
  const std::vector<uint8_t> images[] = {bad_crc, bad_byte, cut, no_end_marker, record_unended, tail_after_end,
                                         line_end_inside, {}, Bytes({0, 0, 0, 0})};
  for (const auto& image : images) EXPECT_FALSE(ParseCardDataImage(image).has_value()) << image.size();
}

TEST(CardDataImage, LargestImagesAndTheirLimits) {
  // 1000 records of 64 characters: 65000 bytes of records, an image of 65005 bytes.
  CardDatabase db;
  for (int i = 0; i < 1000; ++i) {
    std::string r = std::to_string(1000 + i);
    r.resize(64, 'F');
    db.InsertCardRecord(r);
  }
  const auto image = BuildCardDataImage(db);
  ASSERT_EQ(image.size(), 65005u);
  const auto back = ParseCardDataImage(image);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, db.Records());

  // A record more than a database holds is refused, even with a good CRC.
  std::vector<uint8_t> body(image.begin(), image.end() - 5);
  for (char c : std::string("X,,,,0000")) body.push_back(static_cast<uint8_t>(c));
  body.push_back(0);
  body.push_back(0);
  const uint32_t crc = Crc32(body.data(), body.size());
  for (int s = 24; s >= 0; s -= 8) body.push_back(static_cast<uint8_t>(crc >> s));
  EXPECT_FALSE(ParseCardDataImage(body).has_value());
}
