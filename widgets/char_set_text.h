// The controller's texts are single bytes in the code page of a character set: 0 the
// default (code page 852, PC DOS), 1 code page 866 (Russian DOS), 2 code page 1251,
// 3 code page 1250, 4 code page 1253; any other value is read as the default. The
// display and the keyboard work in Unicode: these convert between the two, byte for byte
// through one table a page (the DOS pages as published, the Windows pages from ICU).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

struct CodePageTable;

// One code page's converter, kept for many texts (a list's refill opens one, not one a
// row). Its page's table is made once for the program and never changes.
class CharSetConverter {
 public:
  explicit CharSetConverter(int char_set);
  ~CharSetConverter();
  CharSetConverter(const CharSetConverter&) = delete;
  CharSetConverter& operator=(const CharSetConverter&) = delete;

  // Bytes that the code page does not define show as U+FFFD.
  QString ToUnicode(std::string_view bytes);
  // The bytes of `text`, composed first (NFC: "Z" and a combining caron are the one letter
  // of the page), or nothing when the code page cannot hold one of its characters, an
  // invisible one included: that character is then in *refused. A character is never
  // stored as "?" nor left out.
  std::optional<std::string> FromUnicode(const QString& text, QString* refused = nullptr);

 private:
  const CodePageTable* table_;
};

QString CharSetToUnicode(int char_set, std::string_view bytes);
std::optional<std::string> UnicodeToCharSet(int char_set, const QString& text, QString* refused = nullptr);

// The code page's name as ICU knows it ("ibm-866", "windows-1251", ...).
const char* CharSetCodePage(int char_set);
// The code page's number (852, 866, 1251, 1250, 1253).
int CharSetCodePageNumber(int char_set);
// A character's code point as text: "U+0159".
std::string CodePointText(char32_t code);
// A refused character as a message (UTF-8) names it: "\"\u0416\" (U+0416)", or "U+0009"
// alone for one that draws nothing (controls, spaces, invisible marks and selectors).
std::string RefusedCharacterName(const QString& refused);
// The refusal of a character that the code page of `char_set` cannot hold, ending with
// what became of the text: `outcome` ("Nothing was sent." where the text was to go out).
std::string CharSetRefusalMessage(int char_set, const QString& refused,
                                  std::string_view outcome = "Nothing was changed.");
// The bytes of `text` in the code page of `char_set`; nothing, once the refusal has been
// shown (a warning box), when the page cannot hold one of its characters.
std::optional<std::string> EncodeOrRefuse(int char_set, const QString& text);
// Shows that refusal: the warning box with CharSetRefusalMessage.
void ShowCharSetRefusal(int char_set, const QString& refused);
