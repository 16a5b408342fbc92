// The dotted text of a controller's IPv4 address, first octet the most significant byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "192.168.1.1" for 0xC0A80101.
std::string DottedAddress(uint32_t address);
// "a.b.c.d", each a number 0 to 255; nothing for anything else.
std::optional<uint32_t> ParseDottedIp(std::string_view text);
