#include "widgets/char_set_text.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <cstdio>

#include "foundation/message_service.h"
#include "widgets/dos_code_pages.h"

// Each byte's character; U+FFFD where the page defines none. Without ICU data a Windows
// page is not usable: its bytes show as Latin-1 and nothing can be written in it.
struct CodePageTable {
  std::array<char16_t, 256> chars{};
  bool usable = true;
};

namespace {

constexpr char16_t kNoCharacter = u'\uFFFD';

CodePageTable DosTable(const DosUpperHalf& upper) {
  CodePageTable t;
  for (std::size_t b = 0; b < 0x80; ++b) t.chars[b] = static_cast<char16_t>(b);
  for (std::size_t b = 0; b < upper.size(); ++b) t.chars[0x80 + b] = upper[b];
  return t;
}

// A Windows page as ICU decodes it, one byte at a time so that a byte it leaves undefined
// stays alone.
CodePageTable IcuTable(const char* name) {
  CodePageTable t;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &status);
  if (U_FAILURE(status)) {
    t.usable = false;
    return t;
  }
  ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  for (std::size_t b = 0; b < t.chars.size(); ++b) {
    const char byte = static_cast<char>(b);
    UChar out[2];
    status = U_ZERO_ERROR;
    ucnv_reset(c);
    const int32_t n = ucnv_toUChars(c, out, 2, &byte, 1, &status);
    t.chars[b] = U_SUCCESS(status) && n == 1 ? static_cast<char16_t>(out[0]) : kNoCharacter;
  }
  ucnv_close(c);
  return t;
}

const CodePageTable& TableOf(int char_set) {
  static const std::array<CodePageTable, 5> tables = {
      DosTable(kCodePage852UpperHalf), DosTable(kCodePage866UpperHalf), IcuTable(CharSetCodePage(2)),
      IcuTable(CharSetCodePage(3)),    IcuTable(CharSetCodePage(4)),
  };
  return tables[char_set >= 1 && char_set <= 4 ? static_cast<std::size_t>(char_set) : 0];
}

// The byte of a character, by the page's own table: only what reads back as the same
// character is written.
std::optional<char> ByteOf(const CodePageTable& t, char16_t c) {
  if (c == kNoCharacter) return std::nullopt;
  for (std::size_t b = 0; b < t.chars.size(); ++b)
    if (t.chars[b] == c) return static_cast<char>(b);
  return std::nullopt;
}

}  // namespace

CharSetConverter::CharSetConverter(int char_set) : table_(&TableOf(char_set)) {}

CharSetConverter::~CharSetConverter() = default;

QString CharSetConverter::ToUnicode(std::string_view bytes) {
  if (!table_->usable) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* to = out.data();
  for (const char b : bytes) *to++ = QChar(table_->chars[static_cast<unsigned char>(b)]);
  return out;
}

std::optional<std::string> CharSetConverter::FromUnicode(const QString& text, QString* refused) {
  if (refused) refused->clear();
  if (text.isEmpty()) return std::string();
  if (!table_->usable) return std::nullopt;
  const QString composed = text.normalized(QString::NormalizationForm_C);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(composed.size()));
  for (qsizetype i = 0; i < composed.size();) {
    // A surrogate pair is one character, and one that no page holds.
    const bool pair = composed.at(i).isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate();
    const std::optional<char> byte = pair ? std::nullopt : ByteOf(*table_, composed.at(i).unicode());
    if (!byte) {
      if (refused) *refused = composed.mid(i, pair ? 2 : 1);
      return std::nullopt;
    }
    bytes.push_back(*byte);
    ++i;
  }
  return bytes;
}

const char* CharSetCodePage(int char_set) {
  switch (char_set) {
    case 1: return "ibm-866";
    case 2: return "windows-1251";
    case 3: return "windows-1250";
    case 4: return "windows-1253";
    default: return "ibm-852";
  }
}

QString CharSetToUnicode(int char_set, std::string_view bytes) {
  return CharSetConverter(char_set).ToUnicode(bytes);
}

std::optional<std::string> UnicodeToCharSet(int char_set, const QString& text, QString* refused) {
  return CharSetConverter(char_set).FromUnicode(text, refused);
}

int CharSetCodePageNumber(int char_set) {
  switch (char_set) {
    case 1: return 866;
    case 2: return 1251;
    case 3: return 1250;
    case 4: return 1253;
    default: return 852;
  }
}

std::string CodePointText(char32_t code) {
  char point[16];
  std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(code));
  return point;
}

std::string RefusedCharacterName(const QString& refused) {
  // The character is named by its code point, and shown too when it is one a box can draw.
  char32_t code = 0;
  if (!refused.isEmpty()) {
    const QChar first = refused.at(0);
    code = first.isHighSurrogate() && refused.size() > 1 ? QChar::surrogateToUcs4(first, refused.at(1)) : first.unicode();
  }
  const std::string point = CodePointText(code);
  std::string name = point;
  // Variation selectors and joiners are marks and formats that draw nothing of their own.
  const bool invisible = u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
  if (!invisible &&
      (QChar::isLetterOrNumber(code) || QChar::isPunct(code) || QChar::isSymbol(code) || QChar::isMark(code)))
    name = "\"" + QString::fromUcs4(&code, 1).toStdString() + "\" (" + point + ")";
  return name;
}

std::string CharSetRefusalMessage(int char_set, const QString& refused, std::string_view outcome) {
  return "The character " + RefusedCharacterName(refused) + " cannot be written in code page " +
         std::to_string(CharSetCodePageNumber(char_set)) + ", which the controller uses for this text. " +
         std::string(outcome);
}

std::optional<std::string> EncodeOrRefuse(int char_set, const QString& text) {
  QString refused;
  std::optional<std::string> bytes = UnicodeToCharSet(char_set, text, &refused);
  if (!bytes) ShowCharSetRefusal(char_set, refused);
  return bytes;
}

void ShowCharSetRefusal(int char_set, const QString& refused) {
  ShowMessage(CharSetRefusalMessage(char_set, refused), MsgButtons::Ok, MsgIcon::Warning);
}
