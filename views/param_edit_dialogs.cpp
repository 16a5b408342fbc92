/*
 * Builds and runs the modal value edit dialogs for one DBParam. CGenParamEdit lays out a grid with
 * the name, current and new value, range, security level and help. Each subclass hides the value
 * rows, puts its own controls in value_row_ and overrides DoDataExchange and FirstField. exec()
 * runs OnInitDialog, which fills the controls from m_Fields, and accept() closes only when saving
 * the controls back passes its checks. ParamEditDialogRunner builds the fitting dialog, runs it
 * and copies m_Fields out on Accepted.
 */
#include "views/param_edit_dialogs.h"

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "foundation/app_options.h"
#include "widgets/context_help.h"
#include "widgets/device_fonts.h"
#include "widgets/ip_address_ctrl.h"
#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "dictionary/db_param.h"
#include "views/text_code_chars.h"
#include "views/value_edit_checks.h"
#include "widgets/char_set_text.h"

namespace {

// Latin-1 maps each byte to one character and back, so stored bytes are shown without decoding.
QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

QString Id(int id) { return QString::number(id); }

}  // namespace

CGenParamEdit::CGenParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields, int dialog_id)
    : QDialog(parent), m_Fields(fields), item_(item), dialog_id_(dialog_id) {
  // Replaces whatever name the caller passed in fields.
  m_Fields.name = item.m_pDef->long_name;
  setWindowTitle(QString::fromLatin1(kParamEditCaption));
  setObjectName(Id(dialog_id));

  auto* outer = new QVBoxLayout(this);
  grid_ = new QGridLayout;
  outer->addLayout(grid_);
  int row = 0;
  name_ = new QLabel(this);
  name_->setObjectName(Id(1010));
  grid_->addWidget(name_, row++, 0, 1, 2);
  current_label_ = new QLabel(QStringLiteral("Current Value:"), this);
  current_ = new QLabel(this);
  current_->setObjectName(Id(1016));
  grid_->addWidget(current_label_, row, 0);
  grid_->addWidget(current_, row++, 1);
  new_label_ = new QLabel(QStringLiteral("Enter New Value:"), this);
  new_ = new QLineEdit(this);
  new_->setObjectName(Id(1012));
  grid_->addWidget(new_label_, row, 0);
  grid_->addWidget(new_, row++, 1);
  // Leaves an empty row between the new value and the range, where subclasses put their own
  // controls.
  value_row_ = row++;
  range_label_ = new QLabel(QStringLiteral("Valid Range:"), this);
  prompt_ = new QLabel(this);
  prompt_->setObjectName(Id(1015));
  grid_->addWidget(range_label_, row, 0);
  grid_->addWidget(prompt_, row++, 1);
  grid_->addWidget(new QLabel(QStringLiteral("Select Security Level"), this), row, 0);
  security_ = new QComboBox(this);
  security_->setObjectName(Id(1011));
  grid_->addWidget(security_, row++, 1);
  help_ = new QLabel(this);
  help_->setObjectName(Id(1013));
  help_->setWordWrap(true);
  grid_->addWidget(help_, row++, 0, 1, 2);

  QDialogButtonBox* buttons = OkCancelButtons(this);
  // Shows help for the focused widget, or for the dialog when nothing has the focus.
  AddHelpButton(buttons, Id(1017), [this] {
    const QWidget* focus = focusWidget();
    ShowContextHelp(FindContextHelpId(focus ? focus : this));
  });
  outer->addWidget(buttons);
}

void CGenParamEdit::HideValueRows() {
  for (QWidget* w : {static_cast<QWidget*>(current_label_), static_cast<QWidget*>(current_),
                     static_cast<QWidget*>(new_label_), static_cast<QWidget*>(new_)})
    w->hide();
}

bool CGenParamEdit::DoDataExchange(bool save) {
  if (!save) {
    name_->setText(Text(m_Fields.name));
    current_->setText(ValueShown(m_Fields.current_value));
    new_->setText(ValueShown(m_Fields.new_value));
    // Kept so that TypedValue can tell whether the user changed the text.
    shown_new_ = new_->text();
    prompt_->setText(Text(m_Fields.prompt));
    // An out-of-range security index becomes -1, no selection, instead of selecting a wrong row.
    security_->setCurrentIndex(m_Fields.security_index < security_->count() ? m_Fields.security_index : -1);
    help_->setText(Text(m_Fields.help));
    return true;
  }
  // Null means the code page refused a character; TypedValue has already shown the message.
  std::optional<std::string> typed = TypedValue();
  if (!typed) {
    new_->setFocus();
    return false;
  }
  std::string value = std::move(*typed);
  if (std::optional<std::string> refusal = CheckNewValue(*item_.m_pDef, value)) {
    ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
    new_->setFocus();
    new_->selectAll();
    return false;
  }
  // m_Fields is written only after both checks pass.
  m_Fields.new_value = value;
  m_Fields.security_index = security_->currentIndex();
  return true;
}

QString CGenParamEdit::ValueShown(const std::string& bytes) const {
  return text_char_set_ ? CharSetToUnicode(*text_char_set_, bytes) : Text(bytes);
}

std::optional<std::string> CGenParamEdit::TypedValue() const {
  const QString typed = new_->text();
  if (!text_char_set_) return Bytes(typed);
  // Left as shown, the value keeps its bytes, even those the page shows as something else.
  if (typed == shown_new_) return m_Fields.new_value;
  QString refused;
  std::optional<std::string> bytes = UnicodeToCharSet(*text_char_set_, typed, &refused);
  if (!bytes) ShowMessage(TextCodeRefusal(*text_char_set_, refused), MsgButtons::Ok, MsgIcon::Warning);
  return bytes;
}

void CGenParamEdit::OnInitDialog() {
  // The new value starts as the current value, so pressing OK without editing saves the current
  // value back.
  m_Fields.new_value = m_Fields.current_value;
  text_char_set_.reset();
  // Only device-font items get a code page; other values are shown and read as Latin-1 bytes.
  if (m_Fields.device_font) text_char_set_ = TextCodeCharSet();
  security_->clear();
  if (m_Fields.has_security_level) {
    for (const char* row : kSecurityLevelRows) security_->addItem(QString::fromLatin1(row));
    security_->setEnabled(true);
  } else {
    security_->setEnabled(false);
  }
  if (m_DeviceFont) {
    current_->setFont(*m_DeviceFont);
    new_->setFont(*m_DeviceFont);
  }
  DoDataExchange(false);
  SetContextHelpId(this, m_Fields.help_id);
  FocusFirstField();
}

QWidget* CGenParamEdit::FirstField() const { return new_; }

void CGenParamEdit::FocusFirstField() {
  QWidget* field = FirstField();
  field->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

int CGenParamEdit::exec() {
  OnInitDialog();
  // OnInitDialog runs on every exec, so the controls are refilled from m_Fields each time.
  return QDialog::exec();
}

void CGenParamEdit::accept() {
  // On a failed check the dialog stays open with the focus on the field.
  if (DoDataExchange(true)) QDialog::accept();
}

CListParamEdit::CListParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields)
    : CGenParamEdit(parent, item, fields, 148) {
  HideValueRows();
  options_ = new QComboBox(this);
  options_->setObjectName(Id(1022));
  grid_->addWidget(options_, value_row_, 0, 1, 2);
}

void CListParamEdit::OnInitDialog() {
  CGenParamEdit::OnInitDialog();
  options_->clear();
  for (const std::string& row : OptionRows(*item_.m_pDef)) options_->addItem(Text(row));
  // The base call already ran this exchange while the list was empty, so the index fell to -1;
  // running it again selects the stored option now that the rows exist.
  DoDataExchange(false);
  FocusFirstField();
}

QWidget* CListParamEdit::FirstField() const { return options_; }

bool CListParamEdit::DoDataExchange(bool save) {
  if (!save) {
    CGenParamEdit::DoDataExchange(false);
    const int index = m_Fields.option_index;
    options_->setCurrentIndex(index >= 0 && index < options_->count() ? index : -1);
    return true;
  }
  const int index = options_->currentIndex();
  const DataItemDef& def = *item_.m_pDef;
  // The selected row index is checked as a number against the item's minimum and maximum; with
  // nothing selected, -1 is checked.
  if (auto refusal = CheckNumberRange(std::to_string(index), def.minimum, def.maximum)) {
    ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
    options_->setFocus();
    return false;
  }
  m_Fields.option_index = index;
  m_Fields.security_index = security_->currentIndex();
  return true;
}

CAlarmParamEdit::CAlarmParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields)
    : CGenParamEdit(parent, item, fields, 149) {
  HideValueRows();
  static const char* const kTexts[3] = {"Allow clearing without passcode entry", "Energize Alarm Relay 1",
                                        "Energize  Alarm Relay 2"};
  auto* column = new QVBoxLayout;
  // The three boxes map one to one onto alarm_bits[0] to [2] and get ids 1023 to 1025.
  for (int i = 0; i < 3; ++i) {
    boxes_[i] = new QCheckBox(QString::fromLatin1(kTexts[i]), this);
    boxes_[i]->setObjectName(Id(1023 + i));
    column->addWidget(boxes_[i]);
  }
  grid_->addLayout(column, value_row_, 0, 1, 2);
}

QWidget* CAlarmParamEdit::FirstField() const { return boxes_[0]; }

bool CAlarmParamEdit::DoDataExchange(bool save) {
  if (!save) {
    CGenParamEdit::DoDataExchange(false);
    for (int i = 0; i < 3; ++i) boxes_[i]->setChecked(m_Fields.alarm_bits[i]);
    return true;
  }
  // Nothing is refused here; the bits are taken as checked.
  for (int i = 0; i < 3; ++i) m_Fields.alarm_bits[i] = boxes_[i]->isChecked();
  m_Fields.security_index = security_->currentIndex();
  return true;
}

CIPParamEdit::CIPParamEdit(QWidget* parent, const DBParam& item, const ParamEditFields& fields)
    : CGenParamEdit(parent, item, fields, 2008) {
  HideValueRows();
  range_label_->hide();
  prompt_->hide();
  address_ = new CIPAddressCtrl(this);
  address_->setObjectName(Id(1027));
  grid_->addWidget(address_, value_row_, 0, 1, 2);
}

bool CIPParamEdit::DoDataExchange(bool save) {
  // Parsed from the current value on every exchange; on save the control's address replaces it
  // below.
  m_dwAddress = IpAddressFromValueText(m_Fields.current_value);
  if (!save) {
    CGenParamEdit::DoDataExchange(false);
    address_->SetAddress(m_dwAddress);
    return true;
  }
  m_dwAddress = address_->GetAddress();
  m_Fields.security_index = security_->currentIndex();
  return true;
}

QWidget* CIPParamEdit::FirstField() const { return address_->Octet(0); }

void CIPParamEdit::accept() {
  if (!DoDataExchange(true)) return;
  // new_value is built only here, from the saved address; DoDataExchange never writes it.
  m_Fields.new_value = IpValueText(m_dwAddress);
  QDialog::accept();
}

CGenParamEdit* MakeParamEditDialog(QWidget* parent, const DBParam& item, const ParamEditFields& fields) {
  // General, and any kind not listed, falls through to the base dialog with id 147.
  switch (fields.kind) {
    case ParamDialogKind::Alarm:
      return new CAlarmParamEdit(parent, item, fields);
    case ParamDialogKind::List:
      return new CListParamEdit(parent, item, fields);
    case ParamDialogKind::IP:
      return new CIPParamEdit(parent, item, fields);
    case ParamDialogKind::General:
      break;
  }
  return new CGenParamEdit(parent, item, fields);
}

std::optional<QFont> ParamEditDeviceFont(const ParamEditFields& fields) {
  if (!fields.device_font) return std::nullopt;
  // The face is chosen for the code page that TextCodeCharSet returns.
  return DeviceFont(QString::fromLatin1(DeviceFontFace(TextCodeCharSet())));
}

bool ParamEditDialogRunner::Run(const DBParam& item, ParamEditFields& fields) {
  // The dialog is owned here and deleted on return; fields is replaced only when the user accepts.
  std::unique_ptr<CGenParamEdit> dialog(MakeParamEditDialog(parent_, item, fields));
  // Set before exec so that OnInitDialog can apply it to the current and new value fields.
  dialog->m_DeviceFont = ParamEditDeviceFont(fields);
  if (dialog->exec() != QDialog::Accepted) return false;
  fields = dialog->m_Fields;
  return true;
}
