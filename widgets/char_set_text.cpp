#include "widgets/char_set_text.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter of its own for each call: they are cheap to open from ICU's cache, and no
// state is shared between threads or between a conversion and its inverse.
Converter Open(int char_set) {
  UErrorCode status = U_ZERO_ERROR;
  Converter c(ucnv_open(CharSetCodePage(char_set), &status));
  if (U_FAILURE(status)) return nullptr;
  status = U_ZERO_ERROR;
  ucnv_setSubstChars(c.get(), "?", 1, &status);
  return c;
}

}  // namespace

int CharSetCodePageNumber(int char_set) {
  switch (char_set) {
    case 1: return 866;
    case 2: return 1251;
    case 3: return 1250;
    case 4: return 1253;
    default: return 852;
  }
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
  if (bytes.empty()) return {};
  Converter c = Open(char_set);
  if (!c) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // A single-byte code page gives at most one UTF-16 unit a byte.
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  out.truncate(n);
  return out;
}

std::string UnicodeToCharSet(int char_set, const QString& text) {
  if (text.isEmpty()) return {};
  Converter c = Open(char_set);
  if (!c) return text.toLatin1().toStdString();
  // At most one byte a UTF-16 unit, and a pair of surrogates gives one "?".
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(c.get(), out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()),
                                    &status);
  if (U_FAILURE(status)) return text.toLatin1().toStdString();
  out.resize(static_cast<std::size_t>(n));
  return out;
}

namespace {

// Converts with a converter that stops at the first character the page lacks; nothing
// then (or when the converter cannot be had).
std::optional<std::string> ConvertOrStop(UConverter* c, const QString& text) {
  // At most one byte a UTF-16 unit in a single-byte code page.
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(c);
  const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()),
                                    &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::optional<std::string> UnicodeToCharSetExact(int char_set, const QString& text, QString* refused) {
  if (text.isEmpty()) return std::string();
  Converter c = Open(char_set);
  if (!c) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::optional<std::string> out = ConvertOrStop(c.get(), text);
  if (out || refused == nullptr) return out;
  // Which character: the first that will not convert on its own (a surrogate pair is one).
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QString one = text.mid(i, len);
    if (!ConvertOrStop(c.get(), one)) {
      *refused = one;
      break;
    }
    i += len;
  }
  return std::nullopt;
}
