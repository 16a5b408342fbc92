// The card database file loader: any bytes either load as records or are refused by the
// line they fault, and what loads saves and loads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_database_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::size_t zero_line = 0;
  const auto file = ParseCardDatabaseFile(std::span<const uint8_t>(data, size), &zero_line);
  if (!file) {
    // Refused for a zero byte alone, naming the line of the first (CR LF, a lone CR and a
    // lone LF each end one).
    const uint8_t* zero = std::find(data, data + size, 0);
    FUZZ_CHECK(zero != data + size);
    std::size_t line = 1;
    for (const uint8_t* p = data; p < zero; ++p)
      if (*p == '\n' || (*p == '\r' && p[1] != '\n')) ++line;
    FUZZ_CHECK(zero_line == line);
    return 0;
  }
  for (const std::string& line : file->lines) FUZZ_CHECK(!line.empty() && line.size() <= kMaxCardLineLength);
  CardDatabase db;
  LoadCardRecords(db, file->lines);
  const auto saved = CardDatabaseFileBytes(db);
  const auto again = ParseCardDatabaseFile(saved);
  FUZZ_CHECK(again.has_value() && again->overlong.empty());
  CardDatabase reloaded;
  FUZZ_CHECK(LoadCardRecords(reloaded, again->lines) == 0);
  FUZZ_CHECK(reloaded.Records() == db.Records());
  // Every loaded database makes an image that reads back as its records when it fits.
  if (db.ByteTotal() <= kMaxCardDatabaseBytes) {
    const auto image = ParseCardDataImage(BuildCardDataImage(db));
    FUZZ_CHECK(image && *image == db.Records());
  }
  return 0;
}
