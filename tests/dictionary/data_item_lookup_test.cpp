#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dictionary/data_item.h"

namespace {

const DataItemDef* FindByName(const char* long_name) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    if (std::strcmp(DataItemDefs[i].long_name, long_name) == 0) return &DataItemDefs[i];
  }
  return nullptr;
}

TEST(DataItemLookup, MakeAndFindPulseOutput) {
  const DataItemDef* def = FindByName("102 Pulse Out 1 Pulses/Amount");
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
