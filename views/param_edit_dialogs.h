// The four value edit dialogs. The code list fills their fields, runs them and takes the
// answer (program_code_edit.h); the dialogs show the fields and check what comes back.
#pragma once

#include <array>
#include <optional>

#include <QDialog>
#include <QFont>

#include "views/program_code_edit.h"
#include "widgets/device_fonts.h"

class DBParam;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class CIPAddressCtrl;

class CGenParamEdit : public QDialog {
  Q_OBJECT
 public:
  // The fields start from `fields`; the name is always the item's long name.
  CGenParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields, int dialog_id = 147);

  // Fields to controls (save false), or controls to fields with the checks (save true).
  // A failed check shows its message, puts the focus on the field and returns false.
  virtual bool DoDataExchange(bool save);
  // Fills the controls; exec() runs it first.
  virtual void OnInitDialog();

  int exec() override;
  void accept() override;

  int DialogId() const { return dialog_id_; }
  // The field that has the focus when the dialog opens, its whole text selected, so that
  // typing replaces the value.
  virtual QWidget* FirstField() const;

  ParamEditFields m_Fields;
  std::optional<QFont> m_DeviceFont;  // for the current and new value of text codes

 protected:
  void HideValueRows();
  void FocusFirstField();
  // A value as the current and new value fields show it, and the bytes of what was typed
  // (nothing when the code page refuses a character; the message is shown then).
  QString ValueShown(const std::string& bytes) const;
  std::optional<std::string> TypedValue() const;

  const DBParam& item_;
  int dialog_id_;
  QGridLayout* grid_;
  QLabel* name_;
  QLabel* current_label_;
  QLabel* current_;  // 1016
  QLabel* new_label_;
  QLineEdit* new_;  // 1012
  QLabel* range_label_;
  QLabel* prompt_;  // 1015
  QComboBox* security_;  // 1011
  QLabel* help_;    // 1013
  int value_row_;   // grid row where a subclass puts its own controls
  std::optional<int> text_char_set_;  // a text code's code page, chosen in the options
  QString shown_new_;                 // the new value as the dialog showed it
};

class CListParamEdit : public CGenParamEdit {
  Q_OBJECT
 public:
  CListParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields);
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  QWidget* FirstField() const override;

 private:
  QComboBox* options_;  // 1022
};

class CAlarmParamEdit : public CGenParamEdit {
  Q_OBJECT
 public:
  CAlarmParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields);
  bool DoDataExchange(bool save) override;
  QWidget* FirstField() const override;

 private:
  std::array<QCheckBox*, 3> boxes_;  // 1023, 1024, 1025
};

class CIPParamEdit : public CGenParamEdit {
  Q_OBJECT
 public:
  CIPParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields);
  bool DoDataExchange(bool save) override;
  void accept() override;  // the new value becomes "%lu" of the address
  QWidget* FirstField() const override;

  uint32_t m_dwAddress = 0;

 private:
  CIPAddressCtrl* address_;  // 1027
};

// Builds the dialog that suits the fields' kind.
CGenParamEdit* MakeParamEditDialog(QWidget* parent, const DBParam& item, const ParamEditFields& fields);

// The controller's font for the value of a text code in the general dialog, by the
// "TextCharSet" setting; none for other codes.
std::optional<QFont> ParamEditDeviceFont(const ParamEditFields& fields);

// The dialogs as the edit flow runs them: modal, owned by `parent`.
class ParamEditDialogRunner : public ParamEditDialogs {
 public:
  explicit ParamEditDialogRunner(QWidget* parent) : parent_(parent) {}
  bool Run(const DBParam& item, ParamEditFields& fields) override;

 private:
  QWidget* parent_;
};
