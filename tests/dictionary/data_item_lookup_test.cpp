#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dictionary/data_item.h"
#include "dictionary/data_item_test_support.h"

namespace {

TEST(DataItemLookup, MakeAndFindPulseOutput) {
  const DataItemDef* def = FindDefByName("102 Pulse Out 1 Pulses/Amount");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(MakeDataItemId(*def, 0), 0x04030000u);
  EXPECT_EQ(FindDataItemDef(0x04030000u), def);
  EXPECT_EQ(FindDataItemDef(0x04030001u), def);  // the instance offset is not used
}

TEST(DataItemLookup, IdsThatNameNoRecordGiveNull) {
  const DataItemId ids[] = {
      0x01030000u,  // type 1 has no index
      0x02030000u,  // type 2 has no index
      0x03030000u,  // type 3: an index whose 36 runs are all empty
      0xC8030000u,  // type 200
      0x04240000u,  // directory 36
      0x04FF0000u,  // directory 255
      0x04000000u,  // type 4 has no records in directory 0
      0x00120000u,  // directory 18 is empty for every type
      0x040A0700u,  // type 4 of directory 10 holds 7 records: index 7 is past the run
      0x0403FF00u,  // index 255
      0xFFFFFFFFu,
  };
  for (DataItemId id : ids) EXPECT_EQ(FindDataItemDef(id), nullptr) << std::hex << id;
  EXPECT_NE(FindDataItemDef(0x040A0600u), nullptr);  // the last record of that run
}

// Five arm commands repeat a neighbour's index field; the lookup goes by position, the id by
// the field, so their ids resolve to the neighbour.
TEST(DataItemLookup, RepeatedIndexesOfArmCommands) {
  struct Case {
    const char* name;
    uint32_t position_id;  // the id of the record's position in its run
    DataItemId made;       // what MakeDataItemId writes
    const char* found;     // what FindDataItemDef(made) returns
  };
  const Case cases[] = {
      {"Archived Transaction Retrieval - Number Back (0=current)", 0x07230B00u, 0x07230B00u,
       "Archived Transaction Retrieval - Number Back (0=current)"},
      {"Batch index to read (0=current batch)", 0x07230C00u, 0x07230B00u,
       "Archived Transaction Retrieval - Number Back (0=current)"},
      {"Recipe Index to Read/Write (1-12)", 0x07230D00u, 0x07230B00u,
       "Archived Transaction Retrieval - Number Back (0=current)"},
      {"SB - Set Batch Amount", 0x08230100u, 0x08230100u, "SB - Set Batch Amount"},
      {"Additive Mask for AU/AP/SB/SF (0-15)", 0x08230200u, 0x08230400u, "Reserved - future"},
      {"AB - Recipe Mask (0-4095)", 0x08230300u, 0x08230200u, "Additive Mask for AU/AP/SB/SF (0-15)"},
      {"Reserved - future", 0x08230400u, 0x08230300u, "AB - Recipe Mask (0-4095)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataItemDef* def = FindDefByName(c.name);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(FindDataItemDef(c.position_id), def);
    EXPECT_EQ(MakeDataItemId(*def, 0), c.made);
    EXPECT_EQ(FindDataItemDef(c.made), FindDefByName(c.found));
  }
  EXPECT_EQ(FindDataItemDef(0x07230E00u), nullptr);  // the run holds 14
  EXPECT_EQ(FindDataItemDef(0x08230500u), nullptr);  // and 5
}

// Every other record's id leads back to it, with any instance offset.
TEST(DataItemLookup, EveryOtherRecordRoundTrips) {
  int repeated = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (FindDataItemDef(MakeDataItemId(def, 0)) != &def) {
      ++repeated;
      EXPECT_EQ(def.directory, 35) << def.long_name;
      continue;
    }
    EXPECT_EQ(FindDataItemDef(MakeDataItemId(def, def.instance_count)), &def) << def.long_name;
  }
  EXPECT_EQ(repeated, 5);
}

TEST(DataItemLookup, ParseCodeNumberIsDecimal) {
  EXPECT_EQ(ParseCodeNumber("102 Pulse Out 1 Pulses/Amount"), 102);
  EXPECT_EQ(ParseCodeNumber("011 Add Inj 1 Amount/Cycle"), 11);  // not octal
  EXPECT_EQ(ParseCodeNumber("002 Recipe Name"), 2);
  EXPECT_EQ(ParseCodeNumber("08"), 8);
  EXPECT_EQ(ParseCodeNumber("Indicated Volume (IV)"), 0);
  EXPECT_EQ(ParseCodeNumber(" 1st Alarm in Transaction"), 0);
  EXPECT_EQ(ParseCodeNumber(""), 0);
  EXPECT_EQ(ParseCodeNumber(nullptr), 0);
  EXPECT_GT(ParseCodeNumber("99999999999999999999"), 0);  // bounded, no overflow
}

}  // namespace
