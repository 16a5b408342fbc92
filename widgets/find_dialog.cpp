/*
 * Builds the search dialog's boxes and buttons and copies their state into the public fields
 * whenever Find or Find Next is pressed. Each step posts a FindDialogEvent to the owner.
 * DispatchFindDialogEvent unpacks that event for the owner's handler, which then asks the dialog
 * through Matches, MatchesUnicode or IsText.
 */
#include "widgets/find_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/search_box.h"

namespace {
// Upper case of single-byte Latin-1 text.
std::string Upper(std::string s) {
  for (char& c : s) {
    auto b = static_cast<unsigned char>(c);
    // Letters a–z and Latin-1 0xE0–0xFE move down by 0x20, so "é" (0xE9) becomes "É" (0xC9); 0xF7,
    // the division sign, and 0xFF, whose capital is not in Latin-1, stay.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) c = static_cast<char>(b - 0x20);
  }
  return s;
}

QWidget* OwnerWindow(QObject* owner) {
  // A non-widget owner still gets the events but leaves the dialog without a parent window.
  return owner && owner->isWidgetType() ? static_cast<QWidget*>(owner) : nullptr;
}
}  // namespace

CFindDialog::CFindDialog(QObject* owner) : QDialog(OwnerWindow(owner)), m_pOwner(owner) {
  // The event is queued, so the owner handles code 1 after the constructor has returned; m_pOwner
  // is already set by the initializer list.
  Post(kCreated);
  setWindowTitle(QStringLiteral("Search for Text"));
  setModal(false);

  auto* label = new QLabel(QStringLiteral("Text to Find:"), this);
  search_box_ = new CSearchBox(this);
  search_box_->setObjectName(QStringLiteral("combo101"));
  label->setBuddy(search_box_);
  ignore_case_ = new QCheckBox(QStringLiteral("&Ignore Case"), this);
  from_cursor_ = new QCheckBox(QStringLiteral("&Find From Cursor"), this);
  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  forward_ = new QRadioButton(QStringLiteral("Forward"), direction);
  backward_ = new QRadioButton(QStringLiteral("Backward"), direction);
  forward_->setChecked(true);
  auto* dl = new QHBoxLayout(direction);
  dl->addWidget(forward_);
  dl->addWidget(backward_);
  find_ = new QPushButton(QStringLiteral("&Find"), this);
  find_->setDefault(true);
  find_next_ = new QPushButton(QStringLiteral("Find &Next"), this);
  // Find Next stays off until a Find has taken the values, and editing the text turns it off
  // again.
  find_next_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  connect(find_, &QPushButton::clicked, this, &CFindDialog::OnFind);
  connect(find_next_, &QPushButton::clicked, this, &CFindDialog::OnFindNext);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(search_box_->lineEdit(), &QLineEdit::textEdited, this, &CFindDialog::OnEditChangeText);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(search_box_, 0, 1, 1, 2);
  grid->addWidget(find_, 0, 3);
  grid->addWidget(ignore_case_, 1, 0, 1, 2);
  grid->addWidget(find_next_, 1, 3);
  grid->addWidget(from_cursor_, 2, 0, 1, 2);
  grid->addWidget(direction, 1, 2, 2, 1);
  grid->addWidget(close, 2, 3);
}

void CFindDialog::Post(int code) {
  m_nLastCode = code;
  if (m_pOwner) QCoreApplication::postEvent(m_pOwner, new FindDialogEvent(code, this));
}

void CFindDialog::TakeValues() {
  // Composed as the edit fields compose what is typed, so that a letter typed as a base and
  // a combining mark finds the one letter a text holds.
  m_strFindText = search_box_->currentText().normalized(QString::NormalizationForm_C);
  // Matches uses this Latin-1 byte copy; MatchesUnicode and IsText use the composed QString.
  m_strText = m_strFindText.toLatin1().toStdString();
  m_strUpperText = Upper(m_strText);
  m_bFromCursor = from_cursor_->isChecked();
  m_bIgnoreCase = ignore_case_->isChecked();
  m_nDirection = backward_->isChecked() ? 1 : 0;
}

void CFindDialog::OnFind() {
  TakeValues();
  // Code 4 when Find From Cursor is checked, otherwise code 2.
  Post(m_bFromCursor ? kFindFromCursor : kFindFromStart);
  find_next_->setEnabled(true);
}

void CFindDialog::OnFindNext() {
  TakeValues();
  Post(kFindNext);
}

void CFindDialog::OnEditChangeText() {
  find_->setEnabled(!search_box_->currentText().isEmpty());
  find_next_->setEnabled(false);
}

bool CFindDialog::Matches(const std::string& text) const {
  // An empty text to find matches every text, since std::string::find of "" returns 0.
  if (!m_bIgnoreCase) return text.find(m_strText) != std::string::npos;
  return Upper(text).find(m_strUpperText) != std::string::npos;
}

bool CFindDialog::MatchesUnicode(const QString& text) const {
  return text.contains(m_strFindText, m_bIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool CFindDialog::IsText(const QString& text) const {
  return m_strFindText.compare(text, m_bIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

void ShowFindDialog(QPointer<CFindDialog>& dialog, QObject* owner, const std::function<void(CFindDialog&)>& setup) {
  // The QPointer turns null when the dialog is deleted, so a later call makes a new dialog and
  // runs setup on it again.
  if (dialog == nullptr) {
    dialog = new CFindDialog(owner);
    if (setup) setup(*dialog);
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

bool DispatchFindDialogEvent(QEvent* event, const std::function<void(int code, CFindDialog* dialog)>& handle) {
  if (event->type() != kFindDialogEvent) return false;
  auto* find = static_cast<FindDialogEvent*>(event);
  // The type check above makes the cast valid; the dialog passed is null if it was destroyed after
  // posting.
  handle(find->code, find->dialog.data());
  return true;
}
