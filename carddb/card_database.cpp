/*
 * Keeps the records sorted by byte value with a running byte total that each insert and delete
 * adjusts by the record's length plus one, its zero byte in the card image; StoreCardRecord checks
 * the limits before anything changes.
 */
#include "carddb/card_database.h"

#include <algorithm>

int CardDatabase::InsertCardRecord(std::string record) {
  if (records_.size() >= kMaxCardRecords) return 0;
  // std::string compares as unsigned bytes, as strcmp does.
  auto at = std::upper_bound(records_.begin(), records_.end(), record);
  byte_total_ += record.size() + 1;
  records_.insert(at, std::move(record));
  return GetCount();
}

int CardDatabase::IndexOfInserted(const std::string& record) const {
  const auto after = std::upper_bound(records_.begin(), records_.end(), record);
  if (after == records_.begin() || *(after - 1) != record) return -1;
  return static_cast<int>(after - records_.begin()) - 1;
}

int CardDatabase::DeleteCardRecord(int index) {
  auto at = records_.begin() + index;
  byte_total_ -= at->size() + 1;
  records_.erase(at);
  return GetCount();
}

void CardDatabase::RemoveAllCardRecords() {
  records_.clear();
  byte_total_ = 0;
}

std::optional<std::string> StoreCardRecord(CardDatabase& db, int index, const std::string& record, int* stored_at) {
  if (index >= db.GetCount()) {
    if (db.GetCount() >= static_cast<int>(kMaxCardRecords)) return kTooManyCardsMessage;
    if (db.ByteTotal() + record.size() + 1 > kMaxCardDatabaseBytes) return kAddTooBigMessage;
  } else {
    // On replacement the old record's plus one and the new record's plus one cancel out: a total
    // of 100 with an old 10-byte record and a new 12-byte one is checked as 102.
    if (db.ByteTotal() - db.Record(index).size() + record.size() > kMaxCardDatabaseBytes) return kModifyTooBigMessage;
    db.DeleteCardRecord(index);
  }
  db.InsertCardRecord(record);
  if (stored_at) *stored_at = db.IndexOfInserted(record);
  return std::nullopt;
}
