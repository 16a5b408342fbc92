// Firmware revisions by the CRC-32 of the firmware image, which the controller reports
// in reply to "GP".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct RevisionCrc {
  uint32_t crc;
  float revision;
};

// Ends with a row whose CRC is 0.
extern const RevisionCrc RevisionCrcTable[26];

// The revision this program was made for.
inline constexpr float PROGRAM_REVISION = 0.24f;

// The revision of a firmware checksum; nothing for a checksum in no row (0 included).
std::optional<float> LookupRevision(uint32_t crc);

// The checksum in a "GP" reply: hexadecimal digits from its fourth character, up to the
// first other character. Nothing when the reply holds no digit there or the number does
// not fit 32 bits.
std::optional<uint32_t> ParseRevisionReply(std::string_view reply);
