// Integer fields of dialogs, free of any widget: the text read as a number and checked
// against its range, with the refusal texts that every dialog shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char kEnterAnInteger[] = "Please enter an integer.";

// "Enter an integer between <lo> and <hi>."
std::string IntegerRangeMessage(long lo, long hi);

// The text as a whole decimal number (blanks around it allowed), or nothing.
std::optional<long> ParseDialogInteger(std::string_view text);

// Reads `text` into *value when it is an integer from lo to hi; otherwise returns the
// refusal and leaves *value alone.
std::optional<std::string> CheckIntegerField(std::string_view text, long lo, long hi, int* value);
