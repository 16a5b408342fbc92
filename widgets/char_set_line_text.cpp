/*
 * Keeps, beside the line edit, the bytes it was filled with and the text it then showed. While the
 * text is unchanged, Take and Peek return those bytes. Once it has been edited, they encode the
 * new text. Take adds Refuse's message and focus to what Peek returns.
 */
#include "widgets/char_set_line_text.h"

#include <QLineEdit>

#include "widgets/char_set_text.h"

void CharSetLineText::Show(int char_set, const std::string& bytes) {
  bytes_ = bytes;
  edit_->setText(CharSetToUnicode(char_set, bytes));
  // What the edit holds (its length limit may have cut it) is what "untouched" means.
  shown_ = edit_->text();
}

std::optional<std::string> CharSetLineText::Take(int char_set) const {
  QString refused;
  std::optional<std::string> bytes = Peek(char_set, &refused);
  if (!bytes) Refuse(char_set, refused);
  return bytes;
}

bool CharSetLineText::AsShown() const { return edit_->text() == shown_; }

std::optional<std::string> CharSetLineText::Peek(int char_set, QString* refused) const {
  // The stored bytes come back even when char_set differs from the page they were shown in, so a
  // byte shown as U+FFFD is not lost.
  if (AsShown()) return bytes_;
  return UnicodeToCharSet(char_set, edit_->text(), refused);
}

void CharSetLineText::Refuse(int char_set, const QString& refused) const {
  ShowCharSetRefusal(char_set, refused);
  edit_->setFocus();
  edit_->selectAll();
}
