#include "views/text_code_chars.h"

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
  return "The character " + RefusedCharacterName(refused) + " cannot be stored in a text program code: the character set for text " +
         "program codes " + page + " does not hold it.\nChoose another character set in the options, or leave " +
         "the character out.";
}
