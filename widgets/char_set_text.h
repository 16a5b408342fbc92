// The controller's texts are single bytes in the code page of a character set: 0 the
// default (code page 852, PC DOS), 1 code page 866 (Russian DOS), 2 code page 1251,
// 3 code page 1250, 4 code page 1253; any other value is read as the default. The
// display and the keyboard work in Unicode: these convert between the two through ICU.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// Bytes that the code page does not define show as U+FFFD.
QString CharSetToUnicode(int char_set, std::string_view bytes);
// Characters that the code page cannot hold become "?".
std::string UnicodeToCharSet(int char_set, const QString& text);
// The text in the code page, or nothing when the page cannot hold one of its characters;
// `refused` (when given) then gets the first of them.
std::optional<std::string> UnicodeToCharSetExact(int char_set, const QString& text, QString* refused = nullptr);
// The code page's name as ICU knows it ("ibm-866", "windows-1251", ...).
const char* CharSetCodePage(int char_set);
// The code page's number (852, 866, 1251, 1250, 1253).
int CharSetCodePageNumber(int char_set);
