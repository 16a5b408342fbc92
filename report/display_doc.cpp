/*
 * CDisplay specialises the report document for the display: a fixed grid of kDisplayColumns by
 * kDisplayLines, DisplayItem entries, its own file kind, and two extra fields per item in the
 * file.
 */
#include "report/display_doc.h"

#include "foundation/archive.h"
#include "foundation/file_header.h"

CDisplay::CDisplay() {
  m_nColumns = kDisplayColumns;
  m_nLinesPerPage = kDisplayLines;
  m_strTitle = "New Display";
  RecomputeGrid();
}

std::unique_ptr<ReportItem> CDisplay::NewItem() const { return std::make_unique<DisplayItem>(); }

std::unique_ptr<ReportItem> CDisplay::NewTextItem(int line, int column, std::string text) const {
  return std::make_unique<DisplayItem>(line, column, std::move(text));
}

bool CDisplay::OnNewDocument() {
  if (!CReport::OnNewDocument()) return false;
  m_strTitle = "New Display";
  return true;
}

const CReport::FileKind& CDisplay::Kind() const {
  static const FileKind kind{FILE_SIG_DISPLAY, kDisplayFileTitle, "DisplayItem", "New Display", "display"};
  return kind;
}

// Each item's font and attribute are stored as two 32-bit values, and the font passes through
// SwapStoredFont both ways. A font of 1 in memory is written as 0 and read back as 1.
void CDisplay::SerializeItemExtra(Archive& ar, ReportItem& item) const {
  auto& d = static_cast<DisplayItem&>(item);
  if (ar.IsStoring()) {
    ar.WriteI32(SwapStoredFont(d.m_nFont));
    ar.WriteI32(d.m_nAttribute);
  } else {
    d.m_nFont = SwapStoredFont(ar.ReadI32());
    d.m_nAttribute = ar.ReadI32();
  }
}
