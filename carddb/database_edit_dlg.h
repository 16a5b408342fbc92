// "Edit Database Record": the raw card data (the key), the PIN and three free fields of
// one card. The key may be entered in HID format through its own dialog. The texts are
// bytes in the code page of the general options; a letter the page cannot hold is
// refused, and the dialog stays open.
#pragma once

#include <optional>
#include <string>

#include <QFont>

#include "widgets/exchange_dialog.h"

class QLineEdit;
class QPushButton;

class CDatabaseEditDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 197;
  static constexpr int kHelpId = 510;

  explicit CDatabaseEditDlg(QWidget* parent = nullptr);

  std::string m_strKey;  // as typed
  int m_nPin = 0;
  std::string m_strField1;
  std::string m_strField2;
  std::string m_strField3;
  const QFont* m_pFont = nullptr;  // for the key box; none: the dialog's own

  // The record the dialog's fields make (key in upper case without leading blanks).
  std::string CardRecord() const;

  // Moves the members into the boxes, or (save) the boxes back into the members with
  // their checks; a refused box is reported and gets the focus.
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  // Refuses entries of 128 characters or more, then takes the fields in.
  void OnOK();
  // The HID dialog on the key box's text ("002070000" when it is empty).
  void OnHidFormat();

  void accept() override { OnOK(); }

  QLineEdit* KeyBox() const { return key_; }
  QLineEdit* PinBox() const { return pin_; }
  QLineEdit* FieldBox(int n) const { return fields_[n - 1]; }
  QPushButton* HidButton() const { return hid_; }

 private:
  // The box's text in the code page, or none when the page cannot hold one of its letters:
  // that is reported and the box gets the focus.
  std::optional<std::string> BoxBytes(QLineEdit* box);

  int char_set_;
  QLineEdit* key_;
  QLineEdit* pin_;
  QLineEdit* fields_[3];
  QPushButton* hid_;
};
