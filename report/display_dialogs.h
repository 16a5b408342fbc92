// "Edit Display Item" (the report item dialog with the item's font and reverse video) and
// the display's options (title and character set).
#pragma once

#include <string>

#include "widgets/char_set_line_text.h"
#include "report/report_item_dlg.h"
#include "widgets/exchange_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CDisplayItemDlg : public CReportItemDlg {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 2007;
  explicit CDisplayItemDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  int m_nFont = 1;
  int m_bReverse = 0;

 private:
  QComboBox* font_;     // 1024
  QCheckBox* reverse_;  // 1025
};

class CDisplayOptionsDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  explicit CDisplayOptionsDlg(QWidget* parent = nullptr);
  void accept() override;
  void OnInitDialog() override;

  std::string m_strTitle;  // bytes in the code page of the character set
  int m_nCharSet = 0;

 private:
  QLineEdit* title_;     // 1031
  QComboBox* char_set_;  // 1032
  CharSetLineText title_chars_{nullptr};
};
