/*
 * Maps a firmware CRC-32 to its revision: ParseRevisionReply turns the controller's "GP" reply
 * into a checksum, and LookupRevision scans the table for it. The table's last row has CRC 0 and
 * ends that scan.
 */
#include "config/device_revision.h"

const RevisionCrc RevisionCrcTable[26] = {
    {0x4FCA0B99, 0.00f}, {0x4FE14A4B, 0.01f}, {0xD194BBF7, 0.02f}, {0x5DB1EA51, 0.03f}, {0x6F3844A0, 0.04f},
    {0x60C17259, 0.05f}, {0xC587E3E5, 0.06f}, {0x14427BCD, 0.07f}, {0xFB17784D, 0.08f}, {0xDB104AE8, 0.09f},
    {0x68849539, 0.10f}, {0x629D2A5A, 0.11f}, {0x84C5284B, 0.12f}, {0xA0CDADAE, 0.13f}, {0x650F8FD1, 0.14f},
    {0x6617E411, 0.15f}, {0x7510672B, 0.16f}, {0x6B871589, 0.17f}, {0xE1DF7810, 0.18f}, {0xD50EBAB6, 0.19f},
    {0x240F27EB, 0.20f}, {0xC3E5E76C, 0.21f}, {0xC3003B44, 0.22f}, {0x02BE7CEE, 0.23f}, {0xC2041A43, 0.24f},
    {0, 0.0f},
};

std::optional<float> LookupRevision(uint32_t crc) {
  // The loop stops at the zero row, so a CRC of 0 is never matched and gives nothing.
  for (const RevisionCrc* row = RevisionCrcTable; row->crc != 0; ++row)
    if (row->crc == crc) return row->revision;
  return std::nullopt;
}

std::optional<uint32_t> ParseRevisionReply(std::string_view reply) {
  constexpr std::size_t kChecksumOffset = 3;  // after "GP" and a blank
  if (reply.size() <= kChecksumOffset) return std::nullopt;
  uint64_t value = 0;
  std::size_t digits = 0;
  for (std::size_t i = kChecksumOffset; i < reply.size(); ++i, ++digits) {
    const char c = reply[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    value = value * 16 + static_cast<uint64_t>(d);
    // Checked after each digit, so "GP 100000000" (nine digits) fails here; the 64-bit sum cannot
    // wrap before this test.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}
