/*
 * Converts a 32-bit IPv4 address to its dotted text and back, with the first octet in the high
 * byte.
 */
#include "link/ip_address.h"

#include <charconv>

std::string DottedAddress(uint32_t address) {
  return std::to_string(address >> 24 & 0xFF) + '.' + std::to_string(address >> 16 & 0xFF) + '.' +
         std::to_string(address >> 8 & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::optional<uint32_t> ParseDottedIp(std::string_view text) {
  uint32_t address = 0;
  for (int octet = 0; octet < 4; ++octet) {
    if (octet > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned v = 0;
    // from_chars takes no sign and no leading space, so "+1" and " 1" fail; the three-digit cap
    // rejects "0001" but lets "001" through.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end == text.data() || v > 255 || end - text.data() > 3) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    address = (address << 8) | v;
  }
  if (!text.empty()) return std::nullopt;
  return address;
}
