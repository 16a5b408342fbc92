// Checks of entries that stand on their own: the summary report print time, the prompt
// lengths and where the prompts apply, the number of batches and the recipes in use, and
// the controller's time and date entries, which belong to no catalogue item.
#pragma once

#include "dictionary/item_check.h"

// "737 Summary Report Print Time": "HH:MMT" with T one of A, P, M in either case and
// nothing after; with M the hour is 0 to 23, else 1 to 12; minutes 0 to 59. Empty is
// allowed while the arm's "738 Summary Report Interval" is 0. Anything else is malformed.
int SummaryReportTimeText(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Prompt families; the member is the prompt (0 to 4). A length above 20 is malformed, one
// above 9 needs an alphanumeric prompt. A prompt applies while "761 Prompts Used" counts
// it in.
int PromptLengthFitsType(const ConfigImage& image, int prompt, const ProposedValue& value, int first, int second);
int PromptUsed(const ConfigImage& image, int prompt, const ProposedValue& value, int first, int second);

// "141 Batches per Transaction": a change erases the stored transactions (a warning).
int BatchCountChangeErasesStorage(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "001 Recipe Used" of the recipe of the first index: some recipe must stay in use.
int SomeRecipeStaysInUse(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "002 Recipe Name" applies while "001 Recipe Used" of its recipe (the first index) is set.
int RecipeInUse(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Time and date entries. The hour must suit the time type (1 to 12 unless the 24-hour
// type is set; 0 always passes). Out of range is malformed: minutes 0 to 59, the 12-hour
// hour 1 to 12, the 24-hour hour 0 to 23, the month 1 to 12, the day 1 to the length of
// the month of the first index in the year of the second, the year 2002 to 2099 (below 100
// it counts from 2000) making a valid date with the month of the first index and the day
// of the second.
int HourSuitsTimeType(const ConfigImage& image, const ProposedValue& value, int first, int second);
int MinuteInRange(const ConfigImage& image, const ProposedValue& value, int first, int second);
int TwelveHourInRange(const ConfigImage& image, const ProposedValue& value, int first, int second);
int TwentyFourHourInRange(const ConfigImage& image, const ProposedValue& value, int first, int second);
int MonthInRange(const ConfigImage& image, const ProposedValue& value, int first, int second);
int DayInMonth(const ConfigImage& image, const ProposedValue& value, int first, int second);
int YearMakesValidDate(const ConfigImage& image, const ProposedValue& value, int first, int second);

// The calendar's rule: every fourth year, but not a century unless it divides by 400.
bool IsLeapYear(int year);
// Days of a month (1 to 12) of a year; 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year);
