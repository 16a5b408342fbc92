/*
 * Parses dialog integer fields and builds the refusal texts; CheckIntegerField parses with
 * ParseDialogInteger, then checks the range, and writes *value only when both pass.
 */
#include "views/dialog_checks.h"

#include <charconv>

#include "dictionary/c_locale.h"

std::string IntegerRangeMessage(long lo, long hi) {
  return FormatC("Enter an integer between %ld and %ld.", lo, hi);
}

std::optional<long> ParseDialogInteger(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Refuses trailing characters such as "12a" and empty text, which includes all-blank input and a
  // lone "+"; the plus is stripped above because from_chars takes no leading plus.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<std::string> CheckIntegerField(std::string_view text, long lo, long hi, int* value) {
  const std::optional<long> v = ParseDialogInteger(text);
  if (!v) return std::string(kEnterAnInteger);
  if (*v < lo || *v > hi) return IntegerRangeMessage(lo, hi);
  *value = static_cast<int>(*v);
  return std::nullopt;
}
