/*
 * Round-trips report and display items through a fixed binary clip block. ClipOf captures an item,
 * and EncodeReportEntryClip lays it out: a header, kind and type bytes, little-endian register and
 * reference, restriction, offset flag, 32-bit font and attribute, character set, then
 * length-prefixed format and text. DecodeReportEntryClip checks every field's range and the exact
 * length. ApplyClip then writes the fields into another item.
 */
#include "report/report_clip.h"

#include <gtest/gtest.h>

#include "report/display_item.h"
#include "support/bytes.h"
#include "support/catalogue_lookup.h"

namespace {

TEST(ReportEntryClip, EveryFieldTravelsWithItsKind) {
  EnsureLiterals();
  DisplayItem item(3, 4, "Gross");
  item.m_nType = kItemDataValue;
  item.m_nRegister = 0x05100A02;
  item.SetFormat("%8.2f");
  item.m_nReference = 0x06000100;
  item.m_nRestriction = 2;
  item.m_bOffset = 1;
  item.m_nFont = kFontMedium;
  item.m_nAttribute = kAttributeReverse;
  ReportEntryClip sent = ClipOf(item);
  sent.char_set = 1;  // the document's
  const std::vector<uint8_t> block = EncodeReportEntryClip(sent);
  // Multi-byte values are little-endian: 0x05100A02 is stored as 02 0A 10 05, and font 2 fills
  // four bytes.
  EXPECT_EQ(block, Bytes({'T', 'R', 'E', '2', 1, 0,       // display item, type 0
                          0x02, 0x0A, 0x10, 0x05,          // register
                          0x00, 0x01, 0x00, 0x06,          // reference
                          2, 1,                            // restriction, offset flag
                          2, 0, 0, 0, 48, 0, 0, 0,         // font, attribute
                          1,                               // character set
                          5, '%', '8', '.', '2', 'f',      // format
                          5, 'G', 'r', 'o', 's', 's'}));   // text

  const auto clip = DecodeReportEntryClip(block);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->kind, ClipKind::kDisplayItem);
  EXPECT_EQ(clip->char_set, 1);
  DisplayItem copy(0, 0, "x");
  ApplyClip(*clip, copy);
  EXPECT_EQ(copy.m_nType, kItemDataValue);
  EXPECT_EQ(copy.m_nRegister, 0x05100A02u);
  EXPECT_EQ(copy.Format(), "%8.2f");
  EXPECT_EQ(copy.m_strText, "Gross");
  EXPECT_EQ(copy.m_nReference, 0x06000100u);
  EXPECT_EQ(copy.m_nRestriction, 2);
  EXPECT_EQ(copy.m_bOffset, 1);
  EXPECT_EQ(copy.m_nFont, kFontMedium);
  EXPECT_EQ(copy.m_nAttribute, kAttributeReverse);
  // The line is not in the block, so the copy keeps the value it was built with.
  EXPECT_EQ(copy.m_nLine, 0);

  // A report entry says so; a set outside the known ones is the default's page.
  ReportItem entry(0, 0, "A");
  ReportEntryClip odd = ClipOf(entry);
  odd.char_set = 9;
  // Kind byte 0 marks a report entry, where the display item had 1. The unknown set 9 is written
  // as 0 at offset 24.
  EXPECT_EQ(EncodeReportEntryClip(odd)[4], 0);
  EXPECT_EQ(EncodeReportEntryClip(odd)[24], 0);
}

TEST(ReportEntryClip, AnEntrysTextTravelsWhole) {
  ReportItem entry(0, 0, "x");
  entry.m_nType = kItemDataDescription;
  entry.m_nRegister = 0x04030000;
  entry.m_strText = "102 Pulse Out 1 Pulses/Amount";
  const std::vector<uint8_t> block = EncodeReportEntryClip(ClipOf(entry));
  // The description is 29 characters long, so the last 30 bytes are its length byte followed by
  // the text, none of it cut.
  EXPECT_EQ(std::vector<uint8_t>(block.end() - 30, block.end()),
            Bytes({29, '1', '0', '2', ' ', 'P', 'u', 'l', 's', 'e', ' ', 'O', 'u', 't', ' ', '1', ' ', 'P', 'u', 'l',
                   's', 'e', 's', '/', 'A', 'm', 'o', 'u', 'n', 't'}));
  const auto clip = DecodeReportEntryClip(block);
  ASSERT_TRUE(clip);
  ReportItem copy(1, 1, "y");
  ApplyClip(*clip, copy);
  EXPECT_EQ(copy.m_strText, "102 Pulse Out 1 Pulses/Amount");
}

TEST(ReportEntryClip, RefusesWhatIsOutOfRange) {
  // Each case below changes one byte at its offset in the encoded block and expects the decode to
  // follow the field's rule.
  const std::vector<uint8_t> good = EncodeReportEntryClip(ClipOf(ReportItem(0, 0, "AB")));
  ASSERT_TRUE(DecodeReportEntryClip(good));
  auto with = [&](std::size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  EXPECT_FALSE(DecodeReportEntryClip(with(0, 'X')));   // another format
  EXPECT_FALSE(DecodeReportEntryClip(with(4, 2)));     // kind
  EXPECT_FALSE(DecodeReportEntryClip(with(5, 4)));     // type
  EXPECT_FALSE(DecodeReportEntryClip(with(14, 7)));    // restriction
  EXPECT_FALSE(DecodeReportEntryClip(with(15, 2)));    // offset flag
  EXPECT_FALSE(DecodeReportEntryClip(with(24, 5)));    // character set
  EXPECT_FALSE(DecodeReportEntryClip(with(25, 14)));   // format longer than the field
  // Fonts and attributes that the controller shows, and no others.
  EXPECT_TRUE(DecodeReportEntryClip(with(16, 2)));     // the last font
  EXPECT_FALSE(DecodeReportEntryClip(with(16, 3)));    // font 3
  // Offset 19 is the top byte of the 32-bit little-endian font, so 0xFF there makes the font
  // negative.
  EXPECT_FALSE(DecodeReportEntryClip(with(19, 0xFF))); // a negative font
  EXPECT_TRUE(DecodeReportEntryClip(with(20, 48)));    // reverse video
  EXPECT_FALSE(DecodeReportEntryClip(with(20, 99)));   // attribute 99
  // The block must be exactly as long as its fields: one byte short and one byte over are both
  // refused.
  EXPECT_FALSE(DecodeReportEntryClip(std::span(good.data(), good.size() - 1)));
  auto longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeReportEntryClip(longer));
}

TEST(ReportEntryClip, PlainTextBecomesOneLineOf23) {
  // CR and LF each become one space, the text is cut at 23 characters, and an embedded NUL ends
  // it.
  EXPECT_EQ(EntryTextFromPlainText("A\r\nB"), "A  B");
  EXPECT_EQ(EntryTextFromPlainText(std::string(40, 'x')), std::string(23, 'x'));
  EXPECT_EQ(EntryTextFromPlainText(std::string("ab\0cd", 5)), "ab");
}

}  // namespace
