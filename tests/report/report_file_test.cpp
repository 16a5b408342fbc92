/*
 * Checks how CReport and CDisplay documents become the bytes of a definition file and come back.
 * Saves are compared byte for byte with files assembled from the fixture helpers, and loads are
 * checked field by field. Every refused load is checked by saving the document before and after it
 * and comparing the bytes. OnOpenDocument and OnSaveDocument are exercised on real files written
 * with WriteFileAtomically into a TempDir. The last tests cover the entry list itself: its order
 * by line then column, lookup by cell, view notification and the defaults of a new document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "report/display_doc.h"
#include "report/report_doc.h"
#include "support/bytes.h"
#include "support/catalogue_lookup.h"
#include "support/temp_dir.h"
#include "tests/report/report_fixtures.h"

namespace {

// A report "Q" of 80 x 60, one page, form feed on, with "AB" at (0,0) and "CD" at (1,3).
const std::vector<uint8_t> kSmallReport =
    kReportHeader + I32(80) + I32(60) + I32(1) + I32(0) + I32(1) + Text("Q", 43) +
    Bytes({2, 0}) +                                                          // two entries
    Bytes({0xFF, 0xFF, 0, 0, 10, 0}) + Text("ReportItem", 10) + TextEntry(0, 0, "AB") +  // class record
    Bytes({0x01, 0x80}) + TextEntry(1, 3, "CD");                             // class 1 again

class ReportFiles : public ::testing::Test {
 protected:
  // EnsureLiterals runs before each test, ahead of any document or catalogue lookup it needs.
  void SetUp() override { EnsureLiterals(); }
  // A load that must fail and leave `doc` as it was.
  void ExpectRefused(CReport& doc, const std::vector<uint8_t>& bytes, const char* why) {
    // The document's own saved bytes act as its fingerprint: if they match after the refused load,
    // nothing in it changed, however far the load got before failing.
    const std::vector<uint8_t> before = doc.SaveToBytes();
    std::string error;
    EXPECT_FALSE(doc.LoadFromBytes(bytes, &error)) << why;
    // The message is the same short text whatever the fault, so `why` is what tells the cases
    // apart in a failure report.
    EXPECT_EQ(error, "Unexpected file format.") << why;
    EXPECT_EQ(doc.SaveToBytes(), before) << why;
  }
  std::string error;
};

TEST_F(ReportFiles, SmallReportByteForByte) {
  CReport doc;
  doc.OnNewDocument();
  doc.m_strTitle = "Q";
  // The items are added out of order, yet the save matches kSmallReport, so AddItem has already
  // sorted them by line then column.
  doc.AddItem(new ReportItem(1, 3, "CD"));
  doc.AddItem(new ReportItem(0, 0, "AB"));
  EXPECT_EQ(doc.SaveToBytes(), kSmallReport);

  CReport back;
  ASSERT_TRUE(back.LoadFromBytes(kSmallReport, &error)) << error;
  EXPECT_EQ(back.m_strTitle, "Q");
  ASSERT_EQ(back.Items().size(), 2u);
  // Index 1 is "CD" at (1,3) because a load keeps the same line-then-column order.
  EXPECT_EQ(back.Items()[1]->m_nLine, 1);
  EXPECT_EQ(back.Items()[1]->m_nColumn, 3);
  EXPECT_EQ(back.Items()[1]->m_strText, "CD");
  // Saving the loaded copy reproduces the file exactly, so nothing is lost or reordered on a round
  // trip.
  EXPECT_EQ(back.SaveToBytes(), kSmallReport);
}

// After its 66-byte entry, each display item stores two 32-bit values: the font, then the
// attribute. Big digits are stored as 1, medium as 2 and the system font as 0, and the load turns
// them back. The header here gives 21 columns and 8 lines.
TEST_F(ReportFiles, DisplayStoresFontsWithZeroAndOneExchanged) {
  CDisplay doc;
  doc.OnNewDocument();
  doc.m_strTitle = "D";
  auto* big = static_cast<DisplayItem*>(doc.NewTextItem(0, 0, "AB").release());
  big->m_nFont = kFontBigDigits;
  big->m_nAttribute = kAttributeReverse;
  doc.AddItem(big);
  auto* medium = static_cast<DisplayItem*>(doc.NewTextItem(1, 3, "CD").release());
  medium->m_nFont = kFontMedium;
  doc.AddItem(medium);
  // NewTextItem leaves the system font and attribute 3, which is why this item is stored as I32(0)
  // + I32(3).
  doc.AddItem(doc.NewTextItem(2, 0, "EF").release());  // system font
  const std::vector<uint8_t> expected =
      kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(0) + I32(1) + Text("D", 43) + Bytes({3, 0}) +
      Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) + TextEntry(0, 0, "AB") + I32(1) + I32(48) +
      Bytes({0x01, 0x80}) + TextEntry(1, 3, "CD") + I32(2) + I32(3) +
      Bytes({0x01, 0x80}) + TextEntry(2, 0, "EF") + I32(0) + I32(3);
  EXPECT_EQ(doc.SaveToBytes(), expected);

  CDisplay back;
  ASSERT_TRUE(back.LoadFromBytes(expected, &error)) << error;
  ASSERT_EQ(back.Items().size(), 3u);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nFont, kFontBigDigits);
  EXPECT_EQ(back.DisplayItemAt(0)->m_nAttribute, kAttributeReverse);
  EXPECT_EQ(back.DisplayItemAt(1)->m_nFont, kFontMedium);
  EXPECT_EQ(back.DisplayItemAt(2)->m_nFont, kFontSystem);
  EXPECT_EQ(back.m_nColumns, 21);
  EXPECT_EQ(back.m_nTotalLines, 8);

  // A report file is not a display, nor the other way round.
  ExpectRefused(back, kSmallReport, "report into display");
  // A fresh CReport is refused the display file just as `back`, still holding its three items, is
  // refused the report.
  CReport report;
  ExpectRefused(report, expected, "display into report");
}

// A hand-made display file whose second item, "CD" at line 3, column 4, holds the font and
// attribute as the file stores them (the font with 0 and 1 exchanged).
struct StoredLook {
  const char* name;
  // The font as written in the file, so it goes through SwapStoredFont before it is compared with
  // the loaded item.
  int32_t font;
  int32_t attribute;
  // Null means this case must open; otherwise it is the exact message the open must give.
  const char* refusal;  // null: the file opens
};

class DisplayFileLooks : public ::testing::TestWithParam<StoredLook> {
 protected:
  void SetUp() override { EnsureLiterals(); }
};

// The document starts with one item of its own. It must end up with exactly the file's two items,
// or, on refusal, keep its own bytes unchanged.
TEST_P(DisplayFileLooks, OnlyWhatTheControllerShowsOpens) {
  const StoredLook& c = GetParam();
  const std::vector<uint8_t> file =
      kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(0) + I32(1) + Text("D", 43) + Bytes({2, 0}) +
      Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) + TextEntry(0, 0, "AB") + I32(0) + I32(3) +
      Bytes({0x01, 0x80}) + TextEntry(2, 3, "CD") + I32(c.font) + I32(c.attribute);
  TempDir dir;
  const std::string path = dir.File("hand.DPT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;

  CDisplay doc;
  // The "kept" item at (5,5) is the state a refused open must leave untouched.
  doc.OnNewDocument();
  doc.AddItem(doc.NewTextItem(5, 5, "kept").release());
  const std::vector<uint8_t> before = doc.SaveToBytes();
  if (c.refusal == nullptr) {
    ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
    ASSERT_EQ(doc.Items().size(), 2u);
    // The attribute is taken unchanged, and saving again gives back the hand-made bytes.
    EXPECT_EQ(doc.DisplayItemAt(1)->m_nFont, SwapStoredFont(c.font));
    EXPECT_EQ(doc.DisplayItemAt(1)->m_nAttribute, c.attribute);
    EXPECT_EQ(doc.SaveToBytes(), file);
    return;
  }
  EXPECT_FALSE(doc.OnOpenDocument(path, &error));
  EXPECT_EQ(error, c.refusal);
  EXPECT_EQ(doc.SaveToBytes(), before);
}

// Stored fonts 0, 1 and 2 and attributes 3 and 48 open. Each other value, negative fonts included,
// is refused with the item named.
INSTANTIATE_TEST_SUITE_P(
    HandMade, DisplayFileLooks,
    ::testing::Values(
        StoredLook{"BigDigits", 1, 3, nullptr},
        StoredLook{"SystemFontReverse", 0, 48, nullptr},
        StoredLook{"MediumFont", 2, 3, nullptr},  // the last font there is
        StoredLook{"Font3", 3, 3,
                   "Unexpected file format (item 2, at line 3, column 4, has font 3; a display item's font is 0, 1 "
                   "or 2). Nothing was loaded."},
        StoredLook{"Font7", 7, 3,
                   "Unexpected file format (item 2, at line 3, column 4, has font 7; a display item's font is 0, 1 "
                   "or 2). Nothing was loaded."},
        StoredLook{"FontMinus1", -1, 3,
                   "Unexpected file format (item 2, at line 3, column 4, has font -1; a display item's font is 0, "
                   "1 or 2). Nothing was loaded."},
        StoredLook{"Attribute99", 0, 99,
                   "Unexpected file format (item 2, at line 3, column 4, has attribute 99; a display item's "
                   "attribute is 3 (normal) or 48 (reverse video)). Nothing was loaded."},
        StoredLook{"Attribute4", 0, 4,
                   "Unexpected file format (item 2, at line 3, column 4, has attribute 4; a display item's "
                   "attribute is 3 (normal) or 48 (reverse video)). Nothing was loaded."}),
    [](const ::testing::TestParamInfo<StoredLook>& info) { return std::string(info.param.name); });

// First every shorter prefix of kSmallReport is refused. Then single fields are overwritten at
// offsets counted from the header: after it come five 32-bit values (20 bytes) and the 43-byte
// title, then the two-byte entry count.
TEST_F(ReportFiles, RefusesBadContentsAndChangesNothing) {
  CReport doc;
  ASSERT_TRUE(doc.LoadFromBytes(kSmallReport, &error));
  for (std::size_t n = 0; n < kSmallReport.size(); ++n) {
    ExpectRefused(doc, std::vector<uint8_t>(kSmallReport.begin(), kSmallReport.begin() + n), "truncated");
    // Stops at the first failing length and reports it, so one broken check does not produce a
    // failure for every byte.
    if (HasFailure()) {
      ADD_FAILURE() << "at length " << n;
      break;
    }
  }
  const std::size_t list = kReportHeader.size() + 20 + 43;  // the entry count
  // The second object's tag lies past the count (2 bytes), the class record's 6 bytes, its 10-byte
  // name and the first 66-byte entry.
  const std::size_t second_tag = list + 2 + 6 + 10 + 66;
  // Returns a copy of kSmallReport with `bytes` written in from offset `at` onward.
  auto changed = [&](std::size_t at, std::initializer_list<int> bytes) {
    std::vector<uint8_t> v = kSmallReport;
    std::size_t i = at;
    for (int b : bytes) v[i++] = static_cast<uint8_t>(b);
    return v;
  };
  // Tags are read little-endian, and 0x8001 names class 1. These values name another index with
  // the high bit set, or drop that bit altogether.
  ExpectRefused(doc, changed(second_tag, {0x02, 0x80}), "class index naming the first object");
  ExpectRefused(doc, changed(second_tag, {0x05, 0x80}), "class index naming nothing");
  ExpectRefused(doc, changed(second_tag, {0x02, 0x00}), "back-reference to an object");
  ExpectRefused(doc, changed(second_tag, {0x00, 0x00}), "null object");
  // list + 2 is where the class record starts. From there, + 6 + 9 is the last letter of
  // "ReportItem", + 2 is the schema, and + 16 is the first entry, whose type is at + 8 and
  // restriction at + 58.
  ExpectRefused(doc, changed(list + 2 + 6 + 9, {'n'}), "unknown class ReportIten");
  ExpectRefused(doc, changed(list + 2 + 2, {1}), "schema 1");
  ExpectRefused(doc, changed(list + 2 + 16 + 8, {4}), "type 4");
  ExpectRefused(doc, changed(list + 2 + 16 + 8, {0xFF, 0xFF, 0xFF, 0xFF}), "type -1");
  ExpectRefused(doc, changed(list + 2 + 16 + 58, {7}), "restriction 7");
  ExpectRefused(doc, changed(list + 2 + 16, {0xFF, 0xFF, 0xFF, 0xFF}), "line -1");
  // The header's first 32-bit value is the column count, 80; zeroing its low two bytes gives 0.
  // Eight bytes on is the page count, set to 0x1000, which is 4096.
  ExpectRefused(doc, changed(kReportHeader.size(), {0, 0}), "no columns");
  ExpectRefused(doc, changed(kReportHeader.size() + 8, {0, 0x10}), "4096 pages of 60 lines");
  // A count of 3 promises one more entry than the bytes hold.
  ExpectRefused(doc, changed(list, {3, 0}), "a third entry that is not there");
  ExpectRefused(doc, changed(0, {0x59}), "another signature");
}

// A file of `n` text entries, one per cell, of a report or a display.
std::vector<uint8_t> FileOfEntries(std::size_t n, bool display = false) {
  // Builds a file with one text entry "T" per cell, so a test can ask for any number of entries.
  std::vector<uint8_t> v = (display ? kDisplayHeader : kReportHeader) + I32(display ? 21 : 80) +
                           I32(display ? 8 : 60) + I32(1) + I32(0) + I32(1) + Text("many", 43);
  // Below 0xFFFF the count takes two little-endian bytes. From 0xFFFF up it is 0xFFFF followed by
  // a 32-bit count.
  v = v + (n < 0xFFFF ? Bytes({static_cast<int>(n & 0xFF), static_cast<int>(n >> 8)})
                      : Bytes({0xFF, 0xFF}) + I32(static_cast<int32_t>(n)));
  // Each display entry carries a font of 0 and attribute 3 after its 66 bytes.
  const std::vector<uint8_t> extra = display ? I32(0) + I32(3) : std::vector<uint8_t>{};
  // Reserving once keeps the 200,000-entry case from reallocating at every append.
  v.reserve(v.size() + n * (2 + 66 + extra.size()) + 20);
  for (std::size_t i = 0; i < n; ++i) {
    // Only the first entry carries the class record; each later one refers back to it with tag
    // 0x8001.
    v = std::move(v) + (i == 0 ? Bytes({0xFF, 0xFF, 0, 0}) + (display ? Bytes({11, 0}) + Text("DisplayItem", 11)
                                                                     : Bytes({10, 0}) + Text("ReportItem", 10))
                               : Bytes({0x01, 0x80}));
    v = std::move(v) + TextEntry(static_cast<int>(i / 80), static_cast<int>(i % 80), "T") + extra;
  }
  return v;
}

TEST_F(ReportFiles, NoMoreEntriesThanAnImageCarries) {
  // 65000 bytes hold the header, 1297 records, the end record, the zero byte and the CRC.
  CReport doc;
  ASSERT_TRUE(doc.LoadFromBytes(FileOfEntries(1297), &error)) << error;
  EXPECT_EQ(doc.Items().size(), 1297u);
  ExpectRefused(doc, FileOfEntries(1298), "one entry too many");
  CDisplay display;
  ASSERT_TRUE(display.LoadFromBytes(FileOfEntries(1297, true), &error)) << error;
  ExpectRefused(display, FileOfEntries(1298, true), "one display item too many");

  // 200,000 entries: a 13.6 MB file, under the file size limit.
  TempDir dir;
  const std::string path = dir.File("huge.RPT");
  // 200,000 entries take the escaped 32-bit count and 68 bytes each. The file stays under the file
  // size limit, so that limit is not what refuses it.
  const std::vector<uint8_t> huge = FileOfEntries(200000);
  ASSERT_GT(huge.size(), 13'500'000u);
  ASSERT_LT(huge.size(), 16u << 20);
  ASSERT_TRUE(WriteFileAtomically(path, huge, &error));
  EXPECT_FALSE(doc.OnOpenDocument(path, &error));
  EXPECT_EQ(error, "Unexpected file format.");
  // The failed open leaves the 1297 entries that were loaded before it.
  EXPECT_EQ(doc.Items().size(), 1297u);

  // A file is never written that could not be opened again.
  const std::string saved = dir.File("saved.RPT");
  // This first save at the limit succeeds and leaves the file that is reopened at the end.
  ASSERT_TRUE(doc.OnSaveDocument(saved, &error)) << error;
  doc.AddItem(new ReportItem(100, 0, "one more"));
  doc.SetModifiedFlag(true);
  // A 1298th entry makes the save fail. The modified flag stays set and the file written earlier
  // is left as it was.
  EXPECT_FALSE(doc.OnSaveDocument(saved, &error));
  EXPECT_EQ(error, "This document has 1298 entries, more than the 1297 that a file and the controller can hold. "
                   "Remove some entries, then save again.");
  EXPECT_TRUE(doc.IsModified());
  CReport again;
  ASSERT_TRUE(again.OnOpenDocument(saved, &error)) << error;
  EXPECT_EQ(again.Items().size(), 1297u);
}

// On load, a description or option text takes its text from the catalogue item its id names. An id
// that names nothing, and a data value, keep the stored text.
TEST_F(ReportFiles, LoadedEntriesTakeTheirTextsFromTheCatalogue) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  const DataItemDef* status = FindDefByName("Batch Status", 15);
  CReport doc;
  doc.OnNewDocument();
  // Two pages of 60 lines come back as 120 total lines. The 50-character title comes back as 42
  // characters of the 43-byte title field.
  doc.m_nPages = 2;
  doc.m_strTitle = std::string(50, 'T');
  auto add = [&](int line, int type, DataItemId id, const char* text) {
    auto* e = new ReportItem(line, 0, text);
    e->m_nType = type;
    e->m_nRegister = id;
    doc.AddItem(e);
  };
  add(0, kItemDataDescription, MakeDataItemId(*gv, 1), "stale name");
  add(1, kItemOptionText, MakeDataItemId(*status, 0), "stale option");
  // 0x09FF0000 names no catalogue item, so after the load this entry keeps its text and its m_pDef
  // is null.
  add(2, kItemDataDescription, 0x09FF0000, "kept: no such item");
  add(3, kItemDataValue, MakeDataItemId(*gv, 1), "kept: a value");
  const DataItemDef* pulses = FindDefByName("102 Pulse Out 1 Pulses/Amount");
  // This long name does not fit the 24-byte text field. The file keeps its first 23 characters,
  // and the load restores the whole name from the catalogue.
  add(4, kItemDataDescription, MakeDataItemId(*pulses, 0), pulses->long_name);
  const std::vector<uint8_t> saved = doc.SaveToBytes();
  // The file's field keeps 23 characters of the long name.
  const std::vector<uint8_t> stored = Text("102 Pulse Out 1 Pulses/", 24);
  EXPECT_TRUE(std::search(saved.begin(), saved.end(), stored.begin(), stored.end()) != saved.end());
  CReport back;
  ASSERT_TRUE(back.LoadFromBytes(saved, &error));
  EXPECT_EQ(back.Items()[4]->m_strText, "102 Pulse Out 1 Pulses/Amount");
  EXPECT_EQ(back.Items()[0]->m_strText, "Gross Volume (GV)");
  EXPECT_EQ(back.Items()[0]->m_pDef, gv);
  // The option text follows option 0 of the id, not the stale text that was stored.
  EXPECT_EQ(back.Items()[1]->m_strText, "Batch Complete");
  EXPECT_EQ(back.Items()[2]->m_strText, "kept: no such item");
  EXPECT_EQ(back.Items()[2]->m_pDef, nullptr);
  EXPECT_EQ(back.Items()[3]->m_strText, "kept: a value");
  EXPECT_EQ(back.m_strTitle, std::string(42, 'T'));
  EXPECT_EQ(back.m_nTotalLines, 120);
  EXPECT_EQ(back.m_nWidth, 80);
}

TEST_F(ReportFiles, OpenAndSaveThroughFiles) {
  TempDir dir;
  const std::string path = dir.File("small.RPT");
  ASSERT_TRUE(WriteFileAtomically(path, kSmallReport, &error));
  CReport doc;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  EXPECT_EQ(doc.Items().size(), 2u);
  doc.AddItem(new ReportItem(5, 5, "EF"));
  // Saving clears the modified flag; the reopened file has all three entries.
  ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error;
  EXPECT_FALSE(doc.IsModified());
  CReport again;
  ASSERT_TRUE(again.OnOpenDocument(path, &error));
  EXPECT_EQ(again.Items().size(), 3u);

  const std::string truncated = dir.File("cut.RPT");
  ASSERT_TRUE(WriteFileAtomically(truncated, std::span(kSmallReport.data(), 200), &error));
  // A 200-byte prefix is refused, and the open document keeps its three entries.
  EXPECT_FALSE(again.OnOpenDocument(truncated, &error));
  EXPECT_EQ(error, "Unexpected file format.");
  EXPECT_EQ(again.Items().size(), 3u);
}

// AddItem keeps the list sorted by line then column. An item at the cell of one already there goes
// after it, and re-adding an item already in the list moves it to its new place. The Recorder logs
// each hint together with the item the document reports through HintItem.
TEST(ReportList, SortedInsertAndLookup) {
  struct Recorder : View {
    std::vector<std::pair<long, ReportItem*>> updates;
    void OnUpdate(View*, long hint) override {
      updates.push_back({hint, static_cast<CReport*>(GetDocument())->HintItem()});
    }
  } view;
  CReport doc;
  doc.AddView(&view);
  auto* a = new ReportItem(2, 5, "a");
  auto* b = new ReportItem(1, 9, "b");
  auto* c = new ReportItem(2, 1, "c");
  doc.AddItem(a);
  doc.AddItem(b);
  doc.AddItem(c);
  // b at (1,9) comes first, then c at (2,1) before a at (2,5).
  ASSERT_EQ(doc.Items(), (std::vector<ReportItem*>{b, c, a}));
  // Only the entry that ended up last told the views, naming itself.
  ASSERT_EQ(view.updates.size(), 1u);
  EXPECT_EQ(view.updates[0], std::make_pair(kHintReportItem, a));

  auto* twin = new ReportItem(2, 1, "twin");
  doc.AddItem(twin);
  EXPECT_EQ(doc.Items(), (std::vector<ReportItem*>{b, c, twin, a}));
  // FindItemAt returns the first item at the cell, c, not its twin.
  EXPECT_EQ(doc.FindItemAt(2, 1), c);
  // Moving an entry re-sorts it.
  b->m_nLine = 3;
  doc.AddItem(b);
  EXPECT_EQ(doc.Items(), (std::vector<ReportItem*>{c, twin, a, b}));
  EXPECT_EQ(view.updates.back(), std::make_pair(kHintReportItem, b));

  // No item lies at (3,0); b is at (3,9).
  EXPECT_EQ(doc.FindItemAt(3, 0), nullptr);
  EXPECT_TRUE(doc.RemoveItem(twin));
  // A second removal finds nothing. A removed item is no longer in the list, so the test deletes
  // it itself.
  EXPECT_FALSE(doc.RemoveItem(twin));
  delete twin;
  doc.RemoveView(&view);
}

TEST(ReportList, FindStopsAtTheFirstLaterLine) {
  CReport doc;
  doc.AddItem(new ReportItem(4, 0, "first"));
  auto* stray = new ReportItem(3, 0, "stray");
  doc.AddItem(stray);
  // Put the stray entry after the line-4 one by hand: the lookup must not go past line 4.
  doc.RemoveItem(stray);
  doc.AddItem(new ReportItem(5, 0, "x"));
  stray->m_nLine = 9;
  doc.AddItem(stray);
  stray->m_nLine = 3;
  EXPECT_EQ(doc.FindItemAt(3, 0), nullptr);
}

TEST(ReportList, NewDocuments) {
  CReport report;
  ASSERT_TRUE(report.OnNewDocument());
  EXPECT_EQ(report.m_nColumns, 80);
  EXPECT_EQ(report.m_nLinesPerPage, 60);
  EXPECT_EQ(report.m_nPages, 1);
  EXPECT_EQ(report.m_bFormFeed, 1);
  EXPECT_EQ(report.m_nCharSet, 0);
  EXPECT_EQ(report.m_strTitle, "New Report");
  EXPECT_TRUE(report.Items().empty());
  CDisplay display;
  ASSERT_TRUE(display.OnNewDocument());
  // A display's 21 columns and 8 lines per page on one page give its 8 total lines.
  EXPECT_EQ(display.m_nColumns, 21);
  EXPECT_EQ(display.m_nLinesPerPage, 8);
  EXPECT_EQ(display.m_nPages, 1);
  EXPECT_EQ(display.m_nTotalLines, 8);
  EXPECT_EQ(display.m_strTitle, "New Display");
  EXPECT_EQ(display.GetTitleText(), "New Display");
}

}  // namespace
