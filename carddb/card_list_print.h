// The printed card list as pages of text cells, free of any device: the heading on the
// first page, then one line per card with its ID and fields 1 to 3 in columns 0, 14, 28
// and 42 (the PIN is not printed). Lines and columns count in the height and width of
// an "M" of the printing font.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CardDatabase;

struct CardPrintCell {
  int line;
  int column;
  std::string text;
  bool code_page_text;  // a card's field, in the controller's code page; else the heading
};
using CardPrintPage = std::vector<CardPrintCell>;

inline constexpr int kCardPrintFirstLine = 4;  // the first card's line on the first page
inline constexpr int kCardPrintLastLine = 55;  // no card is printed below this line

// "<title> - <%B %d, %Y %H:%M> " (with the trailing blank).
std::string CardListHeading(const std::string& title, const std::tm& local_time);

// Every page of the listing; a database without cards prints the heading alone.
std::vector<CardPrintPage> LayOutCardList(const CardDatabase& db, const std::string& heading);
