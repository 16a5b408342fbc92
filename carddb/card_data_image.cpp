#include "carddb/card_data_image.h"

#include "carddb/card_database.h"
#include "foundation/crc32.h"

std::vector<uint8_t> BuildCardDataImage(const CardDatabase& db) {
  return *BuildCardDataImage(db, [] { return true; });
}

std::optional<std::vector<uint8_t>> BuildCardDataImage(const CardDatabase& db, const std::function<bool()>& step) {
  std::vector<uint8_t> image;
  image.reserve(CardDataImageSize(db.ByteTotal()));
  for (const std::string& record : db.Records()) {
    image.insert(image.end(), record.begin(), record.end());
    image.push_back(0);
    if (!step()) return std::nullopt;
  }
  image.push_back(0);  // end marker
  const uint32_t crc = Crc32(image.data(), image.size());
  for (int shift = 24; shift >= 0; shift -= 8) image.push_back(static_cast<uint8_t>(crc >> shift));
  return image;
}

std::optional<std::vector<std::string>> ParseCardDataImage(std::span<const uint8_t> image) {
  if (image.size() < 5 || image.size() > CardDataImageSize(kMaxCardDatabaseBytes)) return std::nullopt;
  const std::size_t body = image.size() - 4;
  uint32_t stored = 0;
  for (std::size_t i = body; i < image.size(); ++i) stored = (stored << 8) | image[i];
  if (Crc32(image.data(), body) != stored) return std::nullopt;

  std::vector<std::string> records;
  std::size_t pos = 0;
  while (image[pos] != 0) {  // the end marker stops the walk
    if (records.size() >= kMaxCardRecords) return std::nullopt;
    std::string record;
    while (pos < body && image[pos] != 0) {
      const uint8_t b = image[pos++];
      // A line end would split the record in the file, and the file's lines are limited.
      if (b == '\r' || b == '\n' || record.size() >= kMaxCardLineLength) return std::nullopt;
      record.push_back(static_cast<char>(b));
    }
    if (pos >= body) return std::nullopt;  // a record without its zero byte
    ++pos;
    if (pos >= body) return std::nullopt;  // no end marker
    records.push_back(std::move(record));
  }
  if (pos + 1 != body) return std::nullopt;  // bytes between the end marker and the CRC
  return records;
}
