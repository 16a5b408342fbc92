/*
 * Prepares typed line text for the parser, which splits only at spaces, by upper-casing it and
 * spacing out operators. It also turns a single token into readable text. Operators are handled in
 * token-table order, and the helpers keep apart operators that only begin a longer one or are an
 * exponent's sign.
 */
#include "equation/equation_text.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dictionary/c_locale.h"
#include "dictionary/data_item.h"
#include "equation/equation.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks whether the text just before `end` spells a constant name; since E is one, any text
// ending in E counts.
bool EndsWithNamedConstant(const std::string& text, std::size_t end) {
  for (const char* name : NamedConstantNames) {
    const std::size_t n = std::strlen(name);
    if (end >= n && text.compare(end - n, n, name) == 0) return true;
  }
  return false;
}

// The operator found at `pos` is only the start of a longer operator there.
bool BeginsLongerOperator(const std::string& text, std::size_t pos, int code) {
  const std::size_t n = std::strlen(EquationTokenTable[code].text);
  for (int other = 0; other < kOperatorCount; ++other) {
    const char* longer = EquationTokenTable[other].text;
    const std::size_t k = std::strlen(longer);
    // At a '<' that begins '<=', the longer '<=' matches here, so the '<' is skipped and '<=' is
    // left to its own pass.
    if (k > n && std::strncmp(longer, EquationTokenTable[code].text, n) == 0 && text.compare(pos, k, longer) == 0)
      return true;
  }
  return false;
}

// A "+" or "-" at `pos` that is the sign of a number's exponent, as in 2.5E-3.
bool IsExponentSign(const std::string& text, std::size_t pos) {
  // At least an E and one mantissa character must come before the sign, and a digit must follow
  // it.
  if ((text[pos] != '+' && text[pos] != '-') || pos < 2 || text[pos - 1] != 'E') return false;
  if (pos + 1 >= text.size() || !IsDigit(text[pos + 1])) return false;
  std::size_t start = pos - 1;
  bool digit = false;
  while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '.')) {
    digit = digit || IsDigit(text[start - 1]);
    --start;
  }
  if (!digit) return false;
  // The mantissa must stand alone, not end a name such as TEMPFLOAT1.
  const unsigned char before = start > 0 ? static_cast<unsigned char>(text[start - 1]) : ' ';
  return !(std::isalnum(before) || before == '_' || before == '@');
}

}  // namespace

void NormaliseEquationText(const CEquation& line, std::string& text) {
  // Comment text is kept exactly as typed, case included.
  if (line.IsComment()) return;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int code = 0; code < kOperatorCount; ++code) {
    const char* token = EquationTokenTable[code].text;
    const std::size_t n = std::strlen(token);
    std::size_t pos = 0;
    while ((pos = text.find(token, pos)) != std::string::npos) {
      std::size_t end = pos + n;
      if (BeginsLongerOperator(text, pos, code) || IsExponentSign(text, pos)) {
        pos = end;
        continue;
      }
      const bool minus_digit = code == kTokMinus && end < text.size() && IsDigit(text[end]);
      // No space is added when '=' follows the operator, or when a digit follows a minus, so -1
      // stays one number.
      if (end < text.size() && text[end] != ' ' && text[end] != '=' && !minus_digit) text.insert(end, 1, ' ');
      // A space goes before the operator only after a digit or a constant name. USERFLOAT1+2.5
      // becomes USERFLOAT1 + 2.5, and USERFLOAT1-1 becomes USERFLOAT1 -1, which the parser reads
      // as a subtraction.
      if (pos > 0 && text[pos - 1] != ' ' && (IsDigit(text[pos - 1]) || EndsWithNamedConstant(text, pos))) {
        text.insert(pos, 1, ' ');
        // The insertion before the operator shifts it right by one, so `end` moves with it.
        ++end;
      }
      pos = end;
    }
  }
}

std::string DescribeEquationToken(const std::string& token) {
  if (!token.empty() && token[0] == '@') {
    const uint32_t id = static_cast<uint32_t>(std::strtoul(token.c_str() + 1, nullptr, 10));
    const DataItemDef* def = FindDataItemDef(id);
    if (!def) return "???";
    const char* directory = def->directory < kDirectoryCount ? DirectoryNames[def->directory] : "";
    // The low byte is the instance number; %.0d prints nothing for 0, so offset 0 shows as empty
    // parentheses.
    if (def->instance_count > 0) return FormatC("%s(%.0d) %s", directory, static_cast<int>(id & 0xFF), def->long_name);
    return FormatC("%s %s", directory, def->long_name);
  }
  std::string upper = token;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}
