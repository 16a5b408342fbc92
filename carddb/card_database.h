// The driver card database as a model: the card records kept in ascending byte order
// and the number of bytes they take in the controller's card image.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "carddb/card_record.h"

inline constexpr const char kTooManyCardsMessage[] =
    "Cannot add a new card. The maximum number of cards allowed (1000) have already been defined.";
inline constexpr const char kAddTooBigMessage[] =
    "Cannot add card... maximum database size allowed (65535 bytes) would be exceeded";
inline constexpr const char kModifyTooBigMessage[] =
    "Modification rejected... maximum database size allowed (65535 bytes) would be exceeded";

class CardDatabase {
 public:
  // Inserts before the first record that compares greater byte by byte, so equal records
  // stay together in the order they came. Returns the new count, or 0 when the database
  // already holds kMaxCardRecords (nothing inserted).
  int InsertCardRecord(std::string record);
  // Where InsertCardRecord put `record` (the last of its equals); -1 when absent.
  int IndexOfInserted(const std::string& record) const;
  // Removes record `index`, which must exist; returns the new count.
  int DeleteCardRecord(int index);
  void RemoveAllCardRecords();

  int GetCount() const { return static_cast<int>(records_.size()); }
  const std::string& Record(int index) const { return records_.at(static_cast<std::size_t>(index)); }
  const std::vector<std::string>& Records() const { return records_; }
  // The sum of (length + 1) over the records.
  std::size_t ByteTotal() const { return byte_total_; }

 private:
  std::vector<std::string> records_;
  std::size_t byte_total_ = 0;
};

// Stores the record made by an edit of row `index`: a new card when `index` is the
// count, else a replacement of that card (which may move to keep the order). Returns the
// refusal text when the database would pass its size limit or already holds the most
// cards, and then changes nothing. When stored, *stored_at (if given) is the record's
// index in the sorted list.
std::optional<std::string> StoreCardRecord(CardDatabase& db, int index, const std::string& record,
                                           int* stored_at = nullptr);
