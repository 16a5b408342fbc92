// The report and display files: the common header, the page fields, the title and the
// list of entries as an archive object list.
#include <algorithm>
#include <cstring>

#include "config/code_text.h"
#include "dictionary/c_locale.h"
#include "foundation/archive.h"
#include "foundation/archive_file.h"
#include "foundation/archive_objects.h"
#include "foundation/file_header.h"
#include "report/format_check.h"
#include "report/report_doc.h"
#include "report/report_image.h"

namespace {
constexpr std::size_t kStoredTitleSize = 43;
// Cells an item may sit on: its position must fit the 16 bits of an image record.
constexpr int kMaxItemCell = 0xFFFE;
// Pages times lines: a grid the editor can still scroll through.
constexpr long kMaxGridLines = 0xFFFF;

[[noreturn]] void BadFormat() { throw ArchiveException(ArchiveException::kGeneric, "bad report field"); }

void WriteFixedText(Archive& ar, const std::string& text, std::size_t size) {
  std::vector<char> field(size, '\0');
  std::memcpy(field.data(), text.data(), std::min({text.size(), size - 1, std::strlen(text.c_str())}));
  ar.WriteBytes(field.data(), size);
}

std::string ReadFixedText(Archive& ar, std::size_t size) {
  std::vector<char> field(size, '\0');
  ar.ReadExact(field.data(), size);
  field[size - 1] = '\0';
  return std::string(field.data());
}
}  // namespace

void CReport::SerializeItem(Archive& ar, ReportItem& item) const {
  if (ar.IsStoring()) {
    ar.WriteI32(item.m_nLine);
    ar.WriteI32(item.m_nColumn);
    ar.WriteI32(item.m_nType);
    ar.WriteU32(item.m_nRegister);
    char format[kFormatFieldSize] = {};
    std::memcpy(format, item.m_szFormat, strnlen(item.m_szFormat, sizeof item.m_szFormat - 1));
    ar.WriteBytes(format, sizeof format);
    WriteFixedText(ar, item.m_strText, kItemTextSize);
    ar.WriteU32(item.m_nReference);
    ar.WriteI32(item.m_nRestriction);
    ar.WriteI32(item.m_bOffset);
  } else {
    item.m_nLine = ar.ReadI32();
    item.m_nColumn = ar.ReadI32();
    item.m_nType = ar.ReadI32();
    item.m_nRegister = ar.ReadU32();
    item.SetFormat(ReadFixedText(ar, kFormatFieldSize));
    item.m_strText = ReadFixedText(ar, kItemTextSize);
    item.m_nReference = ar.ReadU32();
    item.m_nRestriction = ar.ReadI32();
    item.m_bOffset = ar.ReadI32() != 0;
    if (item.m_nLine < 0 || item.m_nLine > kMaxItemCell || item.m_nColumn < 0 || item.m_nColumn > kMaxItemCell)
      BadFormat();
    if (item.m_nType < 0 || item.m_nType >= kReportItemTypeCount) BadFormat();
    if (item.m_nRestriction < 0 || item.m_nRestriction >= kReportPrintConditionCount) BadFormat();
  }
  SerializeItemExtra(ar, item);
}

void CReport::Serialize(Archive& ar) {
  const FileKind& kind = Kind();
  const ArchiveClass item_class{kind.class_name, 0};
  ArchiveObjectMap objects(ar);
  if (ar.IsStoring()) {
    CFileHeader header(kind.signature, PROGRAM_VERSION_WORD, kind.header_title, kFileNotice);
    header.Serialize(ar);
    ar.WriteI32(m_nColumns);
    ar.WriteI32(m_nLinesPerPage);
    ar.WriteI32(m_nPages);
    ar.WriteI32(m_nCharSet);
    ar.WriteI32(m_bFormFeed);
    WriteFixedText(ar, m_strTitle, kStoredTitleSize);
    ar.WriteCount(m_itemList.size());
    for (ReportItem* item : m_itemList) {
      objects.WriteObjectTag(item_class);
      SerializeItem(ar, *item);
    }
    return;
  }

  // Everything is read into a fresh document first; only a whole file changes this one.
  ReadFileHeader(ar, {kind.signature});
  const int columns = ar.ReadI32();
  const int lines = ar.ReadI32();
  const int pages = ar.ReadI32();
  const int char_set = ar.ReadI32();
  const int form_feed = ar.ReadI32();
  std::string title = ReadFixedText(ar, kStoredTitleSize);
  if (columns < 1 || columns > kMaxItemCell || lines < 1 || pages < 1 ||
      static_cast<long>(lines) * pages > kMaxGridLines || char_set < 0)
    BadFormat();
  std::vector<std::unique_ptr<ReportItem>> items;
  // A list no image could carry is not a document of ours (and is refused before it is read).
  const std::size_t count = ar.ReadCount();
  if (count > kMaxImageEntries) BadFormat();
  for (std::size_t i = 0; i < count; ++i) {
    objects.ReadObjectTag(std::span<const ArchiveClass>(&item_class, 1));
    std::unique_ptr<ReportItem> item = NewItem();
    SerializeItem(ar, *item);
    // Only a hand-made file gets here: say which item, so that it can be mended.
    if (const std::string fault = item->UnshowableFault(); !fault.empty())
      throw ArchiveException(ArchiveException::kGeneric, "item the controller cannot show",
                             NamedRefusal(kUnexpectedFileFormatLead, NumberedItemFault(i + 1, *item, fault)));
    if (item->m_nType != kItemUserText) {
      item->m_pDef = FindDataItemDef(item->m_nRegister);
      if (item->m_pDef && item->m_nType == kItemDataDescription) {
        item->m_strText = item->m_pDef->long_name;
      } else if (item->m_pDef && item->m_nType == kItemOptionText) {
        if (const char* option = OptionText(*item->m_pDef, 0)) item->m_strText = option;
      }
    }
    items.push_back(std::move(item));
  }

  ReplaceItems(std::move(items));
  m_nColumns = columns;
  m_nLinesPerPage = lines;
  m_nPages = pages;
  m_nCharSet = char_set;
  m_bFormFeed = form_feed != 0;
  m_strTitle = std::move(title);
  RecomputeGrid();
  UpdateAllViews(nullptr, 0);
}

std::vector<uint8_t> CReport::SaveToBytes() {
  return StoreArchiveBytes([this](Archive& ar) { Serialize(ar); });
}

bool CReport::LoadFromBytes(std::span<const uint8_t> bytes, std::string* error) {
  return LoadArchiveBytes(bytes, [this](Archive& ar) { Serialize(ar); }, error);
}

bool CReport::OnOpenDocument(const std::string& path, std::string* error) {
  if (!LoadArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  SetModifiedFlag(false);
  return true;
}

FileCuts CReport::CutsOnSave() const {
  FileCuts cuts;
  cuts.kept = kItemTextLimit;
  cuts.document = Kind().noun;
  // Only a user-defined text is sent as the file holds it: a description takes its item's
  // long name again when the file is opened, and the other types send no text.
  for (const ReportItem* item : m_itemList)
    if (item->m_nType == kItemUserText && SentText(*item).size() > kItemTextLimit)
      cuts.entries.push_back(EntryLabel(*item, m_textShown));
  return cuts;
}

bool CReport::OnSaveDocument(const std::string& path, std::string* error) {
  // A file that could not be opened again would lose the work it holds.
  if (m_itemList.size() > kMaxImageEntries) {
    *error = FormatC("This document has %zu entries, more than the %zu that a file and the controller can hold. "
                     "Remove some entries, then save again.",
                     m_itemList.size(), kMaxImageEntries);
    return false;
  }
  if (!SaveArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  SetModifiedFlag(false);
  return true;
}
