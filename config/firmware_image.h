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

// The revision in the first bytes of "REV.TXT": at most 7 bytes holding a plain decimal
// number (leading blanks, digits with at most one point, then only blanks, line ends or
// zero bytes). Nothing when they hold anything else ("abc", "1e3", "inf", "0x1p3", "-1")
// or nothing at all: such a file says nothing about the revision on the server.
std::optional<float> ParseRevisionText(std::span<const uint8_t> bytes);
