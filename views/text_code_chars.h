// Text program codes hold single bytes in the controller's code page: the one that the
// option "Character set for Text Program Codes" chooses. The code list, the value dialogs
// and the printout show and take them through that page (widgets/char_set_text.h).
#pragma once

#include <string>

class QString;

// The character set the options choose now.
int TextCodeCharSet();

// Why a typed character cannot go into a text code: the code page cannot hold it.
std::string TextCodeRefusal(int char_set, const QString& refused);
