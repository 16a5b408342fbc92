// The card image read back from a controller: any bytes either parse as records or are
// refused, and what parses builds the same image again once sorted.
#include <cstddef>
#include <cstdint>
#include <span>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_database_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = ParseCardDataImage(std::span<const uint8_t>(data, size));
  if (!records) return 0;
  CardDatabase db;
  FUZZ_CHECK(LoadCardRecords(db, *records) == 0);
  FUZZ_CHECK(db.ByteTotal() <= kMaxCardDatabaseBytes);
  const auto image = BuildCardDataImage(db);
  FUZZ_CHECK(image.size() == size);
  const auto file = ParseCardDatabaseFile(CardDatabaseFileBytes(db));
  FUZZ_CHECK(file && file->overlong.empty() && file->lines == db.Records());
  return 0;
}
