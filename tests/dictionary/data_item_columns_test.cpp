// Every column of the records whose values the item tables give in full.
#include <gtest/gtest.h>

#include <cstring>

#include "dictionary/data_item.h"
#include "dictionary/data_item_test_support.h"

namespace {

// C and R turn a window offset into the absolute location the records store, so each row can be
// written as an offset.
constexpr uint32_t C(uint32_t offset) { return ConfigLocation(offset); }
constexpr uint32_t R(uint32_t offset) { return RunDataLocation(offset); }

// A record's expected columns. A slot of -1 stands for a null reference, since SlotOf gives -1 for
// null. short_text, when not null, is compared with the factory text of short_slot.
struct Row {
  const char* long_name;
  int type, directory, index;
  uint32_t value;
  uint32_t key;
  int short_slot;
  const char* short_text;
  int help_slot, option_slot;
  uint32_t security;
  float minimum, maximum;
  const char* format;
  int width, precision, stride, count;
};

// Finds the record by long name and stops this row if there is none; every column is then
// compared. Limits are compared exactly, so a row must give them at their stored float values.
// Each of these records must be found again from the id built from it with run position 0.
void ExpectRow(const Row& row) {
  SCOPED_TRACE(row.long_name);
  const DataItemDef* def = FindDefByName(row.long_name);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->type, row.type);
  EXPECT_EQ(def->directory, row.directory);
  EXPECT_EQ(def->index, row.index);
  EXPECT_EQ(def->value_location, row.value);
  EXPECT_EQ(def->folder_key, row.key);
  EXPECT_EQ(SlotOf(def->short_name), row.short_slot);
  if (row.short_text) {
    ASSERT_NE(def->short_name, nullptr);
    // DefaultLiterals is used, so the check holds whether or not the working text table has been
    // filled.
    EXPECT_STREQ(DefaultLiterals[row.short_slot], row.short_text);
  }
  EXPECT_EQ(SlotOf(def->help_text), row.help_slot);
  EXPECT_EQ(SlotOf(def->first_option), row.option_slot);
  EXPECT_EQ(def->security_location, row.security);
  EXPECT_EQ(def->minimum, row.minimum);
  EXPECT_EQ(def->maximum, row.maximum);
  EXPECT_STREQ(def->format, row.format);
  EXPECT_EQ(def->width, row.width);
  EXPECT_EQ(def->precision, row.precision);
  EXPECT_EQ(def->instance_stride, row.stride);
  EXPECT_EQ(def->instance_count, row.count);
  // The run position is the index for all of these.
  EXPECT_EQ(FindDataItemDef(MakeDataItemId(*def, 0)), def);
}

// The catalogue's own telling rows. The maximum of "721 IP Address" is the whole 32-bit range,
// 4294967295 (a rounded 4.295e9 would refuse the top addresses).
TEST(DataItemColumns, CatalogueRows) {
  // The short texts are checked here. "002 Recipe Name" repeats 12 times, 54 bytes apart, and
  // run-data records such as the volume carry key 0 and no security byte.
  const Row rows[] = {
      {"101 Date{O}", 0, 3, 0, R(511), 11101, 214, "101 Date", -1, -1, C(1522), 0, 15, "%*.*s", 9, 9, 0, 0},
      {"102 Pulse Out 1 Pulses/Amount", 4, 3, 0, C(1872), 10100, 105, "102 Pulses/Amt", 108, -1, C(1553), 0,
       999.99f, "%*.*f", 6, 2, 0, 0},
      {"201 Input 1 (DC)", 6, 1, 0, C(376), 10201, 122, "201 1 DC", 125, 146, C(1636), 0, 17, "%*.*u", 2, 2, 0, 0},
      {"002 Recipe Name", 0, 13, 0, C(832), 20100, 1072, "02 Recipe Name", 1076, -1, C(1549), 0, 9, "%*.*s", 9, 9,
       54, 12},
      {"161 Level 1 Access Code", 7, 4, 0, C(584), 11700, 319, "161 Lev1 Access Code", 325, -1, 0, 0, 9999,
       "%*.*u", 4, 0, 0, 0},
      {"721 IP Address", 8, 3, 0, C(180), 17200, 879, "721 IP Address", 887, -1, C(1816), 0, 4294967295.0f,
       "%*.*lu", 10, 0, 0, 0},
      {"Indicated Volume (IV)", 5, 15, 0, R(1320), 0, 1292, "IV Trans", -1, -1, 0, 0, 0, "%*.*f", 10, 2, 0, 0},
  };
  for (const Row& row : rows) ExpectRow(row);
}

// The program code rows that show every kind of column value.
TEST(DataItemColumns, ProgramCodeRows) {
  // short_text is null in these rows, so only the slots are compared. "165 Level for Diagnostics
  // Dir." is index 4 of directory 4 and has no security byte, and "103 Unit MAC Address{O}" has no
  // short name slot.
  const Row rows[] = {
      {"201 Input 1 (DC)", 6, 1, 0, C(376), 10201, 122, nullptr, 125, 146, C(1636), 0, 17, "%*.*u", 2, 2, 0, 0},
      {"402 Analog I/O 1 RTD Offset", 4, 2, 0, C(542), 10401, 191, nullptr, 193, -1, C(1550), -9.99f, 9.99f,
       "%*.*f", 5, 2, 0, 0},
      {"412 Analog I/O 2 (4-20ma) Low Value", 4, 2, 1, C(570), 10402, 196, nullptr, 198, -1, C(1551), -999.99f,
       9999.99f, "%*.*f", 8, 2, 0, 0},
      {"101 Date{O}", 0, 3, 0, R(511), 11101, 214, nullptr, -1, -1, C(1522), 0, 15, "%*.*s", 9, 9, 0, 0},
      {"103 Unit MAC Address{O}", 0, 3, 12, R(24304), 11200, -1, nullptr, -1, -1, C(1534), 0, 18, "%*.*s", 18, 18,
       0, 0},
      {"102 Pulse Out 1 Pulses/Amount", 4, 3, 0, C(1872), 10100, 105, nullptr, 108, -1, C(1553), 0, 999.99f,
       "%*.*f", 6, 2, 0, 0},
      {"721 IP Address", 8, 3, 0, C(180), 17200, 879, nullptr, 887, -1, C(1816), 0, 4294967295.0f, "%*.*lu", 10, 0,
       0, 0},
      {"161 Level 1 Access Code", 7, 4, 0, C(584), 11700, 319, nullptr, 325, -1, 0, 0, 9999, "%*.*u", 4, 0, 0, 0},
      {"165 Level for Diagnostics Dir.", 7, 4, 4, C(1890), 11700, 323, nullptr, 327, -1, 0, 1, 3, "%*.*u", 1, 0, 0,
       0},
      {"001 Recipe Used", 6, 13, 0, C(824), 20100, 1071, nullptr, 1075, 1073, C(1792), 0, 1, "%*.*u", 1, 1, 54,
       12},
      {"002 Recipe Name", 0, 13, 0, C(832), 20100, 1072, nullptr, 1076, -1, C(1549), 0, 9, "%*.*s", 9, 9, 54, 12},
  };
  for (const Row& row : rows) ExpectRow(row);
}

// The type-U16 run of directory 4 must hold exactly these five records in this order. The maximum
// is 9999 for each access code and 3 for each level, and none carries a security byte.
TEST(DataItemColumns, SecurityDirectory) {
  const struct {
    const char* name;
    float maximum;
  } codes[] = {
      {"161 Level 1 Access Code", 9999},      {"162 Level 2 Access Code", 9999},
      {"163 Level 3 Access Code", 9999},      {"164 Level for Security Input", 3},
      {"165 Level for Diagnostics Dir.", 3},
  };
  const DirectoryEntry& run = DataTypeTable[kTypeU16][4];
  ASSERT_EQ(run.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(run.first[i].long_name, codes[i].name);
    EXPECT_EQ(run.first[i].maximum, codes[i].maximum);
    EXPECT_EQ(run.first[i].security_location, 0u);
  }
}

// Read-only codes carry neither help nor options. Only the MAC address lacks a short name.
TEST(DataItemColumns, ReadOnlyCodesHaveNoHelp) {
  for (const char* name : {"101 Date{O}", "102 Time{O}", "103 Unit MAC Address{O}"}) {
    const DataItemDef* def = FindDefByName(name);
    ASSERT_NE(def, nullptr) << name;
    EXPECT_EQ(def->help_text, nullptr) << name;
    EXPECT_EQ(def->first_option, nullptr) << name;
    EXPECT_EQ(def->short_name == nullptr, std::strcmp(name, "103 Unit MAC Address{O}") == 0) << name;
  }
}

// These rows sample the run-data window; none has a folder key. The stride and count of the
// repeated ones, such as "Batch #" at 372 × 50, must match exactly.
TEST(DataItemColumns, RunDataSpotChecks) {
  const Row rows[] = {
      {"Batch Status", 6, 15, 2, R(20828), 0, -1, nullptr, -1, 43, 0, 0, 2, "%*.*u", 1, 0, 0, 0},
      {"ROM CRC", 8, 15, 0, R(24300), 0, 1749, nullptr, -1, -1, 0, 0, 0, "%0*.*lX", 8, 0, 0, 0},
      {"Batch #", 6, 16, 1, R(1998), 0, 39, "Batch #", -1, -1, 0, 0, 0, "%0*.*d", 2, 0, 372, 50},
      {"Current Digital I/O State", 9, 20, 0, R(22100), 0, -1, nullptr, -1, -1, 0, 0, 1, "%*.*u", 1, 0, 2, 9},
      {"Previous Daily  GV Delta Value", 5, 23, 10, R(21908), 0, 1344, nullptr, -1, -1, 0, 0, 0, "%*.*f", 10, 0, 0,
       0},
      {"User Boolean Register", 6, 31, 0, R(22532), 0, -1, nullptr, -1, -1, 0, 0, 255, "%*.*u", 1, 1, 1, 50},
      {"Recipe Index to Read/Write (1-12)", 7, 35, 11, R(21442), 0, -1, nullptr, -1, -1, 0, 1, 12, "%*.*u", 2, 0,
       0, 0},
  };
  // The recipe index row skips ExpectRow because the id built from it does not lead back to it.
  // Instead the record must be the fourteenth of the type-7, directory-35 run while its index
  // column reads 11.
  for (const Row& row : rows) {
    // The last row is one of the repeated command indexes: its id leads elsewhere.
    if (std::strcmp(row.long_name, "Recipe Index to Read/Write (1-12)") == 0) {
      const DataItemDef* def = FindDefByName(row.long_name);
      ASSERT_NE(def, nullptr);
      EXPECT_EQ(def->index, 11);
      EXPECT_EQ(def, &DataTypeTable[7][35].first[13]);
      continue;
    }
    ExpectRow(row);
  }
}

// The tenth record of the byte-type directory-15 run lies in neither window. It is the single
// record the window check counts as outside.
TEST(DataItemColumns, OutsideBothWindows) {
  const DataItemDef& def = DataTypeTable[kTypeByte][15].first[9];
  EXPECT_STREQ(def.long_name, "Batch Presetting in Progress");
  EXPECT_FALSE(IsConfigLocation(def.value_location));
  EXPECT_FALSE(IsRunDataLocation(def.value_location));
}

}  // namespace
