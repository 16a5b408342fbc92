// The report document: a page of character cells (columns by lines, times pages), its
// title, form-feed choice and editor character set, and the entries sorted by line and
// column. The display document (display_doc.h) is built on it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/document.h"
#include "report/report_item.h"

class Archive;

// Hint of the view update that follows an entry put at the end of the list: the view then
// places that one entry (HintItem()) instead of all of them.
inline constexpr long kHintReportItem = 1;

// The largest page the controller's image can describe: its header keeps 8 bits.
inline constexpr int kMaxPageCells = 255;

class CReport : public Document {
 public:
  CReport();
  ~CReport() override;

  // Puts the item in its place in the sorted list, after any entry at the same cell. An
  // item not yet listed is taken over; a listed one (edited or moved) is re-sorted.
  // Only an item that ends up last makes the views update, with the item as the hint.
  virtual void AddItem(ReportItem* item);
  // Unlinks the item and hands it back to the caller; false when it is not listed.
  virtual bool RemoveItem(ReportItem* item);
  // The first entry at exactly that cell, or null.
  virtual ReportItem* FindItemAt(int line, int column) const;
  const std::vector<ReportItem*>& Items() const { return m_itemList; }
  ReportItem* HintItem() const { return m_pHintItem; }

  // A new item of this document's kind: a report entry or a display item.
  virtual std::unique_ptr<ReportItem> NewItem() const;
  virtual std::unique_ptr<ReportItem> NewTextItem(int line, int column, std::string text) const;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path, std::string* error) override;
  bool OnSaveDocument(const std::string& path, std::string* error) override;
  // The text entries whose texts are longer than the file's field: a text read from the
  // controller is kept whole here, and the file would hold it cut.
  FileCuts CutsOnSave() const override;
  // How messages show the entries' texts; the view sets it to its document's code page.
  void SetTextShown(EntryTextShown shown) { m_textShown = std::move(shown); }

  // The document file. Storing never fails; a load that fails on the contents throws
  // ArchiveException and leaves this document as it was. An item the controller could
  // not show is refused by a message that names it.
  void Serialize(Archive& ar);
  std::vector<uint8_t> SaveToBytes();
  // False with "Unexpected file format." in *error, changing nothing, for bad contents.
  bool LoadFromBytes(std::span<const uint8_t> bytes, std::string* error);

  // m_nWidth and m_nTotalLines again from columns, lines per page and pages.
  void RecomputeGrid();
  // Sorts the list by cell, keeping the order of entries at one cell.
  void SortItems();
  // Deletes every entry.
  void DeleteItems();
  // Deletes every entry and takes `items` in their place, sorted.
  void ReplaceItems(std::vector<std::unique_ptr<ReportItem>> items);

  std::string m_strTitle;
  int m_nColumns = 80;
  int m_nLinesPerPage = 60;
  int m_nWidth = 80;
  int m_nTotalLines = 60;
  int m_nPages = 1;
  int m_bFormFeed = 1;
  int m_nCharSet = 0;

 protected:
  // What tells the two files apart.
  struct FileKind {
    int32_t signature;
    const char* header_title;
    const char* class_name;  // of the list's items
    const char* new_title;   // of a new document
    const char* noun;        // as messages name the kind: "report"
  };
  virtual const FileKind& Kind() const;
  // The stored fields of one item after the common entry record.
  virtual void SerializeItemExtra(Archive& ar, ReportItem& item) const {}

  std::vector<ReportItem*> m_itemList;  // owned

 private:
  void SerializeItem(Archive& ar, ReportItem& item) const;
  ReportItem* m_pHintItem = nullptr;
  EntryTextShown m_textShown;
};

inline constexpr const char kReportFileTitle[] = "Tolvane Report Def (.RPT)";
