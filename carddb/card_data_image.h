// The controller's card image "CARDDATA.CFG": every record followed by a zero byte, a
// zero end marker, then the CRC-32 of all those bytes, most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CardDatabase;

inline constexpr const char kCardDataImageName[] = "CARDDATA.CFG";
inline constexpr const char kCardDataRemotePath[] = "CONFIG/CARDDATA.CFG";

// The size of the image of a database whose records take `byte_total` bytes.
constexpr std::size_t CardDataImageSize(std::size_t byte_total) { return byte_total + 5; }

std::vector<uint8_t> BuildCardDataImage(const CardDatabase& db);
// The same, calling `step` after each record; null once it answers false.
std::optional<std::vector<uint8_t>> BuildCardDataImage(const CardDatabase& db, const std::function<bool()>& step);

// The records of an image, in its order. Null unless the bytes are exactly such an image:
// non-empty records that fit a line of the card database file, no more of them than a database holds, the end
// marker, and a CRC-32 that matches.
std::optional<std::vector<std::string>> ParseCardDataImage(std::span<const uint8_t> image);
