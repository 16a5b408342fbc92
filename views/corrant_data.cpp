#include "views/corrant_data.h"

#include "dictionary/data_item.h"

namespace {

// Writes the two 32-bit words of the folder drag payload and reads them back, refusing payloads of
// the wrong length, kind or slot.
void PutInt32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Least significant byte first: 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFFu));
}

int32_t GetInt32(std::string_view in) {
  uint32_t u = 0;
  // in[3] is read first and shifted up, so in[0] ends up as the lowest byte.
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(in[static_cast<std::size_t>(i)]);
  return static_cast<int32_t>(u);
}

}  // namespace

std::string EncodeCorrantFolder(int folder) {
  std::string out;
  PutInt32(out, kCorrantDataFolder);
  PutInt32(out, folder);
  return out;
}

std::optional<int> DecodeCorrantFolder(std::string_view data) {
  // The length check comes first, so both substr calls always have four bytes.
  if (data.size() != 8 || GetInt32(data.substr(0, 4)) != kCorrantDataFolder) return std::nullopt;
  const int32_t folder = GetInt32(data.substr(4, 4));
  // Slots outside 0 to kFolderCount − 1 are refused, even from a well-formed payload.
  if (folder < 0 || folder >= kFolderCount) return std::nullopt;
  return folder;
}
