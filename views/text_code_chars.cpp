#include "views/text_code_chars.h"

#include <cstdio>

#include <QList>
#include <QString>

#include "foundation/app_options.h"
#include "foundation/profile.h"
#include "widgets/char_set_text.h"

int TextCodeCharSet() { return LoadAppOptions(GetProfile()).text_char_set; }

std::string TextCodeRefusal(int char_set, const QString& refused) {
  // Messages are single-byte texts: the character itself shows only when it has a byte of
  // its own there; its number always does.
  const std::string page = "(code page " + std::to_string(CharSetCodePageNumber(char_set)) + ")";
  if (refused.isEmpty())  // no converter for the page
    return "The character set for text program codes " + page + " cannot be used on this system.";
  const char32_t code = refused.toUcs4().value(0);
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  std::string name = number;
  if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
    name = "\"" + std::string(1, static_cast<char>(code)) + "\" (" + name + ")";
  return "The character " + name + " cannot be stored in a text program code: the character set for text " +
         "program codes " + page + " does not hold it.\nChoose another character set in the options, or leave " +
         "the character out.";
}
