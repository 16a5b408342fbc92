/*
 * Edits one equation line. A combo picks the target type, a box its number, a check box disables
 * the line, and an expression edit with a keypad and a register picker builds the text.
 * OnInitDialog binds the dialog to m_pLine, or to a fresh own_line_ when none was given, checks
 * that line as stored and fills the widgets through DoDataExchange(false). Choosing a type or
 * leaving the number or expression parses the text into *m_pLine again and shows the check's
 * result. DoDataExchange(true) writes every widget back and fails on text that the character set,
 * the length limit or the check refuses. m_strExpression and m_strResult hold bytes in char_set_
 * and are converted only at the widgets.
 */
#include "equation/equation_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dictionary/c_locale.h"
#include "foundation/message_service.h"
#include "equation/equation_check.h"
#include "equation/equation_result_label.h"
#include "equation/equation_text.h"
#include "views/data_item_picker.h"
#include "views/data_item_tree.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/find_dialog.h"

namespace {

// One keypad button: its id becomes the button's object name, and its text is what a click
// inserts.
struct Key {
  int id;
  const char* text;
};
// The keypad as it stands: digits, then operators with their leading blank.
constexpr Key kKeypad[4][8] = {
    {{109, "7"}, {110, "8"}, {111, "9"}, {119, " NOT"}, {125, " <"}, {128, " <="}, {131, " AND"}, {135, " ABS"}},
    {{112, "4"}, {113, "5"}, {114, "6"}, {121, " +"}, {126, " >"}, {129, " >="}, {132, " OR"}, {136, " POW"}},
    {{115, "1"}, {116, "2"}, {117, "3"}, {122, " -"}, {127, " ="}, {130, " !="}, {133, " XOR"}, {137, " IF"}},
    {{118, "0"}, {120, "."}, {123, " *"}, {124, " /"}, {138, "ENDIF"}, {0, nullptr}, {0, nullptr}, {0, nullptr}},
};

}  // namespace

// Widgets are named by numeric ids, and KeypadButton looks buttons up by those names.
CEquationDlg::CEquationDlg(QWidget* parent) : CExchangeDialog(parent), char_set_(TextCodeCharSet()) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QStringLiteral("Edit Equation Line"));

  auto* target_label = new QLabel(QStringLiteral("With the result of this line, set the following:"), this);
  m_cbTarget = new QComboBox(this);
  m_cbTarget->setObjectName(QStringLiteral("101"));
  target_label->setBuddy(m_cbTarget);
  number_ = new QLineEdit(this);
  number_->setObjectName(QStringLiteral("102"));
  // The validator keeps the box to the range of int16_t, the type of m_nNumber.
  number_->setValidator(new QIntValidator(-32768, 32767, number_));
  number_->setMaximumWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  disable_ = new QCheckBox(QStringLiteral("Disable"), this);
  disable_->setObjectName(QStringLiteral("104"));
  auto* expression_label = new QLabel(QStringLiteral("Use this expression to calculate the result:"), this);
  expression_ = new QLineEdit(this);
  expression_->setObjectName(QStringLiteral("103"));
  // ShowExpression raises this limit when a stored text is longer.
  expression_->setMaxLength(kMaxExpression);
  expression_label->setBuddy(expression_);
  // Converts between the edit's Unicode text and bytes in char_set_.
  expression_chars_ = CharSetLineText(expression_);
  result_ = new EquationResultLabel(this);
  result_->setObjectName(QStringLiteral("105"));
  result_->setFrameShape(QFrame::StyledPanel);

  auto* keypad = new QGridLayout;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      const Key& k = kKeypad[r][c];
      if (k.text == nullptr) continue;
      // The label is trimmed, but the inserted text keeps its leading blank, so " AND" stays apart
      // from the operand before it.
      auto* b = new QPushButton(QString::fromLatin1(k.text).trimmed(), this);
      b->setObjectName(QString::number(k.id));
      b->setProperty("keypadText", QString::fromLatin1(k.text));
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::NoFocus);  // the caret stays in the expression
      connect(b, &QPushButton::clicked, this, [this, b] { OnKeypad(b->property("keypadText").toString()); });
      // The ENDIF button exists but is disabled and hidden, so KeypadButton(138) still finds it.
      if (k.id == 138) {
        b->setEnabled(false);
        b->hide();
      }
      keypad->addWidget(b, r, c);
    }
  }
  register_ = new QPushButton(QStringLiteral("@&Register..."), this);
  register_->setObjectName(QStringLiteral("143"));
  register_->setAutoDefault(false);
  connect(register_, &QPushButton::clicked, this, &CEquationDlg::OnRegister);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
  buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("140"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CEquationDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CEquationDlg::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowContextHelp(kHelpId); });
  // QComboBox::activated fires only on a user's choice, so setting the index in DoDataExchange
  // does not reset the number.
  connect(m_cbTarget, &QComboBox::activated, this, &CEquationDlg::OnSelEndOkTargetType);
  // Focus leaving either edit re-checks the line through eventFilter.
  number_->installEventFilter(this);
  expression_->installEventFilter(this);

  auto* target_row = new QHBoxLayout;
  target_row->addWidget(m_cbTarget, 1);
  target_row->addWidget(number_);
  target_row->addWidget(disable_);
  auto* keypad_row = new QHBoxLayout;
  keypad_row->addLayout(keypad);
  keypad_row->addWidget(register_, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(target_label);
  layout->addLayout(target_row);
  layout->addWidget(expression_label);
  layout->addWidget(expression_);
  layout->addWidget(result_);
  layout->addLayout(keypad_row);
  layout->addWidget(buttons);
  setTabOrder(m_cbTarget, number_);
  setTabOrder(number_, disable_);
  setTabOrder(disable_, expression_);
}

// Buttons carry their numeric id as object name; returns null for an id with no button.
QPushButton* CEquationDlg::KeypadButton(int id) const { return findChild<QPushButton*>(QString::number(id)); }

int CEquationDlg::NumberFromBox() const {
  // Empty or non-numeric text, such as "-" while typing, reads as 0. Anything outside int16_t is
  // pinned to its limits, so the later narrowing cast never wraps.
  const long v = std::strtol(number_->text().toLatin1().constData(), nullptr, 10);
  return static_cast<int>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Copies the edit's text as bytes into m_strExpression. With `tell` false only the result label
// shows a refusal, as on focus-out and keypad clicks. On false, m_strExpression keeps its previous
// text.
bool CEquationDlg::TakeExpression(bool tell) {
  QString refused;
  std::optional<std::string> bytes = expression_chars_.Peek(char_set_, &refused);
  if (!bytes) {
    ShowRefusal(refused);
    // OK also says it in a box, and puts the focus back on the expression to mend it.
    if (tell) expression_chars_.Refuse(char_set_, refused);
    return false;
  }
  // A text left as it was shown keeps its bytes, however long its file had it; one that was
  // edited must fit the line.
  if (bytes->size() > kMaxExpression && !expression_chars_.AsShown()) {
    const std::string message = ExpressionTooLongMessage(bytes->size(), m_pLine->IsComment());
    result_->setText(QString::fromStdString(message));
    if (tell) {
      ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
      expression_->setFocus();
    }
    return false;
  }
  m_strExpression = std::move(*bytes);
  return true;
}

void CEquationDlg::ShowExpression() {
  // The edit takes no more than a line holds, but shows a longer stored text whole.
  constexpr std::size_t kLongestEdit = 32767;
  // A stored text no longer than kMaxExpression leaves the limit at kMaxExpression, while a longer
  // one raises it to its own length, up to 32767, so that it is shown whole.
  expression_->setMaxLength(static_cast<int>(std::clamp<std::size_t>(m_strExpression.size(), kMaxExpression, kLongestEdit)));
  expression_chars_.Show(char_set_, m_strExpression);
}

// The message names a comment or an expression according to the line's type.
std::string ExpressionTooLongMessage(std::size_t length, bool comment) {
  return FormatC("The %s is %zu characters long; a line holds at most %d. Nothing was changed.",
                 comment ? "comment" : "expression", length, CEquationDlg::kMaxExpression);
}

void CEquationDlg::ShowResult() {
  // m_strResult is in char_set_ bytes and is converted for display.
  result_->setText(CharSetToUnicode(char_set_, m_strResult));
  // The dialog keeps its width; it grows downwards when the wrapped text needs more room.
  if (isVisible() && layout() != nullptr) {
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) resize(width(), needed);
  }
}

void CEquationDlg::ShowRefusal(const QString& refused) {
  result_->setText(QString::fromStdString(CharSetRefusalMessage(char_set_, refused)));
}

// m_pLine and m_find are expected to be set before this runs. Without a given line the dialog
// edits own_line_, which starts at number 1.
void CEquationDlg::OnInitDialog() {
  m_cbTarget->clear();
  // Items are added in type order, so a combo index is a line type and DoDataExchange relies on
  // that.
  for (const char* description : RegisterTypeDescriptions) m_cbTarget->addItem(QString::fromLatin1(description));
  given_line_ = m_pLine != nullptr;
  if (!given_line_) {
    own_line_ = CEquation();
    own_line_.m_nNumber = 1;
    m_pLine = &own_line_;
  }
  m_strExpression = m_pLine->GetExpressionText();
  m_strResult = m_pLine->m_strText;
  // A line as it is stored may hold more than its text shows: the check says so.
  const EquationCheck check = CheckStoredEquationLine(*m_pLine, m_find);
  m_strResult = check.result;
  // An invalid line keeps its raw expression text, so the user can see it and correct it.
  if (check.valid) m_strExpression = check.expression;
  // The number box is editable only for types kTypeTempBool through kTypeUserFloat.
  number_->setEnabled(m_pLine->m_nType >= kTypeTempBool && m_pLine->m_nType <= kTypeUserFloat);
  DoDataExchange(false);
  SetContextHelpId(this, kHelpId);
  if (given_line_) {
    expression_->setFocus();
    expression_->selectAll();
  } else {
    m_cbTarget->setFocus();
  }
}

// Loading sets the combo to -1 for a type out of range. Saving writes type, number and flag before
// the expression, because the check reads them. When the expression is refused, those fields have
// already been updated and the function returns false.
bool CEquationDlg::DoDataExchange(bool save) {
  if (!save) {
    m_cbTarget->setCurrentIndex(m_pLine->m_nType >= 0 && m_pLine->m_nType < kLineTypeCount ? m_pLine->m_nType : -1);
    number_->setText(QString::number(m_pLine->m_nNumber));
    disable_->setChecked(m_pLine->m_bDisabled != 0);
    ShowResult();
    ShowExpression();
    return true;
  }
  m_pLine->m_nType = m_cbTarget->currentIndex();
  m_pLine->m_nNumber = static_cast<int16_t>(NumberFromBox());
  m_pLine->m_bDisabled = disable_->isChecked() ? 1 : 0;
  if (!TakeExpression(true)) return false;
  // Normalised before the check; on success the check replaces m_strExpression with the text as
  // read back.
  NormaliseExpression();
  if (!ValidateEquationLine()) {
    ShowResult();
    expression_->setFocus();
    return false;
  }
  return true;
}

// Parses straight into *m_pLine; m_strExpression is replaced only when the line is valid.
bool CEquationDlg::ValidateEquationLine() {
  const EquationCheck check = CheckEquationLine(*m_pLine, m_strExpression, m_find);
  m_strResult = check.result;
  if (check.valid) m_strExpression = check.expression;
  return check.valid;
}

// Normalises the text for the line's target, then drops any blanks left at its end.
void CEquationDlg::NormaliseExpression() {
  NormaliseEquationText(*m_pLine, m_strExpression);
  while (!m_strExpression.empty() && m_strExpression.back() == ' ') m_strExpression.pop_back();
}

// Each type range gets a default number. Register and temporary targets and comments start at 1
// with the box editable. Digital outputs take index - 3, the user alarm 0, timers index - 10, and
// the remaining types 10. The line is then checked without message boxes.
void CEquationDlg::OnSelEndOkTargetType(int index) {
  if (index < 0 || index >= kLineTypeCount) return;
  m_pLine->m_nType = index;
  m_pLine->m_nNumber = static_cast<int16_t>(NumberFromBox());
  bool number_editable = false;
  if (index <= kTypeUserFloat || index == kTypeComment) {
    number_editable = true;
    m_pLine->m_nNumber = 1;
  } else if (index <= kTypeDigOut6) {
    m_pLine->m_nNumber = static_cast<int16_t>(index - 3);
  } else if (index == kTypeUserAlarm) {
    m_pLine->m_nNumber = 0;
  } else if (index <= kTypeTimer8) {
    m_pLine->m_nNumber = static_cast<int16_t>(index - 10);
  } else {
    m_pLine->m_nNumber = 10;
  }
  number_->setEnabled(number_editable);
  number_->setText(QString::number(m_pLine->m_nNumber));
  if (!TakeExpression(false)) return;
  ValidateEquationLine();
  ShowResult();
}

// The type is taken from the combo first. An unchanged number skips the re-check, so moving focus
// alone costs nothing.
void CEquationDlg::OnKillFocusNumber() {
  m_pLine->m_nType = m_cbTarget->currentIndex();
  const int number = NumberFromBox();
  if (number == m_pLine->m_nNumber) return;
  m_pLine->m_nNumber = static_cast<int16_t>(number);
  if (!TakeExpression(false)) return;
  ValidateEquationLine();
  ShowResult();
}

// ShowExpression runs after the check, so the edit shows the normalised, read-back text when the
// line is valid.
void CEquationDlg::OnKillFocusExpression() {
  m_pLine->m_nNumber = static_cast<int16_t>(NumberFromBox());
  if (!TakeExpression(false)) return;
  NormaliseExpression();
  ValidateEquationLine();
  ShowResult();
  ShowExpression();
}

// QLineEdit::insert replaces any selection at the caret; TakeExpression keeps m_strExpression in
// step with the edit.
void CEquationDlg::OnKeypad(const QString& text) {
  expression_->insert(text);
  TakeExpression(false);
  expression_->setFocus();
}

// The id is the picked item plus (m_nArm - 1) in bits 28 and up. It is inserted with blanks around
// it and at least seven digits, so id 1234 becomes " @0001234 ". DoDataExchange(false) then
// reloads every widget from the checked line.
void CEquationDlg::OnRegister() {
  CRegisterBrowseDlg picker(nullptr, parentWidget() ? parentWidget() : this);
  picker.m_bNumericOnly = true;
  if (picker.exec() != QDialog::Accepted || picker.m_pSelected == nullptr) return;
  const DataItemId id = PickedDataItemId(*picker.m_pSelected, picker.m_nOffset) +
                        (static_cast<uint32_t>(picker.m_nArm - 1) << 28);
  expression_->insert(QString::fromLatin1(FormatC(" @%.7lu ", static_cast<unsigned long>(id))));
  if (!TakeExpression(false)) return;
  NormaliseExpression();
  ValidateEquationLine();
  DoDataExchange(false);
  expression_->setFocus();
}

// Focus-out counts only while the dialog is visible, so hiding it runs no check. The event is
// always passed on and never consumed.
bool CEquationDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && isVisible()) {
    if (watched == number_) OnKillFocusNumber();
    if (watched == expression_) OnKillFocusExpression();
  }
  return QDialog::eventFilter(watched, event);
}
