// The card database file loader: any bytes either load as records or are refused, and
// what loads saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_database_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = ParseCardDatabaseFile(std::span<const uint8_t>(data, size));
  if (!file) return 0;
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
