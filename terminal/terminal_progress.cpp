/*
 * Gives the terminal's progress window its owner as the Escape target, and shows each text
 * converted to Unicode from the general options' code page.
 */
#include "terminal/terminal_progress.h"

#include <QWidget>

#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"

TerminalProgressSink::TerminalProgressSink(QWidget* owner, const std::string& title, bool smooth)
    : ProgressWndSink(owner, title, std::string(), smooth) {
  Window().SetEscapeWindow(owner);
}

void TerminalProgressSink::SetText(const std::string& text) {
  Flush();
  Window().SetText(CharSetToUnicode(TextCodeCharSet(), text));
}
