#include "config/program_code_commands.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "dictionary/c_locale.h"

namespace {

// Appends a number as "%.Nd" writes it: a minus sign, then at least `digits` digits.
void AppendNumber(std::string& out, int number, int digits) {
  char text[16];
  const auto magnitude = static_cast<std::uint32_t>(number < 0 ? -static_cast<std::int64_t>(number) : number);
  char* end = std::to_chars(text, text + sizeof text, magnitude).ptr;
  if (number < 0) out += '-';
  for (auto n = end - text; n < digits; ++n) out += '0';
  out.append(text, static_cast<std::size_t>(end - text));
}

// "<word> <prefix> <code>" with the code in at least three digits ("%s %s %03.3d"),
// built in one pass with room for `tail` more bytes.
std::string CodeCommand(const char (&word)[3], const std::string& prefix, int code, std::size_t tail) {
  std::string out;
  out.reserve(2 + 1 + prefix.size() + 1 + 11 + tail);
  out.append(word, 2);
  out += ' ';
  out += prefix;
  out += ' ';
  AppendNumber(out, code, 3);
  return out;
}

}  // namespace

std::string ReadValueCommand(const std::string& prefix, int code) { return CodeCommand("PV", prefix, code, 0); }

std::string WriteValueCommand(const std::string& prefix, int code, const std::string& value) {
  std::string out = CodeCommand("PC", prefix, code, 1 + value.size());
  out += ' ';
  out += value;
  return out;
}

std::string WriteLevelCommand(const std::string& prefix, int code, int level) {
  std::string out = CodeCommand("XC", prefix, code, 12);
  out += ' ';
  AppendNumber(out, level, 1);
  return out;
}

std::string LevelRefusedText(int level, const char* folder, const std::string& name) {
  return FormatC("Unable to set security level %d for %s %s\n", level, folder, name.c_str());
}
