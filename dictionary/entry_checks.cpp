/*
 * Each check reads a proposed entry, and where needed the configuration image, and answers with
 * one of the kCheck results. Answer turns a refusal into a conflict, and InRange turns an
 * out-of-range value into malformed. PromptUsed and RecipeInUse instead return 1 or 0 to say
 * whether an item applies. The date checks lean on DaysInMonth, which gives 0 for a month outside
 * 1 to 12.
 */
#include "dictionary/entry_checks.h"

#include "dictionary/check_settings.h"

namespace {

int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }
int InRange(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high ? kCheckAccepted : kCheckMalformed; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Years below 100 are entered without the century.
int FullYear(int year) { return year < 100 ? 2000 + year : year; }

}  // namespace

// Example: "07:30p" gives hour 7 and minute 30 and is accepted; "13:00A" is malformed while
// "13:00M" is accepted.
int SummaryReportTimeText(const ConfigImage& image, const ProposedValue& value, int first, int) {
  const std::string_view text = TextOf(value);
  if (text.empty())
    return image.Whole("738 Summary Report Interval", first) == 0 ? kCheckAccepted : kCheckMalformed;
  if (text.size() != 6 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != ':' || !IsDigit(text[3]) ||
      !IsDigit(text[4]))
    return kCheckMalformed;
  const char type = text[5];
  const int hour = TwoDigits(text, 0);
  const int minute = TwoDigits(text, 3);
  if (minute > 59) return kCheckMalformed;
  if (type == 'M' || type == 'm') return hour < 24 ? kCheckAccepted : kCheckMalformed;
  if (type == 'A' || type == 'a' || type == 'P' || type == 'p')
    return hour >= 1 && hour <= 12 ? kCheckAccepted : kCheckMalformed;
  return kCheckMalformed;
}

// A prompt outside 0 to 4 is accepted. Example: a length of 12 on a prompt whose type item is not
// alphanumeric conflicts; a length of 21 is malformed whatever the type.
int PromptLengthFitsType(const ConfigImage& image, int prompt, const ProposedValue& value, int, int) {
  if (!IsMember(prompt, kPromptCount)) return kCheckAccepted;
  constexpr uint32_t kAlphanumeric = 2;
  const uint32_t length = WholeOf(value);
  if (length > 20) return kCheckMalformed;
  return Answer(length > 9 && image.Whole(kPromptTypeItems[prompt]) != kAlphanumeric);
}

// With "761 Prompts Used" at 2, prompts 0 and 1 apply and prompt 2 does not.
int PromptUsed(const ConfigImage& image, int prompt, const ProposedValue&, int, int) {
  return prompt >= 0 && image.Whole("761 Prompts Used") > static_cast<uint32_t>(prompt);
}

// Compares with the stored count, so re-entering the same number gives no warning.
int BatchCountChangeErasesStorage(const ConfigImage& image, const ProposedValue& value, int, int) {
  return WholeOf(value) != image.Whole("141 Batches per Transaction") ? kCheckWarning : kCheckAccepted;
}

// Example: clearing recipe 3 while every other recipe is unused conflicts; marking any recipe used
// is always accepted.
int SomeRecipeStaysInUse(const ConfigImage& image, const ProposedValue& value, int first, int) {
  if (WholeOf(value) != 0) return kCheckAccepted;
  for (int recipe = 0; recipe < kRecipeCount; ++recipe)
    if (recipe != first && image.Whole("001 Recipe Used", recipe) != 0) return kCheckAccepted;
  return kCheckConflict;
}

int RecipeInUse(const ConfigImage& image, const ProposedValue&, int first, int) {
  return image.Whole("001 Recipe Used", first) != 0;
}

// Refuses only values above 12 without the 24-hour type, so 0 passes either way and 13 conflicts
// on a 12-hour controller.
int HourSuitsTimeType(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(!image.controller.time_24_hour && WholeOf(value) > 12);
}

int MinuteInRange(const ConfigImage&, const ProposedValue& value, int, int) { return InRange(WholeOf(value), 0, 59); }

int TwelveHourInRange(const ConfigImage&, const ProposedValue& value, int, int) {
  return InRange(WholeOf(value), 1, 12);
}

int TwentyFourHourInRange(const ConfigImage&, const ProposedValue& value, int, int) {
  return InRange(WholeOf(value), 0, 23);
}

int MonthInRange(const ConfigImage&, const ProposedValue& value, int, int) { return InRange(WholeOf(value), 1, 12); }

// Here first is the month and second the year. Example: month 2 with year 24 reads as 2024 and
// allows days 1 to 29.
int DayInMonth(const ConfigImage&, const ProposedValue& value, int month, int year) {
  // A month not yet valid leaves the day its widest range; the month's own entry refuses it.
  const int days = DaysInMonth(month, FullYear(year));
  return InRange(WholeOf(value), 1, days ? static_cast<uint32_t>(days) : 31);
}

// A value above 9999 becomes 0 and fails the range. Example: month 2, day 29 and year 23 read as
// 2023, which has 28 February days, so the entry is malformed.
int YearMakesValidDate(const ConfigImage&, const ProposedValue& value, int month, int day) {
  const uint32_t entered = WholeOf(value);
  const int year = entered > 9999 ? 0 : FullYear(static_cast<int>(entered));
  if (year < 2002 || year > 2099) return kCheckMalformed;
  return day >= 1 && day <= DaysInMonth(month, year) ? kCheckAccepted : kCheckMalformed;
}

// The calendar's rule (a century only when it divides by 400). A reading that made only
// multiples of 1000 wait for 400 agrees with it on every year an entry may hold (2002 to 2099).
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
