/*
 * Checks the controller images that BuildReportImage and BuildDisplayImage make from a document,
 * and that ProcessReportImage and ProcessDisplayImage read back into one. An image is a 50-byte
 * header, 50-byte records with big-endian fields, an all-zero 50-byte end record, the texts each
 * with its NUL, a closing zero byte and a big-endian CRC-32 of everything before it. Built images
 * are compared byte for byte with hand-made ones, and cells, instances and ids are traced through
 * the records. The tests also check that refused builds name the entry and that refused reads
 * leave the document's items as they were.
 */
#include "report/report_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "report/display_doc.h"
#include "report/report_doc.h"
#include "foundation/crc32.h"
#include "support/bytes.h"
#include "support/catalogue_lookup.h"
#include "tests/report/report_fixtures.h"

namespace {

// Builds the fragment of an error that names the "far" entry; callers pass the 1-based line and
// column.
std::string FormatLineColumn(int line, int column) {
  return "\"far\" at line " + std::to_string(line) + ", column " + std::to_string(column);
}

class Images : public ::testing::Test {
 protected:
  void SetUp() override { EnsureLiterals(); }
  // A value entry of `def` at the cell, added to `doc`.
  ReportItem* Value(CReport& doc, const DataItemDef* def, unsigned offset, int line = 0, int column = 0) {
    // Makes a data value of `def` at `offset`. For items with instances that offset counts from 1,
    // as the image tests below show.
    auto* item = doc.NewItem().release();
    item->m_nLine = line;
    item->m_nColumn = column;
    item->m_nType = kItemDataValue;
    item->m_nRegister = MakeDataItemId(*def, offset);
    doc.AddItem(item);
    return item;
  }
  // Record n lies after the 50-byte header, at bytes 50 + 50n to 100 + 50n.
  static std::vector<uint8_t> Record(const std::vector<uint8_t>& image, std::size_t n) {
    return std::vector<uint8_t>(image.begin() + 50 + 50 * n, image.begin() + 100 + 50 * n);
  }
  CReport report;
  CDisplay display;
  std::string error;
};

TEST_F(Images, ReportOfOneTextWithFormFeed) {
  report.OnNewDocument();
  report.AddItem(new ReportItem(0, 0, "ABC"));
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error)) << error;
  EXPECT_EQ(image.size(), 211u);
  EXPECT_EQ(image, kAbcReportImage);
  // The form-feed entry existed only for the image.
  EXPECT_EQ(report.Items().size(), 1u);

  // Read back into a new document: the form feed becomes the flag again.
  CReport back;
  back.OnNewDocument();
  // The flag is cleared first so that it is the read that sets it again.
  back.m_bFormFeed = 0;
  ASSERT_TRUE(ProcessReportImage(back, image, &error)) << error;
  ASSERT_EQ(back.Items().size(), 1u);
  EXPECT_EQ(back.Items()[0]->m_strText, "ABC");
  EXPECT_EQ(back.Items()[0]->m_nType, kItemUserText);
  EXPECT_EQ(back.m_bFormFeed, 1);
}

TEST_F(Images, DisplayOfOneText) {
  display.OnNewDocument();
  display.AddItem(display.NewTextItem(0, 0, "ABC").release());
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildDisplayImage(display, &image, &error)) << error;
  // 159 bytes: the header, one record, the end record, "ABC" and its NUL, the closing zero and the
  // CRC.
  EXPECT_EQ(image.size(), 159u);
  EXPECT_EQ(image, kAbcDisplayImage);
}

TEST_F(Images, DisplayPixelPositionsFontAndAttribute) {
  auto* corner = static_cast<DisplayItem*>(display.NewTextItem(7, 20, "X").release());
  corner->m_nFont = kFontBigDigits;
  corner->m_nAttribute = kAttributeReverse;
  display.AddItem(corner);
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildDisplayImage(display, &image, &error));
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 50, image.begin() + 56), Bytes({0x00, 0x40, 0x00, 0x78, 0, 48}));

  CDisplay back;
  ASSERT_TRUE(ProcessDisplayImage(back, image, &error));
  ASSERT_EQ(back.Items().size(), 1u);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nLine, 7);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nColumn, 20);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nFont, kFontBigDigits);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nAttribute, kAttributeReverse);
  // A display image has no form-feed record, so the flag reads back as 0.
  EXPECT_EQ(back.m_bFormFeed, 0);

  // Pixels between cells fall back to the cell they lie in.
  std::vector<uint8_t> odd = TextRecord({0x00, 0x0C, 0x00, 0x0B, 1, 3}, 0);
  std::vector<uint8_t> forged = Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) + odd + Zeros(50) + Bytes({'Q', 0, 0});
  forged = forged + Bytes({0x00, 0x00, 0x00, 0x00});
  // The CRC covers every byte but its own four and is written high byte first.
  const uint32_t crc = Crc32(forged.data(), forged.size() - 4);
  forged[forged.size() - 4] = static_cast<uint8_t>(crc >> 24);
  forged[forged.size() - 3] = static_cast<uint8_t>(crc >> 16);
  forged[forged.size() - 2] = static_cast<uint8_t>(crc >> 8);
  forged[forged.size() - 1] = static_cast<uint8_t>(crc);
  CDisplay odd_back;
  ASSERT_TRUE(ProcessDisplayImage(odd_back, forged, &error)) << error;
  EXPECT_EQ(odd_back.Items()[0]->m_nLine, 0);
  EXPECT_EQ(odd_back.Items()[0]->m_nColumn, 1);
  EXPECT_EQ(odd_back.Items()[0]->m_strText, "Q");
}

// "AB" at (0,0) in the 6 x 8 font, normal video, then "C" at line 3, column 4 (pixels 24
// and 18) in the font and attribute given; CRCs by zlib.crc32.
struct DisplayLook {
  // The font and attribute bytes of the second record as the image holds them.
  int font, attribute;
  // The image's CRC, worked out beforehand so that the image passes the CRC check.
  uint32_t crc;
  std::string refusal;  // empty: read
};
// Lets gtest print a case by its font and attribute instead of its raw bytes.
void PrintTo(const DisplayLook& c, std::ostream* os) { *os << "font " << c.font << ", attribute " << c.attribute; }

class DisplayLooks : public ::testing::TestWithParam<DisplayLook> {};

// A read that succeeds replaces the document's own "keep" item with the image's two; a refused
// read leaves "keep" alone. The font byte is compared directly with the loaded font, so the image
// carries no swap.
TEST_P(DisplayLooks, ReadBackTakesOnlyWhatTheControllerCanShowAndNamesTheItem) {
  const DisplayLook& c = GetParam();
  const std::vector<uint8_t> image =
      Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) + TextRecord({0, 8, 0, 0, 1, 3}, 0) +
      TextRecord({0x00, 0x18, 0x00, 0x12, c.font, c.attribute}, 1) + Zeros(50) + Bytes({'A', 'B', 0, 'C', 0, 0}) +
      Bytes({int(c.crc >> 24), int(c.crc >> 16 & 0xFF), int(c.crc >> 8 & 0xFF), int(c.crc & 0xFF)});
  CDisplay back;
  back.AddItem(back.NewTextItem(5, 5, "keep").release());
  std::string error;
  const bool read = ProcessDisplayImage(back, image, &error);
  if (c.refusal.empty()) {
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(back.Items().size(), 2u);
    EXPECT_EQ(back.DisplayItemAt(1)->m_nLine, 2);
    EXPECT_EQ(back.DisplayItemAt(1)->m_nColumn, 3);
    EXPECT_EQ(back.DisplayItemAt(1)->m_nFont, c.font);
    EXPECT_EQ(back.DisplayItemAt(1)->m_nAttribute, c.attribute);
    return;
  }
  EXPECT_FALSE(read);
  EXPECT_EQ(error, "The image read from the controller has an unexpected format (item 2, at line 3, column 4, has " +
                       c.refusal + "). Nothing was loaded.");
  ASSERT_EQ(back.Items().size(), 1u);
  EXPECT_EQ(back.Items()[0]->m_strText, "keep");
}

const std::string kFontRange = "; a display item's font is 0, 1 or 2";
const std::string kAttributeRange = "; a display item's attribute is 3 (normal) or 48 (reverse video)";

// Font 255 is the byte 0xFF read as unsigned; attribute 0 is refused like any value other than 3
// and 48.
INSTANTIATE_TEST_SUITE_P(Images, DisplayLooks,
                         ::testing::Values(DisplayLook{0, 3, 0x6C31BC4C, ""}, DisplayLook{2, 48, 0xCB529511, ""},
                                           DisplayLook{3, 3, 0x6C7990DA, "font 3" + kFontRange},
                                           DisplayLook{7, 3, 0xDA49032D, "font 7" + kFontRange},
                                           DisplayLook{0xFF, 3, 0x7BD0CE62, "font 255" + kFontRange},
                                           DisplayLook{1, 0, 0x92F5CC01, "attribute 0" + kAttributeRange},
                                           DisplayLook{1, 4, 0xC44B063E, "attribute 4" + kAttributeRange},
                                           DisplayLook{1, 99, 0x6907B10D, "attribute 99" + kAttributeRange}),
                         [](const ::testing::TestParamInfo<DisplayLook>& info) {
                           // Names each case from its two bytes, such as Font3Attribute3.
                           return "Font" + std::to_string(info.param.font) + "Attribute" +
                                  std::to_string(info.param.attribute);
                         });

TEST_F(Images, ValueRecordsCountInstancesFromZero) {
  const DataItemDef* ac = FindDefByName("AC: Additive Communications", 28);  // 4 instances
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);             // 50, run data
  const DataItemDef* status = FindDefByName("Batch Status", 15);               // no instances, options
  ASSERT_TRUE(ac && gv && status);
  ReportItem* a = Value(report, ac, 2);
  a->SetFormat("%1u");
  a->m_nReference = MakeDataItemId(*gv, 5);
  a->m_nRestriction = 2;
  ReportItem* g = Value(report, gv, 1, 1, 0);
  ReportItem* s = Value(report, status, 0, 2, 0);
  s->m_nType = kItemOptionText;
  report.m_bFormFeed = 0;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error)) << error;
  // Three value entries with form feed off take 255 bytes: header, three records, end record,
  // closing zero and CRC. Value entries add no text.
  ASSERT_EQ(image.size(), 50u + 3 * 50 + 50 + 1 + 4);
  EXPECT_EQ(Record(image, 0), Bytes({0, 1, 0, 1, 0, 3, '%', '1', 'u'}) + Zeros(21) +
                                  Bytes({0, 0, 0xFF, 0xFC, 0x09, 0x1C, 0x00, 0x01,  // offset 2 written as 1
                                         0x05, 0x10, gv->index, 0x04,              // reference offset 5 as 4
                                         0, 2}) + Zeros(6));
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 100 + 30, image.begin() + 100 + 38),
            Bytes({0, 0, 0xFF, 0xF3, 0x05, 0x10, gv->index, 0x00}));  // a run-data directory
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 150 + 30, image.begin() + 150 + 38),
            Bytes({0, 0, 0xFF, 0xF7, 0x06, 0x0F, status->index, 0x00}));  // no instances: as it is

  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, image, &error)) << error;
  ASSERT_EQ(back.Items().size(), 3u);
  // On read each instance byte gains one again, so the ids come back as they were sent.
  EXPECT_EQ(back.Items()[0]->m_nRegister, MakeDataItemId(*ac, 2));
  EXPECT_EQ(back.Items()[0]->m_nReference, MakeDataItemId(*gv, 5));
  EXPECT_EQ(back.Items()[0]->m_nRestriction, 2);
  EXPECT_EQ(back.Items()[0]->m_pDef, ac);
  EXPECT_EQ(back.Items()[0]->m_strText, "1");  // the item's largest value in its format
  EXPECT_EQ(back.Items()[1]->m_nRegister, MakeDataItemId(*gv, 1));
  EXPECT_EQ(back.Items()[2]->m_nType, kItemOptionText);
  EXPECT_EQ(back.Items()[2]->m_nRegister, MakeDataItemId(*status, 0));
  EXPECT_EQ(back.Items()[2]->m_strText, "Batch Complete");
  EXPECT_EQ(back.m_bFormFeed, 0);
  (void)g;
}

TEST_F(Images, OffsetEntryExchangesItsTwoIds) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  const DataItemDef* user = FindDefByName("User Boolean Register", 31);
  ReportItem* e = Value(report, gv, 3);
  e->m_bOffset = 1;
  e->m_nReference = MakeDataItemId(*user, 7);
  report.m_bFormFeed = 0;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error));
  // With m_bOffset set, the record's item slot holds the reference (User Boolean instance 7 as 6)
  // and its reference slot holds the data item (GV instance 3 as 2); the read swaps them back.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 80, image.begin() + 92),
            Bytes({0, 0, 0xFF, 0xF2, 0x06, 0x1F, user->index, 6, 0x05, 0x10, gv->index, 2}));
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, image, &error));
  EXPECT_EQ(back.Items()[0]->m_bOffset, 1);
  EXPECT_EQ(back.Items()[0]->m_nType, kItemDataValue);
  EXPECT_EQ(back.Items()[0]->m_nRegister, MakeDataItemId(*gv, 3));
  EXPECT_EQ(back.Items()[0]->m_nReference, MakeDataItemId(*user, 7));
}

TEST_F(Images, DescriptionIsSentWholeAndReadBackWhole) {
  // A long name of more than the 23 characters a file keeps.
  const DataItemDef* pulses = FindDefByName("102 Pulse Out 1 Pulses/Amount");
  ASSERT_NE(pulses, nullptr);
  auto* d = new ReportItem();
  d->m_nRegister = MakeDataItemId(*pulses, 0);
  d->m_strText = pulses->long_name;
  report.AddItem(d);
  report.m_bFormFeed = 0;
  // The description goes as a text record whose text is the whole 29-character long name with its
  // NUL, not the 23 characters a file keeps. That is why rebuilding from the read-back document
  // gives the same image.
  const std::vector<uint8_t> expected =
      Sealed(Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) + TextRecord({0, 1, 0, 1, 0, 3}, 0) + Zeros(50) +
             Text("102 Pulse Out 1 Pulses/Amount", 30) + Bytes({0}));
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error)) << error;
  EXPECT_EQ(image, expected);
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, image, &error)) << error;
  ASSERT_EQ(back.Items().size(), 1u);
  EXPECT_EQ(back.Items()[0]->m_strText, "102 Pulse Out 1 Pulses/Amount");
  std::vector<uint8_t> again;
  ASSERT_TRUE(BuildReportImage(back, &again, &error)) << error;
  EXPECT_EQ(again, expected);
}

TEST_F(Images, ReadBackRefusesWhatWouldNotComeBackAsSent) {
  const std::vector<uint8_t> header = Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43);
  // A value record "%1u" at (1,1): kind, data item and reference as the image holds them.
  auto value = [](uint32_t kind, uint32_t item, uint32_t reference, const std::string& format = "%1u") {
    // Kind, item and reference are written as given, big-endian, after the 24-byte format field;
    // the last 8 bytes are zero.
    return Bytes({0, 1, 0, 1, 0, 3}) + Text(format, 24) + Bytes({0, 0, int(kind >> 8), int(kind & 0xFF)}) +
           Bytes({int(item >> 24), int(item >> 16 & 0xFF), int(item >> 8 & 0xFF), int(item & 0xFF)}) +
           Bytes({int(reference >> 24), int(reference >> 16 & 0xFF), int(reference >> 8 & 0xFF),
                  int(reference & 0xFF)}) +
           Zeros(8);
  };
  const std::vector<uint8_t> abc = TextRecord({0, 2, 0, 1, 0, 3}, 0);
  // AC: Additive Communications has 4 instances, stored 0 to 3.
  const struct {
    const char* why;
    std::vector<uint8_t> image;
  } cases[] = {
      {"a record of an unknown kind", header + value(0xFFF5, 0, 0) + abc + Zeros(50) + Text("ABC", 4) + Zeros(1)},
      {"no end record", header + abc + Text("ABC", 4) + Zeros(1)},
      {"no text for a text entry", header + abc + Zeros(50)},
      {"a text without its NUL", header + abc + Zeros(50) + Bytes({'A', 'B', 'C'})},
      {"instance byte 0xFF", header + value(0xFFFC, 0x091C00FF, 0) + Zeros(51)},
      {"instance byte 4 of 4", header + value(0xFFF7, 0x091C0004, 0) + Zeros(51)},
      {"reference instance byte 4 of 4", header + value(0xFFFC, 0x091C0000, 0x091C0004) + Zeros(51)},
      {"a format longer than an entry keeps", header + value(0xFFFC, 0x091C0000, 0, "%012345678901u") + Zeros(51)},
  };
  // Each broken image is sealed with a good CRC, so the refusal comes from its contents. The
  // report keeps its "keep" item, and a display read of the same image loads nothing. AC's ids
  // 0x091C00nn hold the instance in their low byte, so 4 and 0xFF lie outside its four instances.
  for (const auto& c : cases) {
    CReport back;
    back.AddItem(new ReportItem(5, 5, "keep"));
    EXPECT_FALSE(ProcessReportImage(back, Sealed(c.image), &error)) << c.why;
    EXPECT_EQ(error, "The image read from the controller has an unexpected format.") << c.why;
    ASSERT_EQ(back.Items().size(), 1u) << c.why;
    EXPECT_EQ(back.Items()[0]->m_strText, "keep") << c.why;
    CDisplay display_back;
    EXPECT_FALSE(ProcessDisplayImage(display_back, Sealed(c.image), &error)) << c.why;
    EXPECT_TRUE(display_back.Items().empty()) << c.why;
  }
  // The last instance and a format of 13 characters are read.
  const DataItemDef* ac = FindDefByName("AC: Additive Communications", 28);
  CReport back;
  // Byte 3 reads back as instance 4. A 13-character format is the longest kept, since an entry's
  // stored format field is 14 bytes with its NUL.
  ASSERT_TRUE(ProcessReportImage(back, Sealed(header + value(0xFFFC, 0x091C0003, 0x091C0003, "%01234567890u") +
                                              Zeros(51)), &error)) << error;
  ASSERT_EQ(back.Items().size(), 1u);
  EXPECT_EQ(back.Items()[0]->m_nRegister, MakeDataItemId(*ac, 4));
  EXPECT_EQ(back.Items()[0]->m_nReference, MakeDataItemId(*ac, 4));
  EXPECT_EQ(back.Items()[0]->Format(), "%01234567890u");
}

TEST_F(Images, ReferenceToAnItemOfOneInstanceComesBackAsSent) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  const DataItemDef* k_factor = FindDefByName("301 K Factor");  // one instance
  ASSERT_TRUE(gv && k_factor);
  ASSERT_EQ(k_factor->instance_count, 1);
  ReportItem* e = Value(report, gv, 3);
  e->m_nReference = MakeDataItemId(*k_factor, 1);
  e->m_nRestriction = 2;
  report.m_bFormFeed = 0;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error)) << error;
  // Bytes 84 to 94 are record 0's item, reference and restriction: GV instance 3 as 2, and K
  // Factor instance 1 as 0 even though that item has a single instance.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 84, image.begin() + 94),
            Bytes({0x05, 0x10, gv->index, 2, 0x04, 0x0B, k_factor->index, 0, 0, 2}));
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, image, &error)) << error;
  EXPECT_EQ(back.Items()[0]->m_nReference, MakeDataItemId(*k_factor, 1));
  std::vector<uint8_t> again;
  ASSERT_TRUE(BuildReportImage(back, &again, &error)) << error;
  // Rebuilding from the read gives the same bytes, so the one-instance reference survives the
  // round trip.
  EXPECT_EQ(again, image);
}

TEST_F(Images, DumpRefusesWhatTheImageCannotCarry) {
  // An option text has no kind that takes the reference's value as an offset.
  const DataItemDef* status = FindDefByName("Batch Status", 15);
  const DataItemDef* user = FindDefByName("User Boolean Register", 31);
  ReportItem* s = Value(report, status, 0, 2, 6);
  s->m_nType = kItemOptionText;
  s->m_strText = "Batch Complete";
  s->m_nReference = MakeDataItemId(*user, 1);
  s->m_bOffset = 1;
  std::vector<uint8_t> image;
  EXPECT_FALSE(BuildReportImage(report, &image, &error));
  EXPECT_NE(error.find("\"Batch Complete\" at line 3, column 7"), std::string::npos) << error;
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  EXPECT_NE(error.find("nothing was sent"), std::string::npos) << error;
  s->m_bOffset = 0;
  EXPECT_TRUE(BuildReportImage(report, &image, &error)) << error;

  // A cell whose record would not read back as that cell: report records hold line + 1 and
  // column + 1, display records (line + 1) x 8 and column x 6, each read as 16 signed bits.
  const struct {
    bool display;
    int line, column;
    bool sent;
  } cells[] = {
      {false, 0x7FFE, 0, true},   {false, 0x7FFF, 0, false}, {false, 0, 0x7FFE, true}, {false, 0, 0x7FFF, false},
      {true, 4094, 0, true},      {true, 4095, 0, false},    {true, 8191, 0, false},   {true, 0, 5461, true},
      {true, 0, 5462, false},     {true, 0, 10923, false},
  };
  for (const auto& c : cells) {
    CReport r;
    CDisplay d;
    r.m_bFormFeed = 0;
    // CDisplay is handled through its CReport base, so one AddItem serves both kinds.
    CReport& doc = c.display ? static_cast<CReport&>(d) : r;
    doc.AddItem(doc.NewTextItem(c.line, c.column, "far").release());
    const bool sent = c.display ? BuildDisplayImage(d, &image, &error) : BuildReportImage(r, &image, &error);
    EXPECT_EQ(sent, c.sent) << c.display << " " << c.line << " " << c.column;
    if (c.sent) continue;
    EXPECT_NE(error.find(FormatLineColumn(c.line + 1, c.column + 1)), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was sent"), std::string::npos) << error;
  }
}

// An image is built only when the controller can read it whole: header 50, a record of
// 50 and a text of "x" and its zero byte per entry, the end record, the closing zero and
// the CRC. 1247 such entries take 64949 bytes; 1248 take 65001. The form feed is one more.
TEST_F(Images, DumpRefusesAnImageTheControllerCannotReadWhole) {
  // With form feed on, the form-feed record and its two-byte text take the place of one "x" entry,
  // so both totals are 105 + 52 x n: 64949 for 1247 and 65001 for 1248.
  for (const bool form_feed : {false, true}) {
    for (const int entries : {1247, 1248}) {
      CReport r;
      r.m_bFormFeed = form_feed ? 1 : 0;
      for (int i = 0; i < entries - (form_feed ? 1 : 0); ++i) r.AddItem(r.NewTextItem(i, 0, "x").release());
      std::vector<uint8_t> image;
      const bool built = BuildReportImage(r, &image, &error);
      EXPECT_EQ(built, entries == 1247) << entries << " " << form_feed;
      if (built) {
        EXPECT_EQ(image.size(), 64949u);
        continue;
      }
      EXPECT_EQ(error, "The image of these entries takes 65001 bytes, more than the 65000 bytes the controller can "
                       "read: nothing was sent. Remove entries or shorten their texts.");
      EXPECT_TRUE(image.empty());
    }
  }
}

// A read takes a last text that holds a form feed for the closing form feed. "AB" at
// (0,0) and "C<FF>D" at (1,0) on an 80 x 60 page; CRCs by zlib.crc32.
TEST_F(Images, ALastTextHoldingAFormFeedIsSentOnlyWithTheFormFeedAfterIt) {
  const std::vector<uint8_t> header = Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43);
  auto report_of = [](int form_feed, const std::string& first, const std::string& second) {
    auto doc = std::make_unique<CReport>();
    doc->m_bFormFeed = form_feed;
    doc->AddItem(new ReportItem(0, 0, first));
    doc->AddItem(new ReportItem(1, 0, second));
    return doc;
  };
  std::vector<uint8_t> image;

  // Form feed on: our own form feed follows at (2,80) and the text reads back whole.
  const std::vector<uint8_t> with_form_feed =
      header + TextRecord({0, 1, 0, 1, 0, 3}, 0) + TextRecord({0, 2, 0, 1, 0, 3}, 1) +
      TextRecord({0, 2, 0, 80, 0, 3}, 2) + Zeros(50) + Bytes({'A', 'B', 0, 'C', 0x0C, 'D', 0, 0x0C, 0, 0}) +
      Bytes({0x6A, 0x2F, 0x0B, 0x0D});
  // The form-feed record goes on the last entry's line at column 80, and its text 0x0C follows the
  // entries' own texts.
  ASSERT_TRUE(BuildReportImage(*report_of(1, "AB", "C\fD"), &image, &error)) << error;
  EXPECT_EQ(image, with_form_feed);
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, with_form_feed, &error)) << error;
  ASSERT_EQ(back.Items().size(), 2u);
  EXPECT_EQ(back.Items()[1]->m_strText, "C\fD");
  EXPECT_EQ(back.m_bFormFeed, 1);

  // Form feed off: refused, naming the entry.
  image.clear();
  // With form feed off, no closing record follows, so the last text would be read as that form
  // feed.
  EXPECT_FALSE(BuildReportImage(*report_of(0, "AB", "C\fD"), &image, &error));
  EXPECT_EQ(error, "The entry \"C\fD\" at line 2, column 1 is the last entry and holds a form feed, which a read "
                   "takes for the report's closing form feed: the entry would be lost. Turn form feed on in the "
                   "report's options, or move the entry or remove its form feed: nothing was sent.");
  EXPECT_TRUE(image.empty());

  // Anywhere but last, the text goes as it is and reads back as sent.
  const std::vector<uint8_t> not_last = header + TextRecord({0, 1, 0, 1, 0, 3}, 0) +
                                        TextRecord({0, 2, 0, 1, 0, 3}, 1) + Zeros(50) +
                                        Bytes({'C', 0x0C, 'D', 0, 'A', 'B', 0, 0}) + Bytes({0xF2, 0xBB, 0xE4, 0xD6});
  // With "C\fD" first, the last text is "AB", so nothing is mistaken for the form feed and the
  // flag reads back 0.
  ASSERT_TRUE(BuildReportImage(*report_of(0, "C\fD", "AB"), &image, &error)) << error;
  EXPECT_EQ(image, not_last);
  CReport kept;
  ASSERT_TRUE(ProcessReportImage(kept, not_last, &error)) << error;
  ASSERT_EQ(kept.Items().size(), 2u);
  EXPECT_EQ(kept.Items()[0]->m_strText, "C\fD");
  EXPECT_EQ(kept.m_bFormFeed, 0);

  // The image the refused report would have made still reads as a form feed: "AB" alone.
  const std::vector<uint8_t> read_as_form_feed = header + TextRecord({0, 1, 0, 1, 0, 3}, 0) +
                                                 TextRecord({0, 2, 0, 1, 0, 3}, 1) + Zeros(50) +
                                                 Bytes({'A', 'B', 0, 'C', 0x0C, 'D', 0, 0}) +
                                                 Bytes({0x42, 0xC3, 0x7B, 0x3E});
  // With no form-feed record of its own, the read takes the last text that holds 0x0C as the
  // closing form feed and drops that entry.
  CReport lost;
  ASSERT_TRUE(ProcessReportImage(lost, read_as_form_feed, &error)) << error;
  ASSERT_EQ(lost.Items().size(), 1u);
  EXPECT_EQ(lost.Items()[0]->m_strText, "AB");
  EXPECT_EQ(lost.m_bFormFeed, 1);
}

TEST_F(Images, DescriptionIsSentAsItsTextAndReadBackAsText) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  auto* d = new ReportItem();
  d->m_nRegister = MakeDataItemId(*gv, 1);
  d->m_strText = gv->long_name;
  report.AddItem(d);
  report.m_bFormFeed = 0;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error));
  // The record's kind is 0xFFF8 and its text index 0, so the description reads back as user text
  // with the same words.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 80, image.begin() + 88), Bytes({0, 0, 0xFF, 0xF8, 0, 0, 0, 0}));
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, image, &error));
  EXPECT_EQ(back.Items()[0]->m_nType, kItemUserText);
  EXPECT_EQ(back.Items()[0]->m_strText, "Gross Volume (GV)");
}

TEST_F(Images, DumpsThatWouldMisleadTheControllerAreRefused) {
  std::vector<uint8_t> image{1, 2, 3};
  // Documents without entries are refused, the report and the display alike.
  EXPECT_FALSE(BuildReportImage(report, &image, &error));
  EXPECT_EQ(error, "No Entries Defined. Nothing to download.");
  EXPECT_FALSE(BuildDisplayImage(display, &image, &error));
  EXPECT_EQ(error, "No Entries Defined. Nothing to download.");

  // An entry whose item is gone from the catalogue would end the record list early.
  report.AddItem(new ReportItem(0, 0, "first"));
  auto* lost = new ReportItem();
  lost->m_nLine = 2;
  lost->m_nColumn = 4;
  lost->m_nType = kItemDataValue;
  lost->m_nRegister = 0x09FF0000;
  lost->m_strText = "Lost";
  report.AddItem(lost);
  report.AddItem(new ReportItem(3, 0, "after"));
  EXPECT_FALSE(BuildReportImage(report, &image, &error));
  EXPECT_NE(error.find("\"Lost\" at line 3, column 5"), std::string::npos) << error;
  EXPECT_NE(error.find("nothing was sent"), std::string::npos) << error;

  // A page the header's 8 bits cannot hold.
  report.RemoveItem(lost);
  delete lost;
  // Columns go in one header byte, so 256 cannot be sent.
  report.m_nColumns = 256;
  EXPECT_FALSE(BuildReportImage(report, &image, &error));
  EXPECT_NE(error.find("between 1 and 255"), std::string::npos) << error;
}

TEST_F(Images, CorruptOrShortImagesChangeNothing) {
  report.OnNewDocument();
  report.AddItem(new ReportItem(1, 1, "ABC"));
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildReportImage(report, &image, &error));
  // Flipping bit 0x20 of every seventh byte, CRC bytes included, fails the CRC check each time,
  // and the document keeps its item.
  for (std::size_t i = 0; i < image.size(); i += 7) {
    std::vector<uint8_t> bad = image;
    bad[i] ^= 0x20;
    CReport back;
    back.AddItem(new ReportItem(5, 5, "keep"));
    EXPECT_FALSE(ProcessReportImage(back, bad, &error)) << i;
    EXPECT_EQ(error, "CRC of returned report does not match expected value.");
    ASSERT_EQ(back.Items().size(), 1u);
    EXPECT_EQ(back.Items()[0]->m_strText, "keep");
  }
  // Prefixes too short to hold a header and a CRC fail the same way, with each reader's own
  // wording.
  for (std::size_t n : {0, 1, 3, 4, 49, 53}) {
    EXPECT_FALSE(ProcessReportImage(report, std::span(image.data(), n), &error)) << n;
    EXPECT_EQ(error, "CRC of returned report does not match expected value.");
    EXPECT_FALSE(ProcessDisplayImage(display, std::span(image.data(), n), &error)) << n;
    EXPECT_EQ(error, "CRC of returned display does not match expected value.");
  }
}

// An image padded with zeros before its CRC to `size` bytes, the CRC made good again.
std::vector<uint8_t> PaddedTo(std::vector<uint8_t> image, std::size_t size) {
  // Drops the old CRC, zero-fills to `size` - 4 bytes and appends a new CRC, so the image is
  // exactly `size` bytes long.
  image.resize(image.size() - 4);
  image.resize(size - 4, 0);
  const uint32_t crc = Crc32(image.data(), image.size());
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  return image;
}

TEST_F(Images, ReadsStopAtTheControllersBuffer) {
  report.OnNewDocument();
  report.AddItem(new ReportItem(1, 1, "ABC"));
  std::vector<uint8_t> small;
  ASSERT_TRUE(BuildReportImage(report, &small, &error)) << error;
  display.OnNewDocument();
  display.AddItem(display.NewTextItem(1, 1, "ABC").release());
  std::vector<uint8_t> small_display;
  ASSERT_TRUE(BuildDisplayImage(display, &small_display, &error)) << error;

  // 65000 bytes are read whole; one more and the CRC no longer matches.
  CReport back;
  ASSERT_TRUE(ProcessReportImage(back, PaddedTo(small, 65000), &error)) << error;
  EXPECT_EQ(back.Items().size(), 1u);
  CDisplay back_display;
  ASSERT_TRUE(ProcessDisplayImage(back_display, PaddedTo(small_display, 65000), &error)) << error;
  EXPECT_EQ(back_display.Items().size(), 1u);
  back.AddItem(new ReportItem(9, 9, "keep"));
  back_display.AddItem(back_display.NewTextItem(7, 7, "keep").release());
  // At 65001 bytes the image is one past what a read takes, so its CRC check fails, and the items
  // added just before stay.
  EXPECT_FALSE(ProcessReportImage(back, PaddedTo(small, 65001), &error));
  EXPECT_EQ(error, "CRC of returned report does not match expected value.");
  EXPECT_FALSE(ProcessDisplayImage(back_display, PaddedTo(small_display, 65001), &error));
  EXPECT_EQ(error, "CRC of returned display does not match expected value.");

  // A "TRANSRPT.CFG" of 250,000 entries with a good CRC: refused the same way.
  const std::vector<uint8_t> huge = ReportImageOfTexts(250000);
  // 50 bytes of header, 50 per record, the end record, "x" and its NUL per text, then the closing
  // zero and four CRC bytes.
  ASSERT_EQ(huge.size(), 50u + 250000 * 50 + 50 + 250000 * 2 + 5);
  EXPECT_FALSE(ProcessReportImage(back, huge, &error));
  EXPECT_EQ(error, "CRC of returned report does not match expected value.");
  EXPECT_FALSE(ProcessDisplayImage(back_display, huge, &error));
  EXPECT_EQ(error, "CRC of returned display does not match expected value.");
  ASSERT_EQ(back.Items().size(), 2u);
  EXPECT_EQ(back.Items()[1]->m_strText, "keep");
  ASSERT_EQ(back_display.Items().size(), 2u);
}

// Records at (3,1) "c", (1,9) "a" and (3,1) "d" read back sorted by cell, "a" first. The header's
// 66 lines and 132 columns size the grid.
TEST_F(Images, ReadSortsTheEntriesAndSizesTheGrid) {
  // Records out of order on a 132 x 66 page.
  std::vector<uint8_t> image = Bytes({0, 1, 0, 0, 0, 66, 132}) + Zeros(43) + TextRecord({0, 3, 0, 1, 0, 3}, 0) +
                               TextRecord({0, 1, 0, 9, 0, 3}, 1) + TextRecord({0, 3, 0, 1, 0, 3}, 2) + Zeros(50) +
                               Bytes({'c', 0, 'a', 0, 'd', 0, 0}) + Zeros(4);
  const uint32_t crc = Crc32(image.data(), image.size() - 4);
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  CReport back;
  back.OnNewDocument();
  ASSERT_TRUE(ProcessReportImage(back, image, &error)) << error;
  ASSERT_EQ(back.Items().size(), 3u);
  EXPECT_EQ(back.Items()[0]->m_strText, "a");
  EXPECT_EQ(back.Items()[1]->m_strText, "c");  // the same cell keeps its order
  EXPECT_EQ(back.Items()[2]->m_strText, "d");
  EXPECT_EQ(back.m_nColumns, 132);
  EXPECT_EQ(back.m_nWidth, 132);
  EXPECT_EQ(back.m_nLinesPerPage, 66);
  EXPECT_EQ(back.m_nTotalLines, 66);
  EXPECT_EQ(back.m_bFormFeed, 0);
  // Cell (2,0) is record (3,1); the lookup returns "c", the first entry there.
  EXPECT_EQ(back.FindItemAt(2, 0)->m_strText, "c");

  // A print condition the program does not know is refused.
  image[50 + 43] = 9;
  // The changed byte, 50 + 43, is the low byte of the first record's two-byte restriction field.
  // After the CRC is made good again, the read refuses that value and keeps the three entries.
  const uint32_t crc2 = Crc32(image.data(), image.size() - 4);
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc2 >> (24 - 8 * i));
  EXPECT_FALSE(ProcessReportImage(back, image, &error));
  EXPECT_EQ(error, "The image read from the controller has an unexpected format.");
  EXPECT_EQ(back.Items().size(), 3u);
}

}  // namespace
