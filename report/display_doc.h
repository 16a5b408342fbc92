// The user display document: a report of 21 columns by 8 lines whose items are display
// items (device font and attribute), with its own file.
#pragma once

#include "report/display_item.h"
#include "report/report_doc.h"

inline constexpr int kDisplayColumns = 21;
inline constexpr int kDisplayLines = 8;
inline constexpr const char kDisplayFileTitle[] = "Tolvane Display Def (.DPT)";

class CDisplay : public CReport {
 public:
  CDisplay();

  std::unique_ptr<ReportItem> NewItem() const override;
  std::unique_ptr<ReportItem> NewTextItem(int line, int column, std::string text) const override;
  bool OnNewDocument() override;

  std::string GetTitleText() const { return m_strTitle; }
  DisplayItem* DisplayItemAt(std::size_t i) const { return static_cast<DisplayItem*>(m_itemList[i]); }

 protected:
  const FileKind& Kind() const override;
  void SerializeItemExtra(Archive& ar, ReportItem& item) const override;
};
