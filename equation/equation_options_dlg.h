// The equation set's options: its name and whether the controller starts with every line
// disabled when it loads the set. The name is single bytes in the code page the general
// options choose, at most as many as the file keeps.
#pragma once

#include <string>

#include "widgets/char_set_line_text.h"
#include "widgets/exchange_dialog.h"

class QCheckBox;
class QLineEdit;

class CEquationOptionsDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 183;
  static constexpr int kHelpId = 420;

  explicit CEquationOptionsDlg(QWidget* parent = nullptr);

  std::string m_strName;
  int m_bDisableAll = 0;

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  QLineEdit* NameBox() const { return name_; }
  QCheckBox* DisableAllBox() const { return disable_all_; }

 private:
  QLineEdit* name_;
  CharSetLineText name_chars_{nullptr};
  int char_set_;
  QCheckBox* disable_all_;
};
