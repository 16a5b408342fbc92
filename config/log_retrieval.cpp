/*
 * Parses sequence numbers from reply text, strips file extensions, converts line ends to CR LF,
 * and keeps each controller's last retrieved transaction number as decimal text in the profile,
 * keyed by its MAC text.
 */
#include "config/log_retrieval.h"

#include <charconv>

#include "foundation/profile.h"

std::optional<std::uint32_t> ParseSequenceNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::uint32_t value = 0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
  // A number too large for 32 bits, such as "4294967296", yields no value; text without digits,
  // such as "-5" or "abc", yields 0.
  if (r.ec == std::errc::result_out_of_range) return std::nullopt;
  return r.ec == std::errc() ? value : 0;
}

std::string WithoutExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // A dot inside a folder name or leading the last component, as in "a.b/file" or ".profile",
  // keeps the whole path.
  if (dot == std::string_view::npos || dot <= start) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string LogFileText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::uint32_t RememberedTransaction(Profile& profile, const std::string& mac) {
  // Remembered text that overflows 32 bits also counts as 0.
  return ParseSequenceNumber(profile.GetString(kTransLogSequenceSection, mac, "")).value_or(0);
}

void RememberTransaction(Profile& profile, const std::string& mac, std::uint32_t sequence) {
  profile.WriteString(kTransLogSequenceSection, mac, std::to_string(sequence));
}
