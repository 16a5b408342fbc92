// "Edit Report Item" and its "Advanced Item Options": one entry's place, type, data item,
// text and format, and its reference register, print condition, offset use and alternate
// format. Every check that fails shows its message and keeps the dialog open with the
// focus on the field at fault.
#pragma once

#include <string>

#include "dictionary/data_item.h"
#include "widgets/char_set_line_text.h"
#include "widgets/exchange_dialog.h"

class CReport;
class ReportItem;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr const char kItemPositionTaken[] =
    "Already an item at that line/column -  choose another line or column";
inline constexpr const char kNoDataItemText[] = "<none>";

class CReportItemAdvancedDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  explicit CReportItemAdvancedDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnChangeReference();

  // In from the item dialog and out again.
  int m_nType = 2;
  const DataItemDef* m_pDef = nullptr;
  std::string m_strFormat;
  int m_nRestriction = 0;
  int m_bOffset = 0;
  DataItemId m_nReference = 0;
  const DataItemDef* m_pRefDef = nullptr;
  int m_nCharSet = 0;  // the document's, for the format

 private:
  void ShowReferenceText();

  QComboBox* restriction_;  // 103
  QCheckBox* offset_;       // 102
  QLineEdit* reference_;    // 143
  QPushButton* change_;     // 113
  QLineEdit* format_;       // 110
  CharSetLineText format_chars_{nullptr};
};

// The checks shared by the item dialogs, free of widgets: each returns the refusal text.
// The format an entry prints checked against the data type it prints.
std::string CheckFormatString(int type, const DataItemDef* def, const std::string& format);
// The print condition and the offset use against the entry's item and its reference.
std::string CheckItemRestriction(const DataItemDef* def, int restriction, int offset, const DataItemDef* ref_def);

class CReportItemDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kReportDialogId = 174;
  explicit CReportItemDlg(QWidget* parent = nullptr, int dialog_id = kReportDialogId);

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  // Register name, sample text and, when asked, the default format from the data item.
  void UpdateItemValue(bool reset_format);
  void OnTypeChanged(int index);
  void OnChangeRegister();
  void OnAdvanced();
  int DialogId() const { return dialog_id_; }

  std::string m_strText;
  std::string m_strFormat;
  std::string m_strRegisterName;
  int m_nLine = 1;  // from 1
  int m_nColumn = 1;
  int m_nMaxColumn = 80;
  int m_nMaxLine = 60;
  int m_nType = 2;
  DataItemId m_nRegister = 0;
  const DataItemDef* m_pDef = nullptr;
  ReportItem* m_pItem = nullptr;
  CReport* m_pDoc = nullptr;
  int m_nCharSet = 0;  // the document's: its texts are bytes in that code page
  CReportItemAdvancedDlg m_advanced;

 protected:
  void ShowValues();
  // The fields from the controls without the other checks; false after a typed letter
  // that the code page cannot hold has been refused.
  bool TakeValues();
  void EnableForType();
  bool Fail(const std::string& message, QWidget* field);

  int dialog_id_;
  QLineEdit* line_;        // 102
  QLineEdit* column_;      // 103
  QComboBox* type_;        // 105
  QLineEdit* register_;    // 143
  QPushButton* change_;    // 113
  QLabel* text_label_;     // 108
  QLineEdit* text_;        // 104
  QLineEdit* format_;      // 110
  QPushButton* advanced_;  // 101
  CharSetLineText text_chars_{nullptr};
  CharSetLineText format_chars_{nullptr};
  class QGridLayout* grid_;
  bool initialised_ = false;
};
