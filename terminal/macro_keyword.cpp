/*
 * Sorts a typed or macro line into one of the terminal's keywords and reads the numbers ADDRESS
 * and DELAY take. ClassifyTerminalLine tests the rows of kKeywords in order against the line's
 * first letters and hands back the rest of the line as the argument, unparsed. The parsers then
 * skip blanks and one sign and read decimal digits up to the first other character, holding the
 * value at its type's limit.
 */
#include "terminal/macro_keyword.h"

#include <cctype>
#include <climits>

namespace {

struct KeywordRow {
  const char* word;
  MacroKeyword keyword;
  bool wholeLine;
};

// The order of the test: the first row that matches wins.
constexpr KeywordRow kKeywords[] = {
    {"PLAY", MacroKeyword::Play, false},      {"CLS", MacroKeyword::Cls, true},
    {"ECHO", MacroKeyword::Echo, false},      {"PROMPT", MacroKeyword::Prompt, false},
    {"ADDRESS", MacroKeyword::Address, false}, {"DELAY", MacroKeyword::Delay, false},
    {"WAITFOR", MacroKeyword::WaitFor, false}, {"LOG", MacroKeyword::Log, false},
    {"EXIT", MacroKeyword::Exit, true},
};

// The cast to unsigned char keeps std::isspace defined for bytes above 127, which a plain char
// would pass as negative.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Skips blanks and a sign; returns whether the sign was a minus.
bool SkipBlanksAndSign(std::string_view& text) {
  text = TrimLeadingBlanks(text);
  bool negative = false;
  // Only one sign is taken: "--5" leaves "-5", whose '-' stops the digit loops at once, so the
  // number is 0 and its text empty.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return negative;
}

}  // namespace

bool StartsWithNoCase(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

TerminalLine ClassifyTerminalLine(std::string_view line) {
  for (const KeywordRow& row : kKeywords) {
    const std::string_view word(row.word);
    // CLS and EXIT must fill the line exactly, so "CLS 1" or "EXITNOW" matches no row and goes to
    // the controller as it is.
    const bool match = row.wholeLine ? line.size() == word.size() && StartsWithNoCase(line, word)
                                     : StartsWithNoCase(line, word);
    if (match) return TerminalLine{row.keyword, std::string(line.substr(word.size()))};
  }
  return TerminalLine{MacroKeyword::None, std::string(line)};
}

int ParseAddressArgument(std::string_view text) {
  const bool negative = SkipBlanksAndSign(text);
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Capping at INT_MAX + 1 keeps the sum from overflowing on any number of digits yet lets
    // "-2147483648" reach INT_MIN once negated; "3000000000" is cut to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

std::string AddressArgumentText(std::string_view text) {
  const bool negative = SkipBlanksAndSign(text);
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return {};
  // Leading zeros stay as written: "+007" gives "007".
  return (negative ? "-" : "") + std::string(text.substr(0, digits));
}

std::uint32_t ParseDelaySeconds(std::string_view text) {
  const bool negative = SkipBlanksAndSign(text);
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Past the limit the sign is ignored too, so "-99999999999" also gives 4294967295.
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  const auto n = static_cast<std::uint32_t>(value);
  // Unsigned negation wraps: "-1" gives 4294967295.
  return negative ? static_cast<std::uint32_t>(0u - n) : n;
}
