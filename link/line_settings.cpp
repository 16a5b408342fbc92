/*
 * Parses and prints the mode text of a serial line. Parsing splits the text on commas, trims each
 * field and fills a local copy, which reaches the caller only when all four fields pass. Printing
 * writes the four fields back, with the parity letter in upper case.
 */
#include "link/line_settings.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be the number, so "96x" or an empty field fails.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

char ParityLetter(int parity) {
  // The bound leaves out the table's terminating NUL, so code 5 gives '?'.
  if (parity < 0 || parity >= static_cast<int>(sizeof(kParityLetters) - 1)) return '?';
  return kParityLetters[parity];
}

bool BuildLineSettings(std::string_view mode, LineSettings& settings) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t comma = mode.find(',', start);
    // A trailing comma makes an empty fifth field, so "9600,N,8,1," is refused.
    fields.push_back(Trim(mode.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 4) return false;

  LineSettings parsed;
  if (!ParseInt(fields[0], parsed.BaudRate) || parsed.BaudRate <= 0) return false;

  if (fields[1].size() != 1) return false;
  // Lower-case letters are accepted: "n" becomes 'N', index 0.
  char p = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
  bool found = false;
  for (int i = 0; kParityLetters[i]; ++i) {
    if (kParityLetters[i] == p) {
      parsed.Parity = i;
      found = true;
    }
  }
  if (!found) return false;

  if (!ParseInt(fields[2], parsed.ByteSize) || parsed.ByteSize < 5 || parsed.ByteSize > 8) return false;

  if (fields[3] == "1") parsed.StopBits = kOneStopBit;
  else if (fields[3] == "1.5") parsed.StopBits = kOnePointFiveStopBits;
  else if (fields[3] == "2") parsed.StopBits = kTwoStopBits;
  else return false;

  settings = parsed;
  return true;
}

std::string FormatLineSettings(const LineSettings& settings) {
  std::string out = std::to_string(settings.BaudRate);
  out += ',';
  out += ParityLetter(settings.Parity);
  out += ',';
  out += std::to_string(settings.ByteSize);
  out += ',';
  // One and a half stop bits print as 2, so "38400,n,8,1.5" comes back as "38400,N,8,2".
  out += settings.StopBits != kOneStopBit ? '2' : '1';
  return out;
}
