// The card database file loader: any bytes either load as records or are refused, and
// what loads saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_database_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = ParseCardDatabaseFile(std::span<const uint8_t>(data, size));
  if (!lines) return 0;
  CardDatabase db;
  LoadCardRecords(db, *lines);
  const auto saved = CardDatabaseFileBytes(db);
  const auto again = ParseCardDatabaseFile(saved);
  if (!again) std::abort();
  CardDatabase reloaded;
  if (LoadCardRecords(reloaded, *again) != 0 || reloaded.Records() != db.Records()) std::abort();
  // Every loaded database makes an image that reads back as its records when it fits.
  if (db.ByteTotal() <= kMaxCardDatabaseBytes) {
    const auto image = ParseCardDataImage(BuildCardDataImage(db));
    if (!image || *image != db.Records()) std::abort();
  }
  return 0;
}
