#include "widgets/char_set_line_text.h"

#include <QLineEdit>

#include "foundation/message_service.h"
#include "widgets/char_set_text.h"

void CharSetLineText::Show(int char_set, const std::string& bytes) {
  bytes_ = bytes;
  edit_->setText(CharSetToUnicode(char_set, bytes));
  // What the edit holds (its length limit may have cut it) is what "untouched" means.
  shown_ = edit_->text();
}

std::optional<std::string> CharSetLineText::Take(int char_set) const {
  const QString typed = edit_->text();
  if (typed == shown_) return bytes_;
  std::optional<std::string> bytes = EncodeOrRefuse(char_set, typed);
  if (!bytes) {
    edit_->setFocus();
    edit_->selectAll();
  }
  return bytes;
}

std::optional<std::string> CharSetLineText::Peek(int char_set, QString* refused) const {
  const QString typed = edit_->text();
  if (typed == shown_) return bytes_;
  return UnicodeToCharSet(char_set, typed, refused);
}
