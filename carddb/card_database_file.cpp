/*
 * Converts between the bytes of the card database file and its lines: ParseCardDatabaseFile splits
 * the bytes, LoadCardRecords replaces a database's records with those lines, and
 * CardDatabaseFileBytes writes the records back out, while the message builders word what parsing
 * found.
 */
#include "carddb/card_database_file.h"

#include <string>

#include "carddb/card_database.h"
#include "foundation/archive.h"
#include "foundation/name_list.h"

std::optional<CardDatabaseFileLines> ParseCardDatabaseFile(std::span<const uint8_t> bytes, std::size_t* zero_line) {
  CardDatabaseFileLines file;
  std::string line;
  bool overlong = false;
  std::size_t number = 1;
  auto end_line = [&] {
    if (overlong)
      file.overlong.push_back(number);
    else if (!line.empty())
      file.lines.push_back(std::move(line));
    line.clear();
    overlong = false;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == '\r' || b == '\n') {
      end_line();
      // CR LF is one line end: the LF is consumed here so it neither ends a second, empty line nor
      // moves the number on twice.
      if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++number;
      continue;
    }
    // A zero byte would end the record early in the card image.
    if (b == 0) {
      if (zero_line) *zero_line = number;
      return std::nullopt;
    }
    // A record the file's lines cannot hold is passed over to its end, not kept in part.
    if (line.size() >= kMaxCardLineLength) overlong = true;
    if (!overlong) line.push_back(static_cast<char>(b));
  }
  end_line();
  return file;
}

std::string ZeroByteCardLineMessage(std::size_t number) {
  return NamedRefusal(kUnexpectedFileFormatLead, "line " + std::to_string(number) + " holds a zero byte");
}

std::string OverlongCardLinesMessage(const std::vector<std::size_t>& numbers) {
  std::vector<std::string> names;
  for (std::size_t number : numbers) names.push_back(std::to_string(number));
  const std::string list = JoinNames(names);
  const bool one = numbers.size() == 1;
  return std::string(one ? "Line " : "Lines ") + list + " of the file " + (one ? "is" : "are") +
         " longer than 255 characters: " + (one ? "it was" : "they were") +
         " not loaded, and saving this database will not keep " + (one ? "it." : "them.");
}

std::vector<uint8_t> CardDatabaseFileBytes(const CardDatabase& db) {
  std::vector<uint8_t> bytes;
  // ByteTotal already counts one byte per record for its zero byte, so adding the count gives each
  // record its two bytes of CR LF.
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
