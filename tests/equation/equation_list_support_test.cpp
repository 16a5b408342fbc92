// The list's clipboard block and its printed pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation/equation_clipboard.h"
#include "equation/equation_print.h"
#include "equation_test_support.h"

namespace {

TEST(EquationClipboard, BlockCarriesEveryField) {
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 7, "USERBOOL1");
  // The final argument sets the disable flag, which the block stores as its fourth little-endian
  // 32-bit word.
  CEquation& line = AddLine(doc, kTypeUserFloat, 12, "5 IF NOT TEMPBOOL7", true);
  const std::string block = EncodeEquationItem(line);
  // That is 100 bytes: four 32-bit words for kind, type, number and disable flag, then 40 bytes of
  // values, 20 of kinds, 20 of operators and a 4-byte text length.
  ASSERT_EQ(block.size(), 4u + 12 + 40 + 20 + 20 + 4);
  EXPECT_EQ(block.substr(0, 16), std::string("\x01\0\0\0\x03\0\0\0\x0C\0\0\0\x01\0\0\0", 16));
  const std::optional<CEquation> back = DecodeEquationItem(block);
  ASSERT_TRUE(back);
  CEquation expected = line;
  expected.m_strText = back->m_strText;  // rebuilt by the pasting side
  EXPECT_EQ(*back, expected);

  // A comment line keeps its text in the block and decodes with it.
  CEquation& comment = AddComment(doc, "texts travel with comments");
  const std::optional<CEquation> note = DecodeEquationItem(EncodeEquationItem(comment));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->m_strText, ";  texts travel with comments");
}

TEST(EquationClipboard, RefusesForeignOrBrokenBlocks) {
  CEquationDoc doc;
  const std::string good = EncodeEquationItem(AddLine(doc, kTypeUserBool, 2, "USERBOOL1 AND TRUE"));
  // The empty block, and blocks one byte short of or past the exact size.
  std::vector<std::string> bad = {"", good.substr(0, good.size() - 1), good + "x"};
  auto patched = [&](std::size_t at, char c) {
    std::string b = good;
    b[at] = c;
    bad.push_back(b);
  };
  patched(0, 2);       // another kind
  patched(4, 21);      // type 21
  patched(12, 2);      // disable flag 2
  patched(56, 9);      // kind 9 in slot 0
  patched(76, 27);     // operator 27 in slot 0
  patched(96, 1);      // a text length past the block
  // A length of 1 plus one appended byte keeps the size consistent, so only the rule against text
  // on a non-comment line refuses it.
  std::string texted = good;
  texted[96] = 1;
  bad.push_back(texted + "x");  // text on a line that is not a comment
  for (const std::string& b : bad) EXPECT_FALSE(DecodeEquationItem(b)) << b.size();
}

TEST(EquationPrint, PagesAndHeading) {
  const struct {
    int rows;
    std::vector<std::size_t> per_page;
  } cases[] = {{0, {0}}, {52, {52}}, {53, {52, 1}}, {60, {52, 8}}, {108, {52, 56}}, {109, {52, 56, 1}}};
  for (const auto& c : cases) {
    const std::vector<EquationPrintPage> pages = LayOutEquationPages(std::vector<std::string>(c.rows, "row"));
    std::vector<std::size_t> per_page;
    for (const auto& p : pages) per_page.push_back(p.size());
    EXPECT_EQ(per_page, c.per_page) << c.rows;
    if (c.rows > 52) {
      EXPECT_EQ(pages[0].front().line, 4);
      EXPECT_EQ(pages[0].back().line, 55);
      EXPECT_EQ(pages[1].front().line, 0);
    }
  }
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from zero, so 2 prints as the third month; the heading
  // ends with a space.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  EXPECT_EQ(EquationPrintHeading("Prog1", when), "Prog1 - Printed March 05, 2024 09:07 ");
}

}  // namespace
