// A line edit of a dialog that holds one of a document's texts: single bytes in the code
// page of a character set (widgets/char_set_text.h). While
// the text stands as it was shown it keeps its bytes, even those the page shows as another
// letter; a typed text is written in the page, and a letter the page cannot hold is
// refused with a message that names it, never stored as "?".
#pragma once

#include <optional>
#include <string>

#include <QString>

class QLineEdit;

class CharSetLineText {
 public:
  explicit CharSetLineText(QLineEdit* edit) : edit_(edit) {}

  // Fills the edit with `bytes` as the page of `char_set` shows them.
  void Show(int char_set, const std::string& bytes);
  // The edit's text as bytes in the page of `char_set` (the set it was shown in, or another
  // chosen since: bytes left as shown stay as they are). On a refusal, nothing: the
  // message has been shown and the edit has the focus with its text selected.
  std::optional<std::string> Take(int char_set) const;
  // The same without a message or a move of the focus: on a refusal, nothing, and the
  // character the page cannot hold in *refused (for a field checked as the user leaves it).
  std::optional<std::string> Peek(int char_set, QString* refused) const;
  // Whether the edit holds the text as it was shown (its bytes are then those given).
  bool AsShown() const;
  // Says that the page of `char_set` cannot hold `refused`, and puts the focus on the edit
  // with its text selected, to be mended (Take's refusal).
  void Refuse(int char_set, const QString& refused) const;

 private:
  QLineEdit* edit_;
  std::string bytes_;
  QString shown_;
};
