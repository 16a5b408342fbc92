// Print formats of report and display entries: the check of a format against the data
// type it prints, the format rebuilt from the catalogue, and the sample text that the
// editor shows for an entry.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/data_item.h"

inline constexpr int kFormatCheckCount = 8;
// Indexed by the result of ValidateFormatString.
extern const char* const FormatCheckMessages[kFormatCheckCount];

// An entry's format field holds 13 characters and a NUL.
inline constexpr std::size_t kFormatFieldSize = 14;

// 0 when `format` suits `data_type`, else the number of the first fault (FormatCheckMessages).
int ValidateFormatString(int data_type, std::string_view format);

// The data type an entry's format is checked against: text (0) for an entry that does not
// print a value, has no item, or prints an option text; else the item's type.
int FormatDataType(int entry_type, const DataItemDef* def);

// The catalogue's format with everything from its first "*" to its last replaced by the
// item's width, a point and its precision ("%*.*f" with 8 and 2 gives "%8.2f").
std::string RebuildItemFormat(const DataItemDef& def);

// The text a value entry shows in the editor: `format` applied to the item's largest
// value (a number item) or to its largest length of "N"s (a text item). A format that does
// not suit the item's type is never applied: the rebuilt catalogue format stands in.
std::string ItemSampleText(const DataItemDef& def, std::string_view format);
