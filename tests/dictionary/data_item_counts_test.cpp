/*
 * Checks the data-item catalogue against fixed counts: records per type, per directory and type,
 * configuration records per type, text columns and security levels, and the fixed directory and
 * folder tables. It also checks that the per-type index DataTypeTable splits DataItemDefs into
 * consecutive runs keyed by type and directory, with each record in exactly one run. Each test
 * walks DataItemDefs once, tallies into local arrays and compares them with literal tables. Adding
 * or moving a record therefore means updating several of these numbers together. Configuration
 * records are those whose directory attribute is 0, as IsConfigurationRecord decides.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dictionary/data_item.h"
#include "dictionary/data_item_test_support.h"

namespace {

// Maps column c of the per-directory table to its type number. Types 1 to 3 are left out because
// RecordsByType expects them to hold no records.
constexpr int kCountedTypes[] = {0, 4, 5, 6, 7, 8, 9};

TEST(DataItemCounts, RecordsByType) {
  // The expected row below sums to this total: 99 + 151 + 55 + 186 + 90 + 27 + 81 = 689.
  EXPECT_EQ(kDataItemDefCount, 689u);
  int by_type[kDataTypeCount] = {};
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    // Asserted before the increment, so an out-of-range type stops the test instead of writing
    // outside by_type.
    ASSERT_LT(DataItemDefs[i].type, kDataTypeCount);
    ++by_type[DataItemDefs[i].type];
  }
  // Types 1, 2 and 3 are zero, so every record falls in type 0 or types 4 to 9.
  const int expected[kDataTypeCount] = {99, 0, 0, 0, 151, 55, 186, 90, 27, 81};
  for (int t = 0; t < kDataTypeCount; ++t) EXPECT_EQ(by_type[t], expected[t]) << "type " << t;
}

// Each column must sum to its type's total in RecordsByType. For type 0: 13 + 5 + 5 + 4 + 1 + 6 +
// 45 + 10 + 10 = 99.
TEST(DataItemCounts, RecordsByDirectoryAndType) {
  // columns: types 0, 4, 5, 6, 7, 8, 9
  const int expected[kDirectoryCount][7] = {
      {  0,   0,   0,   0,   0,   0,   0},  // 0
      {  0,   0,   0,   9,   0,   0,   0},  // 1
      {  0,   3,   0,   2,   0,   0,   0},  // 2
      { 13,  10,   0,  40,   0,   4,   0},  // 3
      {  0,   0,   0,   0,   5,   0,   0},  // 4
      {  5,   0,   0,  13,   0,   0,   0},  // 5
      {  0,   0,   0,  39,   0,   0,   0},  // 6
      {  0,   0,   0,   5,   0,   0,   0},  // 7
      {  0,   0,   0,  15,   4,   0,   0},  // 8
      {  0,   4,   0,   5,   4,   0,   0},  // 9
      {  5,   7,   0,  11,   8,   0,   0},  // 10
      {  0,   5,   0,  10,   2,   1,   0},  // 11
      {  4,  49,   0,   7,   0,   0,   0},  // 12
      {  1,   8,   0,   1,   0,   0,   0},  // 13
      {  6,   0,   0,   2,   7,   2,   8},  // 14
      { 45,  17,  10,  16,  16,  11,  18},  // 15
      { 10,  27,  10,   3,   0,   1,   0},  // 16
      {  0,   9,  10,   0,   0,   1,   0},  // 17
      {  0,   0,   0,   0,   0,   0,   0},  // 18
      {  0,   8,   4,   4,   7,   0,   0},  // 19
      {  0,   0,   0,   0,   0,   0,   1},  // 20
      {  0,   3,   0,   0,   0,   0,   0},  // 21
      {  0,   0,   5,   0,   0,   0,   0},  // 22
      {  0,   0,  16,   1,   0,   0,   0},  // 23
      {  0,   0,   0,   0,   0,   0,  43},  // 24
      {  0,   0,   0,   0,   0,   0,   0},  // 25
      {  0,   0,   0,   0,   0,   0,   0},  // 26
      {  0,   0,   0,   0,   0,   0,   0},  // 27
      {  0,   0,   0,   0,   0,   0,  10},  // 28
      {  0,   0,   0,   2,  15,   2,   0},  // 29
      {  0,   0,   0,   0,   0,   0,   1},  // 30
      {  0,   1,   0,   1,   8,   0,   0},  // 31
      {  0,   0,   0,   0,   0,   0,   0},  // 32
      {  0,   0,   0,   0,   0,   0,   0},  // 33
      {  0,   0,   0,   0,   0,   0,   0},  // 34
      { 10,   0,   0,   0,  14,   5,   0},  // 35
  };
  // Kept at the full type width and indexed by the record's own type. Only the seven columns of
  // kCountedTypes are compared below.
  int counted[kDirectoryCount][kDataTypeCount] = {};
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    // The directory is asserted before it indexes counted.
    ASSERT_LT(DataItemDefs[i].directory, kDirectoryCount);
    ++counted[DataItemDefs[i].directory][DataItemDefs[i].type];
  }
  for (int d = 0; d < kDirectoryCount; ++d) {
    for (int c = 0; c < 7; ++c) {
      // kCountedTypes turns the column number back into the type, so a failure names the real
      // type.
      EXPECT_EQ(counted[d][kCountedTypes[c]], expected[d][c]) << "directory " << d << " type " << kCountedTypes[c];
    }
  }
}

// The index agrees with the records: each run is the consecutive block of its type and
// directory, and the runs together cover the catalogue once.
TEST(DataItemCounts, IndexCoversEveryRecordOnce) {
  // Types 1 and 2 have no index at all. Type 3 has one, but all its runs must be empty, as checked
  // after the loop.
  EXPECT_EQ(DataTypeTable[1], nullptr);
  EXPECT_EQ(DataTypeTable[2], nullptr);
  ASSERT_NE(DataTypeTable[3], nullptr);
  int non_empty = 0;
  std::size_t covered = 0;
  for (int t = 0; t < kDataTypeCount; ++t) {
    // A non-null entry is an array of kDirectoryCount runs, indexed by directory.
    const DirectoryEntry* dirs = DataTypeTable[t];
    if (dirs == nullptr) continue;
    for (int d = 0; d < kDirectoryCount; ++d) {
      const DirectoryEntry& run = dirs[d];
      SCOPED_TRACE(testing::Message() << "type " << t << " directory " << d);
      // The key packs the type above the directory; for type 4, directory 10 it is 4 * 256 + 10 =
      // 1034.
      EXPECT_EQ(run.type_and_directory, t * 256 + d);
      // An empty run is marked by a null first pointer and must then also have a zero count.
      if (run.first == nullptr) {
        EXPECT_EQ(run.count, 0);
        continue;
      }
      ++non_empty;
      ASSERT_GT(run.count, 0);
      // Together with the next assert, this keeps the whole run inside DataItemDefs, so reading
      // run.first[i] below stays in bounds.
      ASSERT_GE(run.first, DataItemDefs);
      ASSERT_LE(run.first + run.count, DataItemDefs + kDataItemDefCount);
      // Every record in a run carries that run's type and directory, and no two runs share a pair,
      // so runs cannot overlap. The summed counts matching kDataItemDefCount then means each
      // record is covered exactly once.
      covered += run.count;
      for (int i = 0; i < run.count; ++i) {
        EXPECT_EQ(run.first[i].type, t);
        EXPECT_EQ(run.first[i].directory, d);
      }
      // The run's instance count is its records' own, but for two runs.
      uint16_t expected = run.first->instance_count;
      // In these two runs the run's instance count differs from its first record's, as the four
      // checks after the loop pin down directly.
      if (t == 5 && d == 23) expected = 1;   // records without instances
      if (t == 8 && d == 35) expected = 0;   // records with one instance
      EXPECT_EQ(run.instance_count, expected);
    }
  }
  for (int d = 0; d < kDirectoryCount; ++d) EXPECT_EQ(DataTypeTable[3][d].first, nullptr);
  // This equals the number of non-zero cells in the RecordsByDirectoryAndType table, because types
  // 1 to 3 contribute no runs.
  EXPECT_EQ(non_empty, 72);
  EXPECT_EQ(covered, kDataItemDefCount);
  // The two exceptions, checked by value so that a change to either side is caught even if the
  // loop's rule were edited.
  EXPECT_EQ(DataTypeTable[5][23].instance_count, 1);
  EXPECT_EQ(DataTypeTable[5][23].first->instance_count, 0);
  EXPECT_EQ(DataTypeTable[8][35].instance_count, 0);
  EXPECT_EQ(DataTypeTable[8][35].first->instance_count, 1);
}

// Configuration records are those in directories 0 to 13, whose attribute DirectoryTables expects
// to be 0.
TEST(DataItemCounts, ConfigurationRecordsByType) {
  int by_type[kDataTypeCount] = {};
  int total = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    if (!IsConfigurationRecord(DataItemDefs[i])) continue;
    ++total;
    ++by_type[DataItemDefs[i].type];
  }
  // Matches the row below: 28 + 86 + 157 + 23 + 5 = 299. The type 0 figure is the type 0 column of
  // directories 0 to 13: 13 + 5 + 5 + 4 + 1 = 28.
  EXPECT_EQ(total, 299);
  const int expected[kDataTypeCount] = {28, 0, 0, 0, 86, 0, 157, 23, 5, 0};
  for (int t = 0; t < kDataTypeCount; ++t) EXPECT_EQ(by_type[t], expected[t]) << "type " << t;
}

// Text columns: 154 records without a short name, 91 with options (89 of them configuration
// items). Security: every configuration record but the five of the security directory has a
// level, and no run-data record has one, which makes 294 (not the 338 once quoted, which the
// rest of the data cannot give). 163 records carry a check list (the attachment by the rules'
// table, and "102 Pulse Out 1 Pulses/Amount" and "002 Recipe Name", which the catalogue's own
// table marks; not the 187 once quoted, which the tables do not give).
TEST(DataItemCounts, TextSlotsAndSecurity) {
  int no_short_name = 0, options = 0, config_options = 0, security = 0, check_lists = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (def.short_name == nullptr) ++no_short_name;
    if (def.first_option != nullptr) {
      ++options;
      if (IsConfigurationRecord(def)) ++config_options;
    }
    // Any non-zero security location counts as a level.
    if (def.security_location != 0) ++security;
    if (def.check_list != nullptr) ++check_lists;
  }
  EXPECT_EQ(no_short_name, 154);
  EXPECT_EQ(options, 91);
  EXPECT_EQ(config_options, 89);
  EXPECT_EQ(security, 294);
  EXPECT_EQ(check_lists, 163);
}

TEST(DataItemCounts, DirectoryTables) {
  // These four names are spot checks; only the attribute and class tables are checked for every
  // directory.
  EXPECT_STREQ(DirectoryNames[0], "Pulse Input Configuration");
  EXPECT_STREQ(DirectoryNames[13], "Recipe Configuration");
  EXPECT_STREQ(DirectoryNames[31], "User Data");
  EXPECT_STREQ(DirectoryNames[35], "Arm Commands");
  for (int d = 0; d < kDirectoryCount; ++d) {
    SCOPED_TRACE(d);
    // Directories 0 to 13 have attribute 0 (configuration); every other directory has attribute 1.
    EXPECT_EQ(DirectoryAttributes[d], d <= 13 ? 0 : 1);
    const bool command = d == 29 || d == 30 || d == 32 || d == 34 || d == 35;
    // Class 0 covers directories 0 to 13 plus 31, class 2 the five command directories, and class
    // 1 the rest. Directory 31 therefore has attribute 1 but class 0.
    EXPECT_EQ(DirectoryClass[d], d <= 13 || d == 31 ? 0 : command ? 2 : 1);
  }
}

TEST(DataItemCounts, FolderTables) {
  EXPECT_STREQ(FolderNames[0], "Configuration");
  EXPECT_STREQ(FolderNames[5], "General Purpose");
  EXPECT_STREQ(FolderNames[12], "Additive Injectors");
  EXPECT_STREQ(FolderNames[13], "Recipe");
  // Recipe folders are numbered from 1 in their names, all share the key range 20000 to 20999, and
  // each has 12 instances.
  for (int i = 0; i < kRecipeFolderCount; ++i) {
    const std::string name = "Recipe " + std::to_string(i + 1);
    EXPECT_EQ(name, FolderNames[kFirstRecipeFolder + i]);
    EXPECT_EQ(FolderKeyRanges[kFirstRecipeFolder + i][0], 20000u);
    EXPECT_EQ(FolderKeyRanges[kFirstRecipeFolder + i][1], 20999u);
    EXPECT_EQ(FolderInstanceCount[kFirstRecipeFolder + i], 12);
  }
  EXPECT_EQ(FolderKeyRanges[0][1], 9999u);
  EXPECT_EQ(FolderKeyRanges[4][0], 10400u);
  EXPECT_EQ(FolderKeyRanges[4][1], 10499u);
  EXPECT_EQ(FolderKeyRanges[13][0], 19000u);
  // Every folder before the first recipe folder holds a single instance.
  for (int f = 0; f < kFirstRecipeFolder; ++f) EXPECT_EQ(FolderInstanceCount[f], 1);
  // The single folders' ranges rise and do not meet.
  for (int f = 1; f <= kFirstRecipeFolder; ++f) EXPECT_GT(FolderKeyRanges[f][0], FolderKeyRanges[f - 1][1]);
}

}  // namespace
