// "Report Options": page size (default, wide or custom), pages, title, form feed and the
// editor's character set; and "Select Report Type" for a transfer.
#pragma once

#include <string>

#include <QDialog>

#include "widgets/char_set_line_text.h"
#include "widgets/exchange_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

struct ReportPagePreset {
  int columns;
  int lines;
};
inline constexpr ReportPagePreset ReportPagePresets[2] = {{80, 60}, {132, 60}};

class CReportOptionsDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  explicit CReportOptionsDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnSizeChoice(int choice);

  std::string m_strTitle;  // bytes in the code page of the character set
  int m_nColumns = 80;
  int m_nLines = 60;
  int m_nPages = 1;
  int m_bFormFeed = 1;
  int m_nCharSet = 0;
  int m_nSizeChoice = 0;  // 0 default, 1 wide, 2 custom

 private:
  QLineEdit* title_;      // 110
  QRadioButton* sizes_[3];  // 101, 102, 103
  QButtonGroup* size_group_;
  QLineEdit* columns_;    // 104
  QLineEdit* lines_;      // 105
  QLineEdit* pages_;      // 108
  QCheckBox* form_feed_;  // 106
  QComboBox* char_set_;   // 113
  CharSetLineText title_chars_{nullptr};
};

class CReportDestDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CReportDestDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  int m_nDestination = 0;  // 0 transaction report, 1 prove report

 private:
  QRadioButton* transaction_;
  QRadioButton* prove_;
};
