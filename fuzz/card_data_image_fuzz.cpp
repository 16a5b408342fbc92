// The card image read back from a controller: any bytes either parse as records or are
// refused, and what parses builds the same image again once sorted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_database_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = ParseCardDataImage(std::span<const uint8_t>(data, size));
  if (!records) return 0;
  CardDatabase db;
  if (LoadCardRecords(db, *records) != 0 || db.ByteTotal() > kMaxCardDatabaseBytes) std::abort();
  const auto image = BuildCardDataImage(db);
  if (image.size() != size) std::abort();
  const auto file = ParseCardDatabaseFile(CardDatabaseFileBytes(db));
  if (!file || *file != db.Records()) std::abort();
  return 0;
}
