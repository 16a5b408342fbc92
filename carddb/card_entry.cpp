/*
 * Checks on the dialog's texts as they stand, each answering its refusal text or null.
 */
#include "carddb/card_entry.h"

#include "carddb/card_record.h"

std::optional<std::string> CheckCardEntryLength(const CardEntry& entry) {
  const std::size_t total =
      entry.key.size() + entry.pin.size() + entry.field1.size() + entry.field2.size() + entry.field3.size();
  // A total of 127 passes and 128 is refused.
  if (total >= kCardEntryLengthLimit) return kRecordTooLongMessage;
  return std::nullopt;
}

std::optional<std::string> ValidateHexKey(std::string_view key) {
  // Only leading spaces are skipped, so a key of blanks alone counts as empty, while a blank
  // inside or after the digits is refused.
  const std::string_view digits = SkipBlanks(key);
  if (digits.empty()) return kEmptyKeyMessage;
  for (char c : digits) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return kBadKeyMessage;
  }
  return std::nullopt;
}

std::optional<std::string> CheckCardField(std::string_view field) {
  if (field.find(',') != std::string_view::npos) return kCommaInFieldMessage;
  return std::nullopt;
}
