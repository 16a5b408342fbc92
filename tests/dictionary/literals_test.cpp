/*
 * Checks the literal table. InitLiterals fills LiteralTable with DefaultLiterals' own pointers,
 * and chosen slots hold known text. InitLiteralsFrom refuses a source whose end-marker slot is
 * wrong or null, printing an assertion line to stderr.
 */
#include "dictionary/literals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Literals, TableHoldsEverySlot) {
  ASSERT_TRUE(InitLiterals());
  for (std::size_t i = 0; i < kLiteralCount; ++i) {
    ASSERT_NE(DefaultLiterals[i], nullptr) << i;
    // Pointers are compared, so each slot must hold the default string itself, not a copy.
    ASSERT_EQ(LiteralTable[i], DefaultLiterals[i]) << i;
  }
}

TEST(Literals, SpotChecks) {
  struct Slot {
    std::size_t slot;
    const char* text;
  };
  const Slot slots[] = {
      {0, "Corrant.net"},
      {75, "%"},
      {146, "NA"},
      {147, "Security"},
      {148, "Permissive 1"},
      {149, "Permissive 2"},
      {150, "1st/2nd Hi Flow"},
      {151, "Remote Start"},
      {1192, "#$%&*()-_+=,.?/;:'\""},
      {1193, "SPACE  ACCEPT  <  >"},
      {1549, "% Diff"},
      {1654, "Brenmoor comm aborted.  Changes not saved."},
      {1704, "Press \"ENTER\" key to reset pulse counts."},
      {1746, "SEVEN and ZERO enable and disable the System Task Monitor.  ENTER resets the Monitor.  CLEAR to exit."},
      {1787, "Modbus on comm "},
      {1791, "RX "},
      {1792, "TX "},
      {1802, "Comm Error Counts"},
      {1803, "LAST LITERAL"},
  };
  for (const auto& s : slots) EXPECT_STREQ(DefaultLiterals[s.slot], s.text) << "slot " << s.slot;
}

TEST(Literals, CompanyNameIsTheSettingsKey) { EXPECT_STREQ(DefaultLiterals[1747], kCompanyName); }

TEST(Literals, BadEndMarkerPrintsTheAssertionAndFails) {
  const char* bad[kLiteralCount];
  for (std::size_t i = 0; i < kLiteralCount; ++i) bad[i] = DefaultLiterals[i];
  // A trailing space alone is enough to fail the end-marker check.
  bad[kEndMarkerSlot] = "LAST LITERAL ";
  const char* table[kLiteralCount] = {};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(InitLiteralsFrom(table, bad));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nAssertion failed: literals, line 2707\n");

  bad[kEndMarkerSlot] = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(InitLiteralsFrom(table, bad));
  // The null case's stderr is captured and dropped, so only the failed result is checked.
  testing::internal::GetCapturedStderr();
}

}  // namespace
