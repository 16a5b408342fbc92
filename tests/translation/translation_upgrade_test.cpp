/*
 * Checks the table of translation revisions and the per-step upgrade that inserts empty texts
 * into, or drops texts from, a list of translation texts. Each test builds 1804 numbered texts
 * with NumberedTexts and applies ApplyTranslationUpgradeStep either for one step or for steps 0 to
 * 24 in order. Moved texts are then found by their content with IndexOf, so each expected position
 * can be traced from the inserts and drops that come before it.
 */
#include "translation/translation_upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "translation_test_support.h"

namespace {

using translation_test::NumberedTexts;

// Gives texts.size() when the text is absent, which the deletion test uses to prove that a text is
// gone.
std::size_t IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

TEST(TranslationRevisions, ListAndLookup) {
  // The list is expected to hold revisions 0.00 to 0.24 at indices 0 to 24, ended by -1 at index
  // 25. FindTranslationRevision maps an exact value back to its index and gives -1 for any other
  // value, such as 0.235.
  EXPECT_EQ(TranslationRevisionList[0], 0.0f);
  EXPECT_EQ(TranslationRevisionList[24], 0.24f);
  EXPECT_EQ(TranslationRevisionList[25], -1.0f);
  EXPECT_EQ(FindTranslationRevision(0.23f), 23);
  EXPECT_EQ(FindTranslationRevision(0.0f), 0);
  EXPECT_EQ(FindTranslationRevision(0.235f), -1);
  EXPECT_EQ(FindTranslationRevision(-1.0f), -1);  // the end marker is no revision
}

TEST(TranslationUpgrade, StepsWithoutEntriesChangeNothing) {
  // Steps with no entries, including -1 and 25, which lie outside the table, must return false and
  // leave the list equal to a fresh one.
  for (int step : {0, 3, 8, 9, 11, 14, 16, 18, 19, 21, 22, 24, -1, 25}) {
    std::vector<std::string> texts = NumberedTexts(1804);
    EXPECT_FALSE(ApplyTranslationUpgradeStep(texts, step)) << step;
    EXPECT_EQ(texts, NumberedTexts(1804)) << step;
  }
}

TEST(TranslationUpgrade, InsertsBeforeTheOldText) {
  // Step 1: three texts before old 24, one before 594, two before 761, one before 1262,
  // three before 1263 and two before 1425.
  std::vector<std::string> texts = NumberedTexts(1804);
  ASSERT_TRUE(ApplyTranslationUpgradeStep(texts, 1));
  // The twelve empty texts are 3+1+2+1+3+2 from the six insert points listed above.
  ASSERT_EQ(texts.size(), 1804u + 12u);
  EXPECT_EQ(texts[23], "T23");
  EXPECT_EQ(texts[24], "");
  EXPECT_EQ(texts[26], "");
  EXPECT_EQ(texts[27], "T24");
  // The three inserts before old 24 and the one just before 594 put T594 at 594 + 4, with that
  // inserted empty text right in front of it.
  EXPECT_EQ(IndexOf(texts, "T594"), 594u + 4u);
  EXPECT_EQ(texts[594 + 3], "");
  EXPECT_EQ(IndexOf(texts, "T1263"), 1263u + 10u);
  EXPECT_EQ(texts[1263 + 9], "");
  // T1262 has 3+1+2 earlier inserts plus its own one ahead of it, so it lands at 1262 + 7 = 1269.
  // The three inserts before 1263 then push T1263 to 1263 + 10.
  EXPECT_EQ(texts[1263 + 6], "T1262");
}

TEST(TranslationUpgrade, DeletesAndPassesOverZeroPairs) {
  // Step 17: inserts before 1398, four before 1640 and two before 1656; drops 1636,
  // 1641, 1655 and 1663; every entry after a 0 is passed over.
  std::vector<std::string> texts = NumberedTexts(1804);
  ASSERT_TRUE(ApplyTranslationUpgradeStep(texts, 17));
  // One, four and two inserts make seven; four drops leave 1807 texts.
  EXPECT_EQ(texts.size(), 1804u + 7u - 4u);
  for (const char* gone : {"T1636", "T1641", "T1655", "T1663"}) EXPECT_EQ(IndexOf(texts, gone), texts.size()) << gone;
  // Only one insert lies before old 1398, so the empty text takes index 1398 and T1398 moves to
  // 1399.
  EXPECT_EQ(texts[1398], "");
  EXPECT_EQ(texts[1399], "T1398");
  const std::size_t t1635 = IndexOf(texts, "T1635");
  // T1636 is dropped, so T1637 follows T1635 directly.
  EXPECT_EQ(texts[t1635 + 1], "T1637");
  EXPECT_EQ(texts[t1635 + 2], "T1638");  // "0, 1638" inserted nothing
  EXPECT_EQ(texts[t1635 + 3], "T1639");
  // The four empty texts inserted before 1640 sit between T1639 and T1640. Dropping T1641 puts
  // T1642 right after T1640.
  for (int k = 4; k < 8; ++k) EXPECT_EQ(texts[t1635 + k], "") << k;
  EXPECT_EQ(texts[t1635 + 8], "T1640");
  EXPECT_EQ(texts[t1635 + 9], "T1642");
  const std::size_t t1656 = IndexOf(texts, "T1656");
  EXPECT_EQ(texts[t1656 - 1], "");
  EXPECT_EQ(texts[t1656 - 2], "");
  // T1655 is dropped and the two empty texts sit before T1656, so T1654 is three places back.
  EXPECT_EQ(texts[t1656 - 3], "T1654");
  // T1663 is dropped, so T1664 follows T1662.
  EXPECT_EQ(texts[IndexOf(texts, "T1662") + 1], "T1664");
}

TEST(TranslationUpgrade, Revision020InsertsAll75Texts) {
  std::vector<std::string> texts = NumberedTexts(1804);
  ASSERT_TRUE(ApplyTranslationUpgradeStep(texts, 20));
  EXPECT_EQ(texts.size(), 1804u + 75u);
  // The 75th entry inserts before old 1403, the last text that moves.
  const std::size_t t1403 = IndexOf(texts, "T1403");
  // All 75 inserts lie before old 1403, so T1403 moves by exactly 75.
  EXPECT_EQ(t1403, 1403u + 75u);
  EXPECT_EQ(texts[t1403 - 1], "");
  EXPECT_EQ(texts[t1403 - 2], "T1402");
  EXPECT_EQ(IndexOf(texts, "T1285") - IndexOf(texts, "T1284"), 29u);  // 28 texts between
}

TEST(TranslationUpgrade, WholeUpgradeFromTheFirstRevision) {
  std::vector<std::string> texts = NumberedTexts(1804);
  // The return value is ignored, because steps without entries are expected to leave the list as
  // it is.
  for (int step = 0; step < 25; ++step) ApplyTranslationUpgradeStep(texts, step);
  // Net texts gained by steps 1, 2, 4, 5, 6, 7, 10, 12, 13, 15, 17, 20 and 23, counting
  // neither the 0 pairs nor the texts dropped.
  EXPECT_EQ(texts.size(), 1804u + 12 + 10 + 7 + 9 + 15 + 1 + 7 + 8 + 41 + 43 + (7 - 4) + 75 + 4);
  // No step inserts before old 0 or 1, and none drops or inserts after old 1803.
  EXPECT_EQ(texts[0], "T0");
  EXPECT_EQ(texts[1], "T1");
  EXPECT_EQ(texts.back(), "T1803");
}

}  // namespace
