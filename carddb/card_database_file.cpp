#include "carddb/card_database_file.h"

#include "carddb/card_database.h"

std::optional<std::vector<std::string>> ParseCardDatabaseFile(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines;
  std::string line;
  auto end_line = [&] {
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
  };
  for (uint8_t b : bytes) {
    if (b == '\r' || b == '\n') {
      end_line();
      continue;
    }
    // A zero byte would end the record early in the card image.
    if (b == 0 || line.size() >= kMaxCardLineLength) return std::nullopt;
    line.push_back(static_cast<char>(b));
  }
  end_line();
  return lines;
}

std::vector<uint8_t> CardDatabaseFileBytes(const CardDatabase& db) {
  std::vector<uint8_t> bytes;
  bytes.reserve(db.ByteTotal() + static_cast<std::size_t>(db.GetCount()));
  for (const std::string& record : db.Records()) {
    bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

int LoadCardRecords(CardDatabase& db, const std::vector<std::string>& lines) {
  db.RemoveAllCardRecords();
  int dropped = 0;
  for (const std::string& line : lines)
    if (db.InsertCardRecord(line) == 0) ++dropped;
  return dropped;
}
