#include "config/firmware_image.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "dictionary/c_locale.h"
#include "foundation/byte_order.h"
#include "foundation/crc32.h"

std::optional<FirmwareImageInfo> ReadFirmwareImage(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  FirmwareImageInfo info;
  uint32_t reg;
  Crc32Init(&reg);
  uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    info.crc = Crc32Update(&reg, buffer, n);
    info.size += static_cast<uint32_t>(n);
  }
  if (std::ferror(f.get())) return std::nullopt;
  return info;
}

FirmwareImageInfo FirmwareImageInfoOf(std::span<const uint8_t> image) {
  FirmwareImageInfo info;
  uint32_t reg;
  Crc32Init(&reg);
  for (uint8_t b : image) info.crc = Crc32Update(&reg, b);
  info.size = static_cast<uint32_t>(image.size());
  return info;
}

std::array<uint8_t, 8> AppInfoBytes(const FirmwareImageInfo& info) {
  std::array<uint8_t, 8> out{};
  StoreBigEndian32(out.data(), info.size);
  StoreBigEndian32(out.data() + 4, info.crc);
  return out;
}

std::optional<float> ParseRevisionText(std::span<const uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size() < 7 ? bytes.size() : 7);
  // Blanks, then the number up to the first character that cannot continue it: "0.25
  // beta" is 0.25. A file that starts with no number says nothing about the revision.
  // Line ends count as blanks, and so does the byte order mark an editor may put first.
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t length = LeadingPlainDecimal(text.substr(start), false);
  if (length == 0) return std::nullopt;
  const std::string number(text.substr(start, length));
  return static_cast<float>(StrToDoubleC(number.c_str(), nullptr));
}
