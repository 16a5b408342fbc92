#include "report/report_image.h"

#include <cstring>
#include <memory>

#include "dictionary/c_locale.h"
#include "foundation/archive.h"
#include "foundation/byte_order.h"
#include "foundation/crc32.h"
#include "report/display_doc.h"
#include "report/report_doc.h"

namespace {

constexpr std::size_t kCrcSize = 4;
constexpr std::size_t kKindOffset = 30;
constexpr std::size_t kTextIndexOffset = 34;
constexpr const char kUnexpectedImage[] = "The image read from the controller has an unexpected format.";
// The same without its stop, to lead a refusal that names the item at fault.
constexpr std::string_view kUnexpectedImageLead(kUnexpectedImage, sizeof kUnexpectedImage - 2);

bool IsTextEntry(const ReportItem& item) {
  return item.m_nType == kItemDataDescription || item.m_nType == kItemUserText;
}

// How a refusal to send names the entry at fault.
std::string EntryName(const ReportItem& item, const EntryTextShown& shown) {
  return "The entry " + EntryLabel(item, shown);
}

// Reads the records and texts; false for an image that cannot stand for a document.
template <typename Item>
bool ParseImage(std::span<const uint8_t> image, const char* crc_message, int* lines, int* columns,
                std::vector<std::unique_ptr<Item>>* items, std::string* error) {
  if (image.size() > kImageReadLimit) image = image.first(kImageReadLimit);
  if (image.size() < kImageHeaderSize + kCrcSize) {
    *error = crc_message;
    return false;
  }
  const std::size_t end = image.size() - kCrcSize;
  if (Crc32(image.data(), end) != LoadBigEndian32(image.data() + end)) {
    *error = crc_message;
    return false;
  }
  *lines = image[5];
  *columns = image[6];
  // Only what reads back as it was sent is taken: every record of a known kind, the end
  // record, and a whole text for every text entry.
  std::size_t pos = kImageHeaderSize;
  bool ended = false;
  while (pos + kDeviceRecordSize <= end) {
    const uint8_t* record = image.data() + pos;
    pos += kDeviceRecordSize;
    if (LoadBigEndian32(record + kKindOffset) == kKindEnd) {
      ended = true;
      break;
    }
    std::unique_ptr<Item> item = Item::FromDeviceRecord(record);
    if (!item) {
      *error = kUnexpectedImage;
      return false;
    }
    items->push_back(std::move(item));
  }
  if (!ended) {
    *error = kUnexpectedImage;
    return false;
  }
  for (auto& item : *items) {
    if (!IsTextEntry(*item)) continue;
    const auto* start = reinterpret_cast<const char*>(image.data() + pos);
    const std::size_t length = pos < end ? strnlen(start, end - pos) : 0;
    if (pos + length >= end) {
      *error = kUnexpectedImage;
      return false;
    }
    if (item->m_nType == kItemUserText) item->m_strText.assign(start, length);
    pos += length + 1;
  }
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Item& item = *(*items)[i];
    if (item.m_nLine < 0 || item.m_nColumn < 0 || item.m_nRestriction < 0 ||
        item.m_nRestriction >= kReportPrintConditionCount) {
      *error = kUnexpectedImage;
      return false;
    }
    // A look the controller cannot show is damage; kept, it would make a file that no
    // longer opens. Named as a file's is, so that the user can find it on the controller.
    if (const std::string fault = item.UnshowableFault(); !fault.empty()) {
      *error = NamedRefusal(kUnexpectedImageLead, NumberedItemFault(i + 1, item, fault));
      return false;
    }
  }
  if (*lines == 0 || *columns == 0) {
    *error = kUnexpectedImage;
    return false;
  }
  return true;
}

template <typename Item>
void Commit(CReport& doc, int lines, int columns, std::vector<std::unique_ptr<Item>>& items) {
  std::vector<std::unique_ptr<ReportItem>> taken;
  for (auto& item : items) taken.push_back(std::move(item));
  doc.ReplaceItems(std::move(taken));
  doc.m_nLinesPerPage = lines;
  doc.m_nColumns = columns;
  doc.RecomputeGrid();
}

}  // namespace

bool BuildDeviceImage(std::span<ReportItem* const> items, int lines, int columns, std::vector<uint8_t>* image,
                      std::string* error, const EntryTextShown& shown) {
  if (items.empty()) {
    *error = kNoEntriesMessage;
    return false;
  }
  if (lines < 1 || lines > kMaxPageCells || columns < 1 || columns > kMaxPageCells) {
    *error = FormatC("The page of %d columns by %d lines is too large for the controller: columns and lines "
                     "must lie between 1 and %d.", columns, lines, kMaxPageCells);
    return false;
  }
  std::vector<uint8_t>& out = *image;
  out.assign(kImageHeaderSize, 0);
  out[1] = 1;
  out[5] = static_cast<uint8_t>(lines);
  out[6] = static_cast<uint8_t>(columns);
  std::vector<std::string> texts;
  for (ReportItem* item : items) {
    // The option-text kind has no room for the reference as an offset.
    if (item->m_nType == kItemOptionText && item->m_bOffset) {
      *error = EntryName(*item, shown) +
               " prints an option text, which cannot take its reference register's value as the offset (editing the "
               "entry clears that choice): nothing was sent.";
      return false;
    }
    uint8_t record[kDeviceRecordSize];
    if (!item->ToDeviceRecord(record)) {
      *error = EntryName(*item, shown) + FormatC(" names a data item that is not in the catalogue (%08X). The "
                                                 "controller would drop it and every entry after it: nothing was sent.",
                                                 static_cast<unsigned>(item->m_nRegister));
      return false;
    }
    if (!item->HoldsPosition(record)) {
      *error = EntryName(*item, shown) +
               " lies beyond the positions the controller's image can hold: nothing was sent.";
      return false;
    }
    if (IsTextEntry(*item)) {
      StoreBigEndian32(record + kTextIndexOffset, static_cast<uint32_t>(texts.size()));
      texts.push_back(SentText(*item));
    }
    out.insert(out.end(), record, record + kDeviceRecordSize);
  }
  out.insert(out.end(), kDeviceRecordSize, 0);
  for (const std::string& text : texts) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  }
  out.push_back(0);
  // The controller reads no more than its buffer: a longer image would fail its check there.
  if (out.size() + kCrcSize > kImageReadLimit) {
    *error = ControllerBufferRefusal("The image of these entries takes", out.size() + kCrcSize,
                                     "Remove entries or shorten their texts.");
    out.clear();
    return false;
  }
  uint8_t crc[kCrcSize];
  StoreBigEndian32(crc, Crc32(out.data(), out.size()));
  out.insert(out.end(), crc, crc + kCrcSize);
  return true;
}

bool BuildReportImage(CReport& report, std::vector<uint8_t>* image, std::string* error,
                      const EntryTextShown& shown) {
  std::vector<ReportItem*> items(report.Items().begin(), report.Items().end());
  // A read takes a last text that holds a form feed for the closing form feed: without
  // one of our own after it, that entry would come back as the form-feed choice.
  if (!report.m_bFormFeed && !items.empty() && IsTextEntry(*items.back()) &&
      SentText(*items.back()).find('\f') != std::string::npos) {
    *error = EntryName(*items.back(), shown) +
             " is the last entry and holds a form feed, which a read takes for the report's closing form feed: the "
             "entry would be lost. Turn form feed on in the report's options, or move the entry or remove its form "
             "feed: nothing was sent.";
    return false;
  }
  ReportItem form_feed;
  if (report.m_bFormFeed && !items.empty()) {
    form_feed = ReportItem(items.back()->m_nLine, report.m_nWidth - 1, "\f");
    items.push_back(&form_feed);
  }
  return BuildDeviceImage(items, report.m_nLinesPerPage, report.m_nColumns, image, error, shown);
}

bool BuildDisplayImage(CDisplay& display, std::vector<uint8_t>* image, std::string* error,
                       const EntryTextShown& shown) {
  return BuildDeviceImage(display.Items(), display.m_nLinesPerPage, display.m_nColumns, image, error, shown);
}

bool ProcessReportImage(CReport& report, std::span<const uint8_t> image, std::string* error) {
  int lines = 0, columns = 0;
  std::vector<std::unique_ptr<ReportItem>> items;
  if (!ParseImage(image, kReportCrcMessage, &lines, &columns, &items, error)) return false;
  bool form_feed = false;
  if (!items.empty() && items.back()->m_nType == kItemUserText &&
      items.back()->m_strText.find('\f') != std::string::npos) {
    form_feed = true;
    items.pop_back();
  }
  Commit(report, lines, columns, items);
  report.m_bFormFeed = form_feed;
  return true;
}

bool ProcessDisplayImage(CDisplay& display, std::span<const uint8_t> image, std::string* error) {
  int lines = 0, columns = 0;
  std::vector<std::unique_ptr<DisplayItem>> items;
  if (!ParseImage(image, kDisplayCrcMessage, &lines, &columns, &items, error)) return false;
  Commit(display, lines, columns, items);
  display.m_bFormFeed = 0;
  return true;
}
