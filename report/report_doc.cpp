/*
 * Keeps the report's entries as owned raw pointers in m_itemList, sorted by line and then column;
 * DeleteItems frees them, and the destructor calls it. AddItem first unlinks the item, so an entry
 * that is already listed is re-sorted rather than listed twice. FindItemAt relies on that order to
 * stop early.
 */
#include "report/report_doc.h"

#include <algorithm>
#include <cstring>

#include "foundation/file_header.h"


CReport::CReport() = default;

CReport::~CReport() { DeleteItems(); }

void CReport::DeleteItems() {
  for (ReportItem* item : m_itemList) delete item;
  m_itemList.clear();
}

void CReport::ReplaceItems(std::vector<std::unique_ptr<ReportItem>> items) {
  DeleteItems();
  m_itemList.reserve(items.size());
  // Each pointer leaves its unique_ptr and becomes owned by the list, which frees it in
  // DeleteItems.
  for (auto& item : items) m_itemList.push_back(item.release());
  SortItems();
}

void CReport::AddItem(ReportItem* item) {
  RemoveItem(item);
  for (auto it = m_itemList.begin(); it != m_itemList.end(); ++it) {
    const ReportItem& e = **it;
    // The strict comparisons pass over entries at the same cell.
    if (item->m_nLine < e.m_nLine || (item->m_nLine == e.m_nLine && item->m_nColumn < e.m_nColumn)) {
      m_itemList.insert(it, item);
      return;
    }
  }
  m_itemList.push_back(item);
  // HintItem is non-null only while this update runs.
  m_pHintItem = item;
  UpdateAllViews(nullptr, kHintReportItem);
  m_pHintItem = nullptr;
}

bool CReport::RemoveItem(ReportItem* item) {
  const auto it = std::find(m_itemList.begin(), m_itemList.end(), item);
  if (it == m_itemList.end()) return false;
  m_itemList.erase(it);
  return true;
}

ReportItem* CReport::FindItemAt(int line, int column) const {
  for (ReportItem* e : m_itemList) {
    if (e->m_nLine == line && e->m_nColumn == column) return e;
    // Once the list has passed the line asked for, no later entry can match, because the list is
    // sorted by line.
    if (e->m_nLine > line) break;
  }
  return nullptr;
}

void CReport::SortItems() {
  std::stable_sort(m_itemList.begin(), m_itemList.end(), [](const ReportItem* a, const ReportItem* b) {
    return a->m_nLine != b->m_nLine ? a->m_nLine < b->m_nLine : a->m_nColumn < b->m_nColumn;
  });
}

void CReport::RecomputeGrid() {
  m_nWidth = m_nColumns;
  // Example: 60 lines per page over 3 pages gives 180 total lines.
  m_nTotalLines = m_nLinesPerPage * m_nPages;
}

std::unique_ptr<ReportItem> CReport::NewItem() const { return std::make_unique<ReportItem>(); }

std::unique_ptr<ReportItem> CReport::NewTextItem(int line, int column, std::string text) const {
  return std::make_unique<ReportItem>(line, column, std::move(text));
}

const CReport::FileKind& CReport::Kind() const {
  static const FileKind kind{FILE_SIG_REPORT, kReportFileTitle, "ReportItem", "New Report", "report"};
  return kind;
}

bool CReport::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  m_strTitle = Kind().new_title;
  m_nCharSet = 0;
  m_bFormFeed = 1;
  RecomputeGrid();
  UpdateAllViews(nullptr, 0);
  return true;
}

