// The "CorrantData" drag format of the folder tree: the whole item in the data, never
// a pointer. Eight bytes, little-endian: the kind (1 = a folder) and the folder slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char kCorrantDataFormat[] = "CorrantData";
inline constexpr const char kCorrantDataMimeType[] = "application/x-corrantdata";
inline constexpr int32_t kCorrantDataFolder = 1;

std::string EncodeCorrantFolder(int folder);
// The folder slot of a folder payload; nothing for any other length, kind or a slot
// outside 0 to 25.
std::optional<int> DecodeCorrantFolder(std::string_view data);
