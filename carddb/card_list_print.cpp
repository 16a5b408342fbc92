/*
 * Builds the print pages from the database's records in order, starting a new page once a page's
 * last line is passed.
 */
#include "carddb/card_list_print.h"

#include "carddb/card_database.h"
#include "config/code_list_print.h"

std::string CardListHeading(const std::string& title, const std::tm& local_time) {
  return title + " - " + FormatPrintTime(local_time) + " ";
}

std::vector<CardPrintPage> LayOutCardList(const CardDatabase& db, const std::string& heading) {
  std::vector<CardPrintPage> pages(1);
  pages.back().push_back({0, 0, heading, false});
  int line = kCardPrintFirstLine;
  for (const std::string& record : db.Records()) {
    if (line > kCardPrintLastLine) {
      pages.emplace_back();
      line = 0;
    }
    for (int field = 0; field < 4; ++field) pages.back().push_back({line, 14 * field, GetCardField(record, field), true});
    ++line;
  }
  return pages;
}
