#include "widgets/char_set_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdio>

#include "foundation/message_service.h"

namespace {


}  // namespace

struct CharSetConverter::Impl {
  UConverter* converter = nullptr;
  ~Impl() {
    if (converter) ucnv_close(converter);
  }
};

CharSetConverter::CharSetConverter(int char_set) : impl_(std::make_unique<Impl>()), char_set_(char_set) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->converter = ucnv_open(CharSetCodePage(char_set), &status);
  if (U_FAILURE(status)) {
    impl_->converter = nullptr;
    return;
  }
  // A character the page cannot hold stops the conversion: it is refused, not replaced.
  status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(impl_->converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
}

CharSetConverter::~CharSetConverter() = default;

QString CharSetConverter::ToUnicode(std::string_view bytes) {
  if (bytes.empty()) return {};
  UConverter* c = impl_->converter;
  if (c == nullptr) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  ucnv_reset(c);
  // A single-byte code page gives at most one UTF-16 unit a byte.
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  out.truncate(n);
  return out;
}

std::optional<std::string> CharSetConverter::FromUnicode(const QString& text, QString* refused) {
  if (text.isEmpty()) return std::string();
  UConverter* c = impl_->converter;
  if (c == nullptr) return std::nullopt;
  auto convert = [c](const QString& piece, std::string* out) {
    ucnv_reset(c);
    // At most one byte a UTF-16 unit.
    out->assign(static_cast<std::size_t>(piece.size()), '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, out->data(), static_cast<int32_t>(out->size()),
                                      reinterpret_cast<const UChar*>(piece.utf16()),
                                      static_cast<int32_t>(piece.size()), &status);
    if (U_FAILURE(status) || n < 0) return false;
    out->resize(static_cast<std::size_t>(n));
    return true;
  };
  std::string bytes;
  if (convert(text, &bytes)) return bytes;
  if (refused) {
    // Find the first character the page refuses, a surrogate pair being one character.
    refused->clear();
    std::string scratch;
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString one = text.mid(i, n);
      if (!convert(one, &scratch)) {
        *refused = one;
        break;
      }
      i += n;
    }
  }
  return std::nullopt;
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

std::string RefusedCharacterName(const QString& refused) {
  // The character is named by its code point, and shown too when it is one a box can draw.
  char32_t code = 0;
  if (!refused.isEmpty()) {
    const QChar first = refused.at(0);
    code = first.isHighSurrogate() && refused.size() > 1 ? QChar::surrogateToUcs4(first, refused.at(1)) : first.unicode();
  }
  char point[16];
  std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(code));
  std::string name = point;
  if (QChar::isLetterOrNumber(code) || QChar::isPunct(code) || QChar::isSymbol(code) || QChar::isMark(code))
    name = "\"" + QString::fromUcs4(&code, 1).toStdString() + "\" (" + point + ")";
  return name;
}

std::string CharSetRefusalMessage(int char_set, const QString& refused) {
  return "The character " + RefusedCharacterName(refused) + " cannot be written in code page " +
         std::to_string(CharSetCodePageNumber(char_set)) +
         ", which the controller uses for this text. Nothing was changed.";
}

std::optional<std::string> EncodeOrRefuse(int char_set, const QString& text) {
  QString refused;
  std::optional<std::string> bytes = UnicodeToCharSet(char_set, text, &refused);
  if (!bytes) ShowMessage(CharSetRefusalMessage(char_set, refused), MsgButtons::Ok, MsgIcon::Warning);
  return bytes;
}
