#include "dictionary/c_locale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// The "C" locale object, made once; uselocale switches only the calling thread.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

class ThreadInCLocale {
 public:
  ThreadInCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
  ~ThreadInCLocale() {
    if (previous_) uselocale(previous_);
  }

 private:
  locale_t previous_;
};

}  // namespace

std::string FormatC(const char* format, ...) {
  ThreadInCLocale in_c;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n));
    // vsnprintf writes the terminator too: C++17 strings keep room for it at size().
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  return out;
}

double StrToDoubleC(const char* text, char** end) {
  const locale_t c = CLocale();
  if (!c) return std::strtod(text, end);  // only when the C library could not make "C"
  return strtod_l(text, end, c);
}

bool IsPlainDecimal(std::string_view text, bool sign) {
  return !text.empty() && LeadingPlainDecimal(text, sign) == text.size();
}

std::size_t LeadingPlainDecimal(std::string_view text, bool sign) {
  std::size_t i = 0;
  if (sign && i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digits ? i : 0;
}
