/*
 * Lays out a printout. TranslationPrintHeading joins a path and a formatted time.
 * TranslationPrintRow pads a text and its translation into fixed columns, cutting the translation
 * at its first NUL. LayOutTranslation splits a document's rows into pages of numbered lines, with
 * the heading only on the first page.
 */
#include "translation/translation_print.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "translation/translation_document.h"

namespace {

TEST(TranslationPrint, HeadingAndRow) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // tm_mon counts from 0, so 2 prints as March, and tm_year counts from 1900.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(TranslationPrintHeading("/data/russian.LGT", t), "/data/russian.LGT - March 05, 2024 09:07 ");
  // An empty path still leaves the " - " separator.
  EXPECT_EQ(TranslationPrintHeading("", t), " - March 05, 2024 09:07 ");

  EXPECT_EQ(TranslationPrintRow("Press SET key", "Taste SET"),
            "Press SET key" + std::string(25, ' ') + "   " + "Taste SET" + std::string(29, ' '));
  const std::string long_text(50, 'x');
  // A longer first text is cut at 38, and the second stops at its NUL.
  EXPECT_EQ(TranslationPrintRow(long_text, std::string("ab\0cd", 5)),
            std::string(38, 'x') + "   " + "ab" + std::string(36, ' '));
}

TEST(TranslationPrint, FiftyTwoRowsOnTheFirstPageThenFiftySix) {
  CTranslation doc;
  doc.OnNewDocument();
  doc.m_texts[52] = "second page";
  const std::vector<PrintedPage> pages = LayOutTranslation(doc, "heading");
  ASSERT_EQ(pages.size(), 33u);  // 52 + 31 * 56 + 15 rows
  ASSERT_EQ(pages[0].size(), 1u + 52u);
  EXPECT_EQ(pages[0][0].line, 0);
  EXPECT_EQ(pages[0][0].text, "heading");
  EXPECT_EQ(pages[0][1].line, 4);
  EXPECT_EQ(pages[0][1].text.substr(0, 11), "Corrant.net");
  EXPECT_EQ(pages[0][52].line, 55);
  ASSERT_EQ(pages[1].size(), 56u);
  EXPECT_EQ(pages[1][0].line, 0);
  // Text 52 is the first row past page one. Its translation starts at column 41, which is 38 + 3.
  EXPECT_EQ(pages[1][0].text.substr(41, 11), "second page");
  EXPECT_EQ(pages[1][55].line, 55);
  EXPECT_EQ(pages[32].size(), 15u);
  EXPECT_EQ(pages[32][14].text.substr(0, 17), "Comm Error Counts");
}

}  // namespace
