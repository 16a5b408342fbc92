#include "translation/translation_print.h"

#include <algorithm>

#include "dictionary/literals.h"
#include "translation/translation_document.h"

namespace {

std::string Column(const std::string& text) {
  std::string out(text.c_str());  // a text ends at its first NUL, as printed
  out.resize(std::min<std::size_t>(out.size(), 38));
  out.resize(38, ' ');
  return out;
}

}  // namespace

std::string TranslationPrintHeading(const std::string& path, const std::tm& local_time) {
  return path + " - " + FormatPrintTime(local_time) + " ";
}

std::string TranslationPrintRow(const std::string& original, const std::string& translation) {
  return Column(original) + "   " + Column(translation);
}

std::vector<PrintedPage> LayOutTranslation(const CTranslation& doc, const std::string& heading) {
  // Rows go from line 4 of the first page and line 0 of the others down to line 55.
  constexpr int kFirstRowLine = 4;
  constexpr int kLastRowLine = 55;
  std::vector<PrintedPage> pages(1);
  pages.back().push_back({0, heading});
  int y = kFirstRowLine;
  for (std::size_t i = 0; i < kTranslatedTexts; ++i) {
    const std::string translation = i < doc.m_texts.size() ? doc.m_texts[i] : std::string();
    pages.back().push_back({y, TranslationPrintRow(DefaultLiterals[i], translation)});
    if (++y > kLastRowLine && i + 1 < kTranslatedTexts) {
      pages.emplace_back();
      y = 0;
    }
  }
  return pages;
}
