// The rules of the entries that stand on their own: the summary report print time, prompt
// lengths, batches and recipes, and the controller's time and date entries.
#include <gtest/gtest.h>

#include "dictionary/check_lists.h"
#include "dictionary/check_test_support.h"
#include "dictionary/entry_checks.h"

namespace {

// Times are two digits, a colon, two digits and a suffix letter, in either case. With P, 12:30 is
// accepted but 13:00 is not. With A, 00:30 is refused, and 24:00 is refused under M, where 23:59
// and 00:00 pass. An empty time passes unless 738 Summary Report Interval is 4.
TEST(EntryChecks, SummaryReportPrintTime) {
  ExpectRuleTable("Entry is out of specified range.", {
      {"737 Summary Report Print Time", {}, Text("12:30P"), 1},
      {"737 Summary Report Print Time", {}, Text("24:00M"), 4},
      {"737 Summary Report Print Time", {}, Text("23:59M"), 1},
      {"737 Summary Report Print Time", {}, Text("13:00P"), 4},
      {"737 Summary Report Print Time", {}, Text("00:00m"), 1},
      {"737 Summary Report Print Time", {}, Text("00:30A"), 4},
      {"737 Summary Report Print Time", {}, Text("12:30p"), 1},
      {"737 Summary Report Print Time", {}, Text("01:05a"), 1},
      {"737 Summary Report Print Time", {}, Text("11:60A"), 4},
      {"737 Summary Report Print Time", {}, Text("12:30X"), 4},
      {"737 Summary Report Print Time", {}, Text("12:30PM"), 4},
      {"737 Summary Report Print Time", {}, Text("1:30PM"), 4},
      {"737 Summary Report Print Time", {}, Text("12-30P"), 4},
      {"737 Summary Report Print Time", {}, Text("1a:30P"), 4},
      {"737 Summary Report Print Time", {}, Text(""), 1},
      {"737 Summary Report Print Time", {{"738 Summary Report Interval", 4}}, Text(""), 4},
      {"737 Summary Report Print Time", {{"738 Summary Report Interval", 4}}, Text("06:00A"), 1},
  });
}

// With input type 2 the length may be up to 20, and with type 1 it may be 9. With no type set, 10
// gives 3. Prompt 5 follows its own type item 777, not prompt 1's.
TEST(EntryChecks, PromptLengthFitsType) {
  ExpectRuleTable("Entry is out of specified range.", {
      {"766 Prompt 1 Length", {{"765 Prompt 1 Input Type", 2}}, Byte(21), 4},
      {"766 Prompt 1 Length", {{"765 Prompt 1 Input Type", 2}}, Byte(20), 1},
      {"766 Prompt 1 Length", {}, Byte(10), 3},
      {"766 Prompt 1 Length", {{"765 Prompt 1 Input Type", 1}}, Byte(9), 1},
      {"778 Prompt 5 Length", {{"777 Prompt 5 Input Type", 2}}, Byte(15), 1},
      {"778 Prompt 5 Length", {{"765 Prompt 1 Input Type", 2}}, Byte(15), 3},
  });
}

TEST(EntryChecks, WherePromptsApply) {
  // A prompt's items apply only when 761 Prompts Used reaches that prompt's number: 4 prompts
  // leave prompt 5 out. The timeout applies from one prompt on.
  EXPECT_FALSE(AppliesIn("764 Prompt 1 Message", ImageWith({})));
  EXPECT_TRUE(AppliesIn("764 Prompt 1 Message", ImageWith({{"761 Prompts Used", 1}})));
  EXPECT_FALSE(AppliesIn("776 Prompt 5 Message", ImageWith({{"761 Prompts Used", 4}})));
  EXPECT_TRUE(AppliesIn("777 Prompt 5 Input Type", ImageWith({{"761 Prompts Used", 5}})));
  EXPECT_FALSE(AppliesIn("772 Prompt 3 Length", ImageWith({{"761 Prompts Used", 2}})));
  EXPECT_TRUE(AppliesIn("762 Prompt Timeout", ImageWith({{"761 Prompts Used", 1}})));
  EXPECT_FALSE(AppliesIn("763 Prompt Validation", ImageWith({})));
}

// The two items that the catalogue gives a list without a rule of the table: each applies
// while the setting it belongs to is on, and then takes any value.
TEST(EntryChecks, PulsesPerAmountAndRecipeNameFollowTheirSetting) {
  EXPECT_FALSE(AppliesIn("102 Pulse Out 1 Pulses/Amount", ImageWith({})));
  EXPECT_TRUE(AppliesIn("102 Pulse Out 1 Pulses/Amount", ImageWith({{"101 Pulse Output Function", 1}})));
  EXPECT_FALSE(AppliesIn("002 Recipe Name", ImageWith({})));
  // With 001 Recipe Used set as {1, 3}, the recipe name applies for instance 3 and not for
  // instance 2.
  EXPECT_FALSE(AppliesIn("002 Recipe Name", ImageWith({{"001 Recipe Used", 1, 3}}), 2));
  EXPECT_TRUE(AppliesIn("002 Recipe Name", ImageWith({{"001 Recipe Used", 1, 3}}), 3));
  const ConfigImage on = ImageWith({{"101 Pulse Output Function", 1}, {"001 Recipe Used", 1}});
  // Once applicable, each of these items accepts the value with result 1.
  EXPECT_EQ(CheckProposedValue(ListOf("102 Pulse Out 1 Pulses/Amount"), on, Float(999.99), 0, 0).result, 1);
  EXPECT_EQ(CheckProposedValue(ListOf("002 Recipe Name"), on, Text("DIESEL"), 0, 0).result, 1);
}

TEST(EntryChecks, TransactionStorageWarnings) {
  // Keeping 141 at 5 passes, while changing it gives the erase warning with result 2. 739 warns
  // both when set from unset and when set to its current value 1.
  ExpectRuleTable("Transaction storage will be erased.", {
      {"141 Batches per Transaction", {{"141 Batches per Transaction", 5}}, Byte(5), 1},
      {"141 Batches per Transaction", {{"141 Batches per Transaction", 5}}, Byte(6), 2},
      {"739 User Text Archived", {}, Byte(0), 2},
      {"739 User Text Archived", {{"739 User Text Archived", 1}}, Byte(1), 2},
  });
}

// Clearing a recipe passes while another recipe stays in use, and gives 3 when none would be left,
// including on an empty image.
TEST(EntryChecks, SomeRecipeStaysInUse) {
  ExpectRuleTable("At least one recipe must be configured.", {
      {"001 Recipe Used", {{"001 Recipe Used", 1, 5}}, Byte(0), 1, {}, 3},
      {"001 Recipe Used", {{"001 Recipe Used", 1, 3}}, Byte(0), 3, {}, 3},
      {"001 Recipe Used", {{"001 Recipe Used", 1, 11}}, Byte(0), 1, {}, 0},
      {"001 Recipe Used", {}, Byte(1), 1, {}, 3},
      {"001 Recipe Used", {}, Byte(0), 3, {}, 3},
  });
}

// The time and date entries belong to no item; their lists are run directly.
struct EntryCase {
  const CheckList* list;
  int value;
  // first and second are the two indexes passed to CheckProposedValue; the date entries use them
  // for the other two parts of the date.
  int first;
  int second;
  int expected;
  // Copied into the image's controller settings; only the hour check below depends on it.
  bool twenty_four_hour = false;
};

void ExpectEntries(const char* message, const std::vector<EntryCase>& cases) {
  EnsureLiterals();
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.first) + " " + std::to_string(c.second));
    ConfigImage image;
    // With twenty_four_hour false, an hour of 13 gives 3, while with it true the same hour passes.
    image.controller.time_24_hour = c.twenty_four_hour;
    const CheckOutcome outcome = CheckProposedValue(c.list, image, Word(c.value), c.first, c.second);
    EXPECT_EQ(outcome.result, c.expected);
    // A message is checked only for failing results. outcome.message points to the text pointer,
    // hence the dereference.
    if (c.expected != 1) {
      ASSERT_NE(outcome.message, nullptr);
      EXPECT_STREQ(*outcome.message, message);
    }
  }
}

TEST(EntryChecks, TimeEntries) {
  ExpectEntries("Hours do not correspond to time type.", {
      {&kHourChecks, 13, 0, 0, 3},
      {&kHourChecks, 13, 0, 0, 1, true},
      {&kHourChecks, 12, 0, 0, 1},
      {&kHourChecks, 0, 0, 0, 1},
  });
  ExpectEntries("Entry is out of specified range.", {
      {&kMinuteChecks, 59, 0, 0, 1},
      {&kMinuteChecks, 60, 0, 0, 4},
      {&kTwelveHourChecks, 0, 0, 0, 4},
      {&kTwelveHourChecks, 1, 0, 0, 1},
      {&kTwelveHourChecks, 12, 0, 0, 1},
      {&kTwelveHourChecks, 13, 0, 0, 4},
      {&kTwentyFourHourChecks, 0, 0, 0, 1},
      {&kTwentyFourHourChecks, 23, 0, 0, 1},
      {&kTwentyFourHourChecks, 24, 0, 0, 4},
  });
}

// The day entry carries month and year in its indexes, the year entry month and day.
TEST(EntryChecks, DateEntries) {
  // Day entries pass month then year, and year entries month then day. Two-digit years are
  // accepted alongside four-digit ones: 29 February passes for 2024 and for 24 but not for 2023.
  // Years run from 2002 to 2099 or 2 to 99; 2001, 2100, 1 and 100 are refused.
  ExpectEntries("Entry is out of specified range.", {
      {&kMonthChecks, 0, 0, 0, 4},
      {&kMonthChecks, 1, 0, 0, 1},
      {&kMonthChecks, 12, 0, 0, 1},
      {&kMonthChecks, 13, 0, 0, 4},
      {&kDayChecks, 31, 1, 2021, 1},
      {&kDayChecks, 31, 4, 2021, 4},
      {&kDayChecks, 30, 4, 2021, 1},
      {&kDayChecks, 29, 2, 2024, 1},
      {&kDayChecks, 29, 2, 2023, 4},
      {&kDayChecks, 29, 2, 24, 1},
      {&kDayChecks, 28, 2, 23, 1},
      {&kDayChecks, 0, 3, 2021, 4},
      {&kDayChecks, 31, 12, 2021, 1},
      {&kDayChecks, 32, 12, 2021, 4},
      {&kYearChecks, 2002, 1, 1, 1},
      {&kYearChecks, 2001, 1, 1, 4},
      {&kYearChecks, 2099, 12, 31, 1},
      {&kYearChecks, 2100, 1, 1, 4},
      {&kYearChecks, 2, 1, 1, 1},
      {&kYearChecks, 1, 1, 1, 4},
      {&kYearChecks, 99, 6, 30, 1},
      {&kYearChecks, 100, 1, 1, 4},
      {&kYearChecks, 24, 2, 29, 1},
      {&kYearChecks, 2023, 2, 29, 4},
      {&kYearChecks, 2021, 4, 31, 4},
      {&kYearChecks, 2021, 13, 1, 4},
  });
}

// Every fourth year is a leap year, a century only when it divides by 400. Within the
// controller's years 2002 to 2099 the rule is every fourth year.
TEST(EntryChecks, LeapYears) {
  // Checked against the full Gregorian rule, so 1900 and 2100 are not leap years while 2000 and
  // 2400 are.
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2400));
  EXPECT_FALSE(IsLeapYear(3000));
  for (int year = 2002; year <= 2099; ++year) EXPECT_EQ(IsLeapYear(year), year % 4 == 0) << year;
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(month, 2023), lengths[month - 1]) << month;
  EXPECT_EQ(DaysInMonth(2, 2096), 29);
  EXPECT_EQ(DaysInMonth(2, 2100), 28);
  // Months outside 1 to 12 have 0 days.
  EXPECT_EQ(DaysInMonth(0, 2024), 0);
  EXPECT_EQ(DaysInMonth(13, 2024), 0);
}

}  // namespace
