#include "config/firmware_image.h"

#include <cstdio>
#include <memory>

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

std::array<uint8_t, 8> AppInfoBytes(const FirmwareImageInfo& info) {
  std::array<uint8_t, 8> out{};
  StoreBigEndian32(out.data(), info.size);
  StoreBigEndian32(out.data() + 4, info.crc);
  return out;
}

std::optional<float> ParseRevisionText(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size() < 7 ? bytes.size() : 7);
  // strtod stops at a NUL as at any other character that ends the number.
  return static_cast<float>(StrToDoubleC(text.c_str(), nullptr));
}
