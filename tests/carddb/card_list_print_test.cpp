// The printed card list: heading, columns and page breaks.
#include <gtest/gtest.h>

#include "carddb/card_database.h"
#include "carddb/card_list_print.h"

TEST(CardListPrint, HeadingAndColumnsWithoutThePin) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // tm_mon counts from zero, so 2 is March, and tm_year counts from 1900; the heading pads the
  // day, hour and minute to two digits.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 9;
  EXPECT_EQ(CardListHeading("DDB_1", t), "DDB_1 - March 05, 2024 07:09 ");

  CardDatabase db;
  db.InsertCardRecord("AB12,Depot 1, Smith,Day,0042");
  const auto pages = LayOutCardList(db, "heading");
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::tuple<int, int, std::string>> expected = {
      {0, 0, "heading"}, {4, 0, "AB12"}, {4, 14, "Depot 1"}, {4, 28, "Smith"}, {4, 42, "Day"}};
  ASSERT_EQ(pages[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pages[0][i].line, std::get<0>(expected[i]));
    EXPECT_EQ(pages[0][i].column, std::get<1>(expected[i]));
    EXPECT_EQ(pages[0][i].text, std::get<2>(expected[i]));
  }
}

TEST(CardListPrint, PagesBreakBelowLine55) {
  // Lines 4 to 55 take 52 cards on the first page, lines 0 to 55 take 56 on the next.
  struct Case {
    int cards;
    std::vector<int> per_page;
  } cases[] = {{0, {0}}, {52, {52}}, {53, {52, 1}}, {108, {52, 56}}, {109, {52, 56, 1}}};
  for (const Case& c : cases) {
    CardDatabase db;
    for (int i = 0; i < c.cards; ++i) db.InsertCardRecord(std::to_string(1000 + i) + ",,,,0000");
    const auto pages = LayOutCardList(db, "h");
    ASSERT_EQ(pages.size(), c.per_page.size()) << c.cards;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // Only the first page also holds the heading cell, so that cell is taken off before counting
      // four cells per card.
      const int cells = static_cast<int>(pages[p].size()) - (p == 0 ? 1 : 0);
      EXPECT_EQ(cells, 4 * c.per_page[p]) << c.cards << " page " << p;
    }
    if (pages.size() > 1) {
      EXPECT_EQ(pages[0].back().line, 55);
      EXPECT_EQ(pages[1].front().line, 0);
      EXPECT_EQ(pages[1].front().text, std::to_string(1000 + 52));
    }
  }
}
