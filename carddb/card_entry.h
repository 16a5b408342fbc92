// The checks of the card edit dialog, free of any widget, in the order the dialog runs
// them when OK is pressed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr int kMaxCardPin = 9999;
// ID, PIN and the three fields as typed hold fewer characters than this.
inline constexpr std::size_t kCardEntryLengthLimit = 128;

inline constexpr const char kRecordTooLongMessage[] =
    "Record Too Long - Total length (ID + PIN + FIELDS 1 - 3) exceeds max record size.";
inline constexpr const char kEmptyKeyMessage[] = "Key field cannot be empty";
inline constexpr const char kBadKeyMessage[] = "Must be a valid hexadecimal string (characters 0-9, a-f only)";
inline constexpr const char kCommaInFieldMessage[] =
    "A field cannot hold a comma: the comma separates the fields of a card record.";

// The texts of the dialog's boxes as they stand.
struct CardEntry {
  std::string key;
  std::string pin;
  std::string field1;
  std::string field2;
  std::string field3;
};

// Refuses entries whose texts add up to kCardEntryLengthLimit characters or more.
std::optional<std::string> CheckCardEntryLength(const CardEntry& entry);
// The key without its leading blanks must be a non-empty run of hexadecimal digits.
std::optional<std::string> ValidateHexKey(std::string_view key);
// A comma in a field would move the PIN and the fields after it.
std::optional<std::string> CheckCardField(std::string_view field);
