// "Edit Text": one translation beside its default text, both in the controller's font
// of the translation's character set. Enter is OK, as in a dialog's plain multi-line
// edit; Ctrl+Enter starts a new line.
#pragma once

#include <string>

#include <QFont>
#include <QString>

#include "widgets/exchange_dialog.h"

class QPlainTextEdit;

class CTextEditDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 210;

  explicit CTextEditDlg(QWidget* parent = nullptr);

  std::string m_strOriginal;  // edit 101, read-only
  std::string m_strNewText;   // edit 104
  QFont m_hFont;              // set by the caller
  int m_nCharSet = 0;         // the code page the texts are written in

  void accept() override;

  QPlainTextEdit* OriginalEdit() const { return original_; }
  QPlainTextEdit* NewTextEdit() const { return new_text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fonts and texts into the controls.
  void OnInitDialog() override;

  QPlainTextEdit* original_;
  QPlainTextEdit* new_text_;
  QString shown_new_text_;
};
