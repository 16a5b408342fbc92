/*
 * Shows an IPv4 address as four digit-only line edits separated by dot labels, and packs it into
 * or unpacks it from a 32-bit value with the first field as the top byte. Each field is an
 * OctetEdit that first hands paste and navigation keys to the owning CIPAddressCtrl. Other keys
 * edit the field, then OnFieldEdited checks the new text: a value over 255 restores the previous
 * text, and a third digit moves to the next field. A dot that follows such a move is swallowed,
 * because moved_on_to_ marks the move until the next key. A pasted dotted address fills all four
 * fields, and one to three pasted digits go into one field.
 */
#include "widgets/ip_address_ctrl.h"

#include <optional>
#include <string>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>

#include "foundation/message_service.h"

namespace {

// The bound for typed and pasted values alike.
constexpr int kMaxOctet = 255;

// "a.b.c.d", each one to three digits of at most 255.
std::optional<uint32_t> ParseDotted(const QString& text) {
  // Empty parts are kept, so "1..2.3" fails on its empty part and "1.2.3.4." fails the count of
  // five.
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  uint32_t address = 0;
  for (const QString& part : parts) {
    // Each part must be one to three plain digits before toInt reads it.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    for (QChar c : part)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int v = part.toInt();
    if (v > kMaxOctet) return std::nullopt;
    address = (address << 8) | static_cast<uint32_t>(v);
  }
  return address;
}

std::string OutOfRangeText(int value) {
  return std::to_string(value) + " is not a valid entry. Please specify a value between 0 and 255.";
}

// One field of the control. Keys and pastes go to the control first, so that the four
// fields act as one address.
class OctetEdit : public QLineEdit {
 public:
  // The validator lets a field hold 0 to 3 digits, so 256 to 999 can appear until OnFieldEdited
  // refuses them. Drops are off, so text cannot enter without the paste and range checks.
  OctetEdit(CIPAddressCtrl* ctrl, int index) : QLineEdit(ctrl), ctrl_(ctrl), index_(index) {
    setMaxLength(3);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(false);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    setObjectName(QStringLiteral("octet%1").arg(index));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  }

 protected:
  // The order matters: paste goes to PasteInto and never to QLineEdit's own paste, then the
  // control's navigation keys run, and only then does the field edit, with the text and cursor
  // from before kept for a restore.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste)) {
      ctrl_->PasteInto(index_, QGuiApplication::clipboard()->text());
      return;
    }
    if (ctrl_->OnFieldKey(index_, event->key(), event->text())) return;
    const QString before = text();
    const int cursor = cursorPosition();
    QLineEdit::keyPressEvent(event);
    // Cursor moves and selection changes leave the text alone, so they trigger neither the range
    // check nor the move to the next field.
    if (text() != before) ctrl_->OnFieldEdited(index_, before, cursor);
  }

  // A field entered by any means but the mouse is selected whole, so that typing
  // replaces its number: the first field when a dialog opens as much as one tabbed to.
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
  }

  // The standard menu's Paste action, found by the object name "edit-paste", loses its own
  // connection and calls PasteInto instead, so a menu paste follows the same rules as Ctrl+V.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      if (action->objectName() != QLatin1String("edit-paste")) continue;
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this,
              [this] { ctrl_->PasteInto(index_, QGuiApplication::clipboard()->text()); });
    }
    menu->exec(event->globalPos());
    delete menu;
  }

 private:
  CIPAddressCtrl* ctrl_;
  int index_;
};

}  // namespace

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    // The order is field, ".", field, and so on; the stretch keeps the fields at the left.
    if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), this));
    octets_[i] = new OctetEdit(this, i);
    row->addWidget(octets_[i]);
  }
  row->addStretch();
  // Focus given to the control goes to the first field.
  setFocusProxy(octets_[0]);
}

void CIPAddressCtrl::SetAddress(uint32_t address) {
  // For 0xC0A80101, i=0 shifts by 24 and gives 192, and i=3 shifts by 0 and gives 1.
  for (int i = 0; i < 4; ++i) octets_[i]->setText(QString::number((address >> (24 - 8 * i)) & 0xFFu));
}

uint32_t CIPAddressCtrl::GetAddress() const {
  uint32_t address = 0;
  for (QLineEdit* octet : octets_) {
    const int v = octet->text().toInt();  // blank: 0; the fields never hold more than 255
    address = (address << 8) | static_cast<uint32_t>(v & 0xFF);
  }
  return address;
}

void CIPAddressCtrl::FocusField(int field, bool at_end) {
  QLineEdit* edit = octets_[field];
  // OtherFocusReason makes focusInEvent select all, so the at_end branch has to deselect before it
  // places the cursor after the text.
  edit->setFocus(Qt::OtherFocusReason);
  if (at_end) {
    edit->deselect();
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
  } else {
    edit->selectAll();
  }
}

bool CIPAddressCtrl::OnFieldKey(int field, int key, const QString& text) {
  QLineEdit* edit = octets_[field];
  // Both tests need no selection: with the whole field selected, as after tabbing in, Backspace
  // and the arrows work inside the field.
  const bool at_start = edit->cursorPosition() == 0 && !edit->hasSelectedText();
  const bool at_end = edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText();
  const bool moved_on = moved_on_to_ == field;
  // The flag is cleared on every key, so it affects only the first key after a move to the next
  // field.
  moved_on_to_ = -1;
  if (key == Qt::Key_Period || text == QLatin1String(".")) {
    // As in a typed dotted address: a dot ends a field that holds a number.
    if (field < 3 && !moved_on && !edit->text().isEmpty()) FocusField(field + 1, false);
    return true;
  }
  // This goes back from the start of any field, not only an empty one, and leaves the cursor after
  // the previous field's text.
  if (key == Qt::Key_Backspace && at_start && field > 0) {
    FocusField(field - 1, true);
    return true;
  }
  if (key == Qt::Key_Left && at_start && field > 0) {
    FocusField(field - 1, true);
    return true;
  }
  if (key == Qt::Key_Right && at_end && field < 3) {
    octets_[field + 1]->setFocus(Qt::OtherFocusReason);
    octets_[field + 1]->setCursorPosition(0);
    return true;
  }
  // False lets the field handle the key itself.
  return false;
}

void CIPAddressCtrl::OnFieldEdited(int field, const QString& before, int before_cursor) {
  QLineEdit* edit = octets_[field];
  const int value = edit->text().toInt();
  // For example, a field holding "25" gets a "6" typed at its end: the message names 256, the text
  // goes back to "25" with the cursor at 2, and the whole field is then selected.
  if (value > kMaxOctet) {
    ShowMessage(OutOfRangeText(value), MsgButtons::Ok, MsgIcon::Warning);
    edit->setText(before);
    edit->setCursorPosition(before_cursor);
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The move happens only when the third digit lands at the end, so editing inside a full field
  // stays in that field.
  if (field < 3 && edit->text().size() == 3 && edit->cursorPosition() == 3) {
    FocusField(field + 1, false);
    moved_on_to_ = field + 1;
  }
}

void CIPAddressCtrl::PasteInto(int field, const QString& pasted) {
  // Trimming stops a newline copied along with the address from failing the parse.
  const QString text = pasted.trimmed();
  // Any dot means a whole address: either all four fields are replaced and the cursor goes to the
  // end of the last field, or nothing changes.
  if (text.contains(QLatin1Char('.'))) {
    const std::optional<uint32_t> address = ParseDotted(text);
    if (!address) {
      ShowMessage(kPasteRefused, MsgButtons::Ok, MsgIcon::Warning);
      return;
    }
    SetAddress(*address);
    FocusField(3, true);
    return;
  }
  // An empty paste is refused, as are more than three digits or any non-digit.
  bool digits = !text.isEmpty() && text.size() <= 3;
  for (QChar c : text) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (!digits) {
    ShowMessage(kPasteRefused, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  QLineEdit* edit = octets_[field];
  const QString before = edit->text();
  const int cursor = edit->cursorPosition();
  edit->insert(text);
  // A paste inserted into the field goes through the same range check and move as typed text,
  // using the text from before the paste.
  if (edit->text() != before) OnFieldEdited(field, before, cursor);
}
