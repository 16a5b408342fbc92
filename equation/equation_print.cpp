/*
 * Builds the printed heading text and places each row of the list on a page at a line position.
 */
#include "equation/equation_print.h"

#include "dictionary/c_locale.h"

namespace {
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
}

std::string EquationPrintHeading(const std::string& title, const std::tm& when) {
  // A month outside 0-11 prints as January instead of indexing past kMonths.
  const int month = when.tm_mon >= 0 && when.tm_mon < 12 ? when.tm_mon : 0;
  return FormatC("%s - Printed %s %02d, %04d %02d:%02d ", title.c_str(), kMonths[month], when.tm_mday,
                 when.tm_year + 1900, when.tm_hour, when.tm_min);
}

std::vector<EquationPrintPage> LayOutEquationPages(const std::vector<std::string>& rows) {
  std::vector<EquationPrintPage> pages(1);
  int line = kEquationFirstPrintLine;
  for (const std::string& text : rows) {
    if (line > kEquationLastPrintLine) {
      pages.emplace_back();
      line = 0;
    }
    pages.back().push_back({line, text});
    ++line;
  }
  return pages;
}
