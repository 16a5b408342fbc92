/*
 * Dialog that edits one card record as a key, a PIN and three fields. DoDataExchange moves texts
 * between the boxes and the members m_strKey, m_nPin and m_strField1 to m_strField3 in the code
 * page read when the dialog is built. OnInitDialog fills the boxes; OnOK encodes every box, checks
 * the total length and then lets DoDataExchange validate and store. CardRecord makes the record
 * from the stored members, and OnHidFormat edits the key through the HID format dialog.
 */
#include "carddb/database_edit_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "carddb/card_entry.h"
#include "carddb/card_record.h"
#include "carddb/hid_card_data.h"
#include "carddb/hid_format_dlg.h"
#include "foundation/message_service.h"
#include "views/dialog_checks.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"

namespace {

// Gives a refused box the focus, its text selected to be typed over.
void FocusRefused(QLineEdit* box) {
  box->setFocus();
  box->selectAll();
}

// Reports a refused box and gives it the focus.
bool Refuse(QLineEdit* box, const std::string& message) {
  ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
  FocusRefused(box);
  return false;
}

}  // namespace

// char_set_ is read once here, so every conversion in this dialog uses the same code page even if
// the setting changes while it is open.
CDatabaseEditDlg::CDatabaseEditDlg(QWidget* parent) : CExchangeDialog(parent), char_set_(TextCodeCharSet()) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QStringLiteral("Edit Database Record"));

  key_ = new QLineEdit(this);
  // Each box's object name is a number: the key 101, the fields 102 to 104, the PIN 105 and the
  // HID button 108.
  key_->setObjectName(QStringLiteral("101"));
  auto* key_label = new QLabel(QStringLiteral("Raw Card Data:"), this);
  key_label->setBuddy(key_);
  hid_ = new QPushButton(QStringLiteral("< Enter in HID Format..."), this);
  hid_->setObjectName(QStringLiteral("108"));
  // With autoDefault off, the button does not become the dialog's default when focused, so Enter
  // there does not open the HID dialog.
  hid_->setAutoDefault(false);
  pin_ = new QLineEdit(this);
  pin_->setObjectName(QStringLiteral("105"));
  // The validator lets only digits in; the range 0 to kMaxCardPin is checked when OK is pressed.
  pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pin_));
  auto* pin_label = new QLabel(QStringLiteral("PIN #:"), this);
  pin_label->setBuddy(pin_);

  auto* group = new QGroupBox(QStringLiteral("Additional data fields associated with this card"), this);
  auto* group_grid = new QGridLayout(group);
  for (int i = 0; i < 3; ++i) {
    fields_[i] = new QLineEdit(group);
    fields_[i]->setObjectName(QString::number(102 + i));
    auto* label = new QLabel(QStringLiteral("Field %1:").arg(i + 1), group);
    label->setBuddy(fields_[i]);
    group_grid->addWidget(label, i, 0);
    group_grid->addWidget(fields_[i], i, 1);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(key_label, 0, 0);
  grid->addWidget(key_, 0, 1);
  grid->addWidget(hid_, 0, 2);
  grid->addWidget(pin_label, 1, 0);
  grid->addWidget(pin_, 1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDatabaseEditDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDatabaseEditDlg::reject);
  connect(hid_, &QPushButton::clicked, this, &CDatabaseEditDlg::OnHidFormat);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // Tab goes from the key to its HID button, the PIN, then the fields.
  setTabOrder(key_, hid_);
  setTabOrder(hid_, pin_);
  setTabOrder(pin_, fields_[0]);
  setTabOrder(fields_[0], fields_[1]);
  setTabOrder(fields_[1], fields_[2]);
}

std::string CDatabaseEditDlg::CardRecord() const {
  return MakeCardRecord(m_strKey, m_strField1, m_strField2, m_strField3, static_cast<unsigned>(m_nPin));
}

std::optional<std::string> CDatabaseEditDlg::BoxBytes(QLineEdit* box) {
  std::optional<std::string> bytes = EncodeOrRefuse(char_set_, box->text());
  // A text the code page cannot hold gives no bytes, and the box takes the focus so it can be
  // corrected.
  if (!bytes) FocusRefused(box);
  return bytes;
}

bool CDatabaseEditDlg::DoDataExchange(bool save) {
  std::string* fields[] = {&m_strField1, &m_strField2, &m_strField3};
  if (!save) {
    CharSetConverter shown(char_set_);
    key_->setText(shown.ToUnicode(m_strKey));
    pin_->setText(QString::number(m_nPin));
    for (int i = 0; i < 3; ++i) fields_[i]->setText(shown.ToUnicode(*fields[i]));
    return true;
  }
  // Each check works on locals, and the members are written only after all of them pass, so a
  // refusal leaves the stored record as it was.
  const std::optional<std::string> key = BoxBytes(key_);
  if (!key) return false;
  if (auto refusal = ValidateHexKey(*key)) return Refuse(key_, *refusal);
  const std::optional<std::string> pin_text = BoxBytes(pin_);
  if (!pin_text) return false;
  int pin = 0;
  if (auto refusal = CheckIntegerField(*pin_text, 0, kMaxCardPin, &pin)) return Refuse(pin_, *refusal);
  std::string texts[3];
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> field = BoxBytes(fields_[i]);
    if (!field) return false;
    if (auto refusal = CheckCardField(*field)) return Refuse(fields_[i], *refusal);
    texts[i] = std::move(*field);
  }
  m_strKey = *key;
  m_nPin = pin;
  for (int i = 0; i < 3; ++i) *fields[i] = std::move(texts[i]);
  return true;
}

void CDatabaseEditDlg::OnInitDialog() {
  if (m_pFont) key_->setFont(*m_pFont);
  DoDataExchange(false);
  SetContextHelpId(this, kHelpId);
  key_->setFocus();
  key_->selectAll();
}

void CDatabaseEditDlg::OnOK() {
  // The record is counted in the bytes it will take; a letter the code page cannot hold
  // is refused first.
  std::optional<std::string> texts[5];
  QLineEdit* const boxes[5] = {key_, pin_, fields_[0], fields_[1], fields_[2]};
  for (int i = 0; i < 5; ++i)
    if (!(texts[i] = BoxBytes(boxes[i]))) return;
  const CardEntry entry{*texts[0], *texts[1], *texts[2], *texts[3], *texts[4]};
  // The length is checked before the checks of each box, and its refusal moves no focus because no
  // single box is at fault.
  if (auto refusal = CheckCardEntryLength(entry)) {
    ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  if (DoDataExchange(true)) QDialog::accept();
}

void CDatabaseEditDlg::OnHidFormat() {
  const std::optional<std::string> key = BoxBytes(key_);
  if (!key) return;
  CHIDFormatDlg hid(this);
  hid.m_strCardData = *key;
  // An empty key gives the HID dialog its default card data to start from.
  if (hid.m_strCardData.empty()) hid.m_strCardData = kDefaultHidCardData;
  if (hid.exec() != QDialog::Accepted) return;
  // The HID dialog answers code page bytes, which are turned back into Unicode for the box.
  key_->setText(CharSetToUnicode(char_set_, hid.FormatHidCardData()));
}
