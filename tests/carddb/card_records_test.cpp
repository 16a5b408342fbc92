// Card records, their order and the database's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carddb/card_database.h"
#include "carddb/card_entry.h"
#include "carddb/card_record.h"

namespace {

using Records = std::vector<std::string>;

// A database of `count` records of `length` characters each, all different.
CardDatabase Filled(int count, std::size_t length) {
  CardDatabase db;
  for (int i = 0; i < count; ++i) {
    std::string r = std::to_string(i);
    r.resize(length, 'X');
    EXPECT_EQ(db.InsertCardRecord(r), i + 1);
  }
  return db;
}

}  // namespace

TEST(CardRecord, FieldsByNumber) {
  struct Case {
    const char* record;
    int n;
    const char* field;
  } cases[] = {
      {"AB12,North,,Truck 7,0042", 0, "AB12"}, {"AB12,North,,Truck 7,0042", 1, "North"},
      {"AB12,North,,Truck 7,0042", 2, ""},     {"AB12,North,,Truck 7,0042", 3, "Truck 7"},
      {"AB12,North,,Truck 7,0042", 4, "0042"}, {"AB12,North,,Truck 7,0042", 5, ""},
      {"A,B", 3, ""},                          {"X, Y", 1, "Y"},
      {"", 0, ""},                             {"  7F,  a b ,c", 1, "a b "},
  };
  for (const Case& c : cases) EXPECT_EQ(GetCardField(c.record, c.n), c.field) << c.record << " field " << c.n;
}

TEST(CardRecord, PinAndMadeRecord) {
  EXPECT_EQ(CardPin("AB,,,,0007"), 7u);
  EXPECT_EQ(CardPin("AB,,,,"), 0u);
  EXPECT_EQ(CardPin("AB"), 0u);
  EXPECT_EQ(CardPin("AB,,,,12x4"), 12u);
  EXPECT_EQ(CardPin("AB,,,,99999999999999999999999999"), static_cast<unsigned long>(-1));

  EXPECT_EQ(MakeCardRecord("ab12", "", "", "", 7), "AB12,,,,0007");
  // Leading blanks of the key would make a different record for the same card.
  EXPECT_EQ(MakeCardRecord("  00fe", "Depot 1", " x", "", 9999), "00FE,Depot 1, x,,9999");
  EXPECT_EQ(MakeCardRecord("1", "", "", "", 0), "1,,,,0000");
}

TEST(CardDatabase, KeepsRecordsInByteOrderWithTheirByteTotal) {
  CardDatabase db;
  EXPECT_EQ(db.InsertCardRecord("B1,,,,0000"), 1);
  EXPECT_EQ(db.InsertCardRecord("A2,,,,0000"), 2);
  EXPECT_EQ(db.Records(), (Records{"A2,,,,0000", "B1,,,,0000"}));
  // Bytes compare unsigned: 0xE9 sorts after 'z'; a prefix sorts first; equal ones stay.
  db.InsertCardRecord("\xE9,,,,0000");
  db.InsertCardRecord("zz,,,,0000");
  db.InsertCardRecord("A");
  db.InsertCardRecord("A2,,,,0000");
  EXPECT_EQ(db.Records(),
            (Records{"A", "A2,,,,0000", "A2,,,,0000", "B1,,,,0000", "zz,,,,0000", "\xE9,,,,0000"}));
  EXPECT_EQ(db.ByteTotal(), 2u + 4 * 11 + 10);

  EXPECT_EQ(db.DeleteCardRecord(0), 5);
  EXPECT_EQ(db.ByteTotal(), 54u);
  db.RemoveAllCardRecords();
  EXPECT_EQ(db.GetCount(), 0);
  EXPECT_EQ(db.ByteTotal(), 0u);
}

TEST(CardDatabase, RefusesTheThousandAndFirstRecord) {
  CardDatabase db = Filled(1000, 10);
  EXPECT_EQ(db.InsertCardRecord("0"), 0);
  EXPECT_EQ(db.GetCount(), 1000);
  EXPECT_EQ(db.ByteTotal(), 11000u);
}

TEST(CardDatabase, EditsStayWithinTheLimits) {
  // 500 records of 130 characters: 65500 bytes.
  CardDatabase db = Filled(500, 130);
  ASSERT_EQ(db.ByteTotal(), 65500u);

  // A new card of 34 characters ends at 65535 exactly; one more character is refused.
  EXPECT_EQ(StoreCardRecord(db, db.GetCount(), std::string(35, 'F')), kAddTooBigMessage);
  EXPECT_EQ(db.GetCount(), 500);
  EXPECT_EQ(StoreCardRecord(db, db.GetCount(), std::string(34, 'F')), std::nullopt);
  EXPECT_EQ(db.ByteTotal(), 65535u);

  // Growing a card past the limit leaves it as it was; a change of the same size passes
  // and moves the card to its place.
  const std::string first = db.Record(0);
  EXPECT_EQ(StoreCardRecord(db, 0, first + "Z"), kModifyTooBigMessage);
  EXPECT_EQ(db.Record(0), first);
  std::string moved = first;
  moved[0] = 'Z';
  EXPECT_EQ(StoreCardRecord(db, 0, moved), std::nullopt);
  EXPECT_EQ(db.Records().back(), moved);
  EXPECT_EQ(db.ByteTotal(), 65535u);

  CardDatabase full = Filled(1000, 4);
  EXPECT_EQ(StoreCardRecord(full, 1000, "AB,,,,0000"), kTooManyCardsMessage);
  EXPECT_EQ(StoreCardRecord(full, 999, "AB,,,,0000"), std::nullopt);
}

TEST(CardEntry, ChecksOfTheEditDialog) {
  // 127 characters in all pass, 128 are refused.
  CardEntry entry{std::string(7, 'A'), "1234", std::string(40, 'x'), std::string(40, 'y'), std::string(36, 'z')};
  EXPECT_EQ(CheckCardEntryLength(entry), std::nullopt);
  entry.field3 += 'z';
  EXPECT_EQ(CheckCardEntryLength(entry), kRecordTooLongMessage);

  struct KeyCase {
    const char* key;
    std::optional<std::string> message;
  } keys[] = {{"ab12", std::nullopt}, {"  0F", std::nullopt}, {"", kEmptyKeyMessage}, {"   ", kEmptyKeyMessage},
              {"12G", kBadKeyMessage}, {"12 3", kBadKeyMessage}, {"-1", kBadKeyMessage}};
  for (const KeyCase& k : keys) EXPECT_EQ(ValidateHexKey(k.key), k.message) << '"' << k.key << '"';

  EXPECT_EQ(CheckCardField("Depot 1"), std::nullopt);
  EXPECT_EQ(CheckCardField("Smith, J"), kCommaInFieldMessage);
}
