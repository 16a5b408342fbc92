// The files of a firmware upgrade and of the update check, as bytes: the firmware image's
// size and CRC-32, the descriptor "APPINFO.DAT" that goes to the controller before the
// image, and the revision text of the maker's "REV.TXT".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct FirmwareImageInfo {
  uint32_t size = 0;
  uint32_t crc = 0;  // 0 for an empty image
};

// Reads the whole image; nothing when it cannot be opened or read.
std::optional<FirmwareImageInfo> ReadFirmwareImage(const std::string& path);
// The size and CRC-32 of an image already read.
FirmwareImageInfo FirmwareImageInfoOf(std::span<const uint8_t> image);

// "APPINFO.DAT": the image's size, then its CRC-32, each big-endian.
std::array<uint8_t, 8> AppInfoBytes(const FirmwareImageInfo& info);

// The revision in the first bytes of "REV.TXT": of at most 7 bytes, after leading
// blanks (line ends among them, and a UTF-8 byte order mark where the file starts), the
// plain decimal number they start with (digits with at most one point),
// whatever follows it ("0.25 beta" is 0.25, "1e3" is 1). Nothing when they start with no
// number ("abc", "inf", "-1", ".x") or hold nothing at all: such a file says nothing
// about the revision on the server, and must not pass for the latest.
std::optional<float> ParseRevisionText(std::span<const uint8_t> bytes);
