/*
 * Text helpers over the comma-separated card record: reading a field, reading the PIN from it, and
 * building a record from the dialog's texts.
 */
#include "carddb/card_record.h"

#include <limits>

#include "dictionary/c_locale.h"

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

std::string GetCardField(std::string_view record, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    std::size_t comma = record.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  std::string_view rest = record.substr(start);
  // Trailing blanks stay: in "AB, x ,0001" field 1 is "x ".
  return std::string(SkipBlanks(rest.substr(0, rest.find(','))));
}

unsigned long CardPin(std::string_view record) {
  const std::string field = GetCardField(record, 4);
  constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();
  unsigned long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // The value times 10 plus the digit stays within kMax exactly when the value is at most (kMax
    // - digit) / 10.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

std::string MakeCardRecord(std::string_view key, std::string_view field1, std::string_view field2,
                           std::string_view field3, unsigned pin) {
  std::string record(SkipBlanks(key));
  for (char& c : record)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view field : {field1, field2, field3}) {
    record += ',';
    record += field;
  }
  record += ',';
  // A PIN of 7 becomes "0007"; 12345 keeps all five digits.
  record += FormatC("%04u", pin);
  return record;
}
