// Random legal reports, their texts full of control bytes (form feeds among them),
// through file to file, file to image and image to image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/code_text.h"
#include "report/format_check.h"
#include "report/report_doc.h"
#include "report/report_image.h"
#include "support/catalogue_lookup.h"
#include "support/seeded_documents.h"

namespace {

struct Entry {
  int line = 0, column = 0, type = kItemUserText;
  DataItemId item = 0, reference = 0;
  std::string format = "%s", text;
  int restriction = 0, offset = 0;
};

// A generated report's settings and entries, kept apart from CReport so SmallerReports can copy
// and trim it freely.
struct Report {
  std::string title;  // at most the 42 bytes a file keeps
  int columns = 80, lines = 60, pages = 1, char_set = 0, form_feed = 1;
  std::vector<Entry> entries;
};

// The catalogue's items that their own id finds again, and those with option texts.
struct Catalogue {
  // Keeps only definitions whose id, built for instance 1 (or 0 without instances), finds that
  // same definition again, so every id RandomId later draws resolves back to it; those with a
  // first option also go into options, the pool for option-text entries.
  Catalogue() {
    for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
      const DataItemDef& def = DataItemDefs[i];
      if (FindDataItemDef(MakeDataItemId(def, def.instance_count ? 1 : 0)) != &def) continue;
      items.push_back(&def);
      if (def.first_option != nullptr) options.push_back(&def);
    }
  }
  std::vector<const DataItemDef*> items, options;
};
// Built once on the first call and shared by every generated report and by the test's check that
// options is not empty.
const Catalogue& Items() {
  static const Catalogue catalogue;
  return catalogue;
}

// An id of `def` at a legal instance offset: none without instances, else 1 to the count.
DataItemId RandomId(SeededRandom& rng, const DataItemDef& def) {
  return MakeDataItemId(def, def.instance_count ? Between(rng, 1, def.instance_count) : 0);
}
// `from` must hold at least one definition: with none the upper bound is -1.
const DataItemDef& RandomDef(SeededRandom& rng, const std::vector<const DataItemDef*>& from) {
  return *from[Between(rng, 0, static_cast<int>(from.size()) - 1)];
}

Report MakeReport(SeededRandom& rng) {
  const Catalogue& catalogue = Items();
  Report r;
  r.title = RandomTextBytes(rng, Between(rng, 0, 42));
  r.columns = Chance(rng, 50) ? 80 : Between(rng, 1, 255);
  r.lines = Chance(rng, 50) ? 60 : Between(rng, 1, 255);
  r.pages = Between(rng, 1, 3);
  r.char_set = Between(rng, 0, 1);
  r.form_feed = Between(rng, 0, 1);
  const int count = Between(rng, 1, 30);
  for (int i = 0; i < count; ++i) {
    Entry e;
    // A line may fall on any page: 60 lines on 3 pages give 0 to 179.
    e.line = Between(rng, 0, r.lines * r.pages - 1);
    e.column = Between(rng, 0, r.columns - 1);
    e.restriction = Between(rng, 0, kReportPrintConditionCount - 1);
    if (Chance(rng, 40)) e.reference = RandomId(rng, RandomDef(rng, catalogue.items));
    // Five draws in ten make a user text, one a data description, three a data value and one an
    // option text.
    const int kind = Between(rng, 0, 9);
    if (kind < 5) {  // a user text, a form feed in every fourth
      e.type = kItemUserText;
      e.text = RandomTextBytes(rng, Between(rng, 0, kItemTextLimit));
      // The form feed overwrites one byte, so the text keeps its length within kItemTextLimit.
      if (!e.text.empty() && Chance(rng, 25)) e.text[Between(rng, 0, static_cast<int>(e.text.size()) - 1)] = '\f';
    } else if (kind < 6) {
      const DataItemDef& def = RandomDef(rng, catalogue.items);
      e.type = kItemDataDescription;
      e.item = RandomId(rng, def);
      e.text = def.long_name;
    } else if (kind < 9) {
      const DataItemDef& def = RandomDef(rng, catalogue.items);
      e.type = kItemDataValue;
      e.item = RandomId(rng, def);
      e.format = RebuildItemFormat(def).substr(0, 13);
      e.text = ItemSampleText(def, e.format).substr(0, kItemTextLimit);
      // The condition yields a bool stored as 0 or 1: only a value with a reference, whose item
      // has no option texts, may get an offset, and then half the time.
      e.offset = e.reference != 0 && def.first_option == nullptr && Chance(rng, 50);
    } else {
      const DataItemDef& def = RandomDef(rng, catalogue.options);
      e.type = kItemOptionText;
      e.item = RandomId(rng, def);
      const char* option = OptionText(def, 0);
      e.text = option ? option : "";
    }
    r.entries.push_back(e);
  }
  return r;
}

// Page settings go in and RecomputeGrid runs before any entry is added; each entry comes from
// NewItem and is handed to AddItem through release.
void Fill(CReport& doc, const Report& r) {
  doc.m_strTitle = r.title;
  doc.m_nColumns = r.columns;
  doc.m_nLinesPerPage = r.lines;
  doc.m_nPages = r.pages;
  doc.m_nCharSet = r.char_set;
  doc.m_bFormFeed = r.form_feed;
  doc.RecomputeGrid();
  for (const Entry& e : r.entries) {
    std::unique_ptr<ReportItem> item = doc.NewItem();
    item->m_nLine = e.line;
    item->m_nColumn = e.column;
    item->m_nType = e.type;
    item->m_nRegister = e.item;
    item->SetFormat(e.format);
    item->m_strText = e.text;
    item->m_nReference = e.reference;
    item->m_nRestriction = e.restriction;
    item->m_bOffset = e.offset;
    doc.AddItem(item.release());
  }
}

// User texts and data descriptions are the entries compared by their text; every other kind is
// compared by its register.
bool IsText(const ReportItem& item) { return item.m_nType == kItemUserText || item.m_nType == kItemDataDescription; }

// Empty when the report comes through every step; *refused tells that its image was
// rightly refused.
std::string CheckReport(const Report& r, bool* refused) {
  *refused = false;
  // Three stages run in order, and the first failure ends the check with its reason: saving and
  // loading a file, building an image from it, then reading the image back.
  CReport doc;
  Fill(doc, r);
  std::string error;

  // File to file.
  const std::vector<uint8_t> file = doc.SaveToBytes();
  CReport loaded;
  if (!loaded.LoadFromBytes(file, &error)) return "not loaded: " + error;
  // Saving the loaded document must give the very bytes it came from, and its texts are compared
  // with the document filled here rather than with r.
  if (loaded.SaveToBytes() != file) return "the file saved again differs";
  if (loaded.Items().size() != r.entries.size()) return "the file changed the number of entries";
  for (std::size_t i = 0; i < r.entries.size(); ++i)
    if (loaded.Items()[i]->m_strText != doc.Items()[i]->m_strText) return "the file changed a text";

  // File to image. With form feed off, a last text holding a form feed is refused.
  std::vector<uint8_t> image, from_doc;
  std::string doc_error;
  // Building from the loaded copy and from the original must agree on success, bytes and error
  // text.
  const bool built = BuildReportImage(loaded, &image, &error);
  if (BuildReportImage(doc, &from_doc, &doc_error) != built || from_doc != image || doc_error != error)
    return "the file's image differs from the document's";
  const ReportItem& last = *loaded.Items().back();
  // This is the one case where a refusal passes: form feed off and a last text holding a form
  // feed; the error must name it, and *refused is set so the test can count it.
  if (!r.form_feed && IsText(last) && last.m_strText.find('\f') != std::string::npos) {
    if (built) return "a last text holding a form feed was sent without the form feed after it";
    if (error.find("is the last entry and holds a form feed") == std::string::npos) return "refused with: " + error;
    *refused = true;
    return {};
  }
  if (!built) return "refused: " + error;
  // Fixed part is 105 bytes; each entry adds a 50-byte record, and a text also adds its bytes and
  // a zero. Example: form feed on and one user text "AB": 105 + 53 + 52 = 210.
  std::size_t size = 50 + 50 + 1 + 4;  // header, end record, closing zero, CRC
  for (const ReportItem* item : loaded.Items()) size += 50 + (IsText(*item) ? item->m_strText.size() + 1 : 0);
  if (r.form_feed) size += 50 + 2;
  if (image.size() != size) return "the image has " + std::to_string(image.size()) + " bytes";

  // Image to image.
  CReport read;
  // Title, page count and character set are not compared here; form feed, page size and, for each
  // entry, position, text or register, condition and offset are.
  if (!ProcessReportImage(read, image, &error)) return "the image was not read: " + error;
  if (read.m_bFormFeed != r.form_feed) return "the image changed the form feed";
  if (read.m_nColumns != r.columns || read.m_nLinesPerPage != r.lines) return "the image changed the page";
  if (read.Items().size() != loaded.Items().size()) return "the image changed the number of entries";
  for (std::size_t i = 0; i < read.Items().size(); ++i) {
    const ReportItem& a = *loaded.Items()[i];
    const ReportItem& b = *read.Items()[i];
    if (a.m_nLine != b.m_nLine || a.m_nColumn != b.m_nColumn) return "the image moved an entry";
    if (IsText(a) ? b.m_strText != a.m_strText : b.m_nRegister != a.m_nRegister) return "the image changed an entry";
    if (b.m_nRestriction != a.m_nRestriction || b.m_bOffset != a.m_bOffset) return "the image changed a condition";
  }
  // What was read must build the same image byte for byte.
  std::vector<uint8_t> again;
  if (!BuildReportImage(read, &again, &error)) return "the image read back is refused: " + error;
  if (again != image) return "the image read back builds another image";
  return {};
}

// Each candidate is one step smaller: one entry dropped, one byte of a user text dropped, or the
// title emptied. Three entries, one user text of 2 bytes and a title give 3 + 2 + 1 = 6
// candidates.
std::vector<Report> SmallerReports(const Report& r) {
  std::vector<Report> out;
  // At least one entry always stays, since CheckReport takes the last item.
  for (std::size_t i = 0; i < r.entries.size() && r.entries.size() > 1; ++i) {
    Report s = r;
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
    out.push_back(std::move(s));
  }
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    const std::string& text = r.entries[i].text;
    // Other kinds take their texts from the catalogue definition, so only user texts are
    // shortened.
    if (r.entries[i].type != kItemUserText) continue;
    for (std::size_t k = 0; k < text.size(); ++k) {
      Report s = r;
      s.entries[i].text.erase(k, 1);
      out.push_back(std::move(s));
    }
  }
  if (!r.title.empty()) {
    Report s = r;
    s.title.clear();
    out.push_back(std::move(s));
  }
  return out;
}

// One line of settings, then an indented line per entry with ids as 8 hex digits and strings
// passed through Escaped.
std::string DescribeReport(const Report& r) {
  std::string out = "title " + Escaped(r.title) + ", " + std::to_string(r.columns) + " columns, " +
                    std::to_string(r.lines) + " lines, " + std::to_string(r.pages) + " pages, character set " +
                    std::to_string(r.char_set) + ", form feed " + std::to_string(r.form_feed) + "\n";
  for (const Entry& e : r.entries) {
    char ids[64];
    // The longest result is 32 characters, well inside the 64-byte buffer.
    std::snprintf(ids, sizeof ids, "item %08X reference %08X", static_cast<unsigned>(e.item),
                  static_cast<unsigned>(e.reference));
    out += "  (" + std::to_string(e.line) + "," + std::to_string(e.column) + ") type " + std::to_string(e.type) +
           " " + ids + " format " + Escaped(e.format) + " text " + Escaped(e.text) + " condition " +
           std::to_string(e.restriction) + " offset " + std::to_string(e.offset) + "\n";
  }
  return out;
}

TEST(ReportRoundTrip, RandomReportsWithControlBytesInTheirTexts) {
  EnsureLiterals();
  // RandomDef draws option-text entries from this pool, so it must not be empty.
  ASSERT_FALSE(Items().options.empty());
  int refused = 0;
  SeededRun<Report> run;
  run.make = MakeReport;
  run.check = [&](const Report& r) {
    bool was_refused = false;
    std::string why = CheckReport(r, &was_refused);
    // Counts refusals over every check RunSeeded makes, smaller reports included.
    refused += was_refused;
    return why;
  };
  run.smaller = SmallerReports;
  run.describe = DescribeReport;
  const std::string failure = RunSeeded(run, 20261213, 400);
  EXPECT_TRUE(failure.empty()) << failure;
  // Some of them ended in a text holding a form feed with form feed off.
  EXPECT_GT(refused, 0);
}

}  // namespace
