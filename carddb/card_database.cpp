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

std::optional<std::string> StoreCardRecord(CardDatabase& db, int index, const std::string& record) {
  if (index >= db.GetCount()) {
    if (db.GetCount() >= static_cast<int>(kMaxCardRecords)) return kTooManyCardsMessage;
    if (db.ByteTotal() + record.size() + 1 > kMaxCardDatabaseBytes) return kAddTooBigMessage;
    db.InsertCardRecord(record);
    return std::nullopt;
  }
  if (db.ByteTotal() - db.Record(index).size() + record.size() > kMaxCardDatabaseBytes) return kModifyTooBigMessage;
  db.DeleteCardRecord(index);
  db.InsertCardRecord(record);
  return std::nullopt;
}
