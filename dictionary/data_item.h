// The catalogue of the controller's data items: one constant definition record per
// item, grouped into runs by data type and directory, and the folder tables of the
// configuration document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/literals.h"

struct CheckList;  // the checks attached to a configuration item

// Where a value lies in the controller's memory image. The image has two windows, the
// configuration window and the run-data window; a location is an address in one of
// them (or, for one run-data item, in neither).
inline constexpr uint32_t kConfigWindowStart = 0x00400000u;
inline constexpr uint32_t kConfigWindowSize = 2698;
inline constexpr uint32_t kRunDataWindowStart = 0x00500000u;
inline constexpr uint32_t kRunDataWindowSize = 24326;

constexpr uint32_t ConfigLocation(uint32_t offset) { return kConfigWindowStart + offset; }
constexpr uint32_t RunDataLocation(uint32_t offset) { return kRunDataWindowStart + offset; }
constexpr bool IsConfigLocation(uint32_t location) {
  return location >= kConfigWindowStart && location - kConfigWindowStart < kConfigWindowSize;
}
constexpr bool IsRunDataLocation(uint32_t location) {
  return location >= kRunDataWindowStart && location - kRunDataWindowStart < kRunDataWindowSize;
}

// Data types of the value field.
enum DataType : uint8_t {
  kTypeText = 0,
  kTypeU8Unused = 1,
  kType16Unused = 2,
  kTypeI32Unused = 3,
  kTypeFloat = 4,
  kTypeDouble = 5,
  kTypeByte = 6,
  kTypeU16 = 7,
  kTypeU32 = 8,
  kTypeFlag = 9,
};
inline constexpr int kDataTypeCount = 10;

// Bytes of one value of a number type; 0 for text (its length is the item's maximum plus the
// terminator) and for unknown types.
constexpr unsigned DataTypeSize(unsigned type) {
  switch (type) {
    case kTypeU8Unused:
    case kTypeByte:
    case kTypeFlag:
      return 1;
    case kType16Unused:
    case kTypeU16:
      return 2;
    case kTypeI32Unused:
    case kTypeFloat:
    case kTypeU32:
      return 4;
    case kTypeDouble:
      return 8;
    default:
      return 0;
  }
}

inline constexpr int kDirectoryCount = 36;

struct DataItemDef {
  uint32_t value_location;
  const CheckList* check_list;
  uint32_t folder_key;
  LiteralRef short_name;
  LiteralRef help_text;
  LiteralRef first_option;
  uint32_t security_location;  // 0 when the item has no security level
  float minimum;
  float maximum;
  uint8_t type;
  uint8_t directory;
  uint8_t index;
  char format[10];
  uint8_t width;
  uint8_t precision;
  uint16_t instance_stride;
  uint16_t instance_count;
  const char* long_name;
};

// One (type, directory) run of consecutive records.
struct DirectoryEntry {
  const DataItemDef* first;  // null when the run is empty
  uint16_t count;
  uint16_t instance_count;
  uint16_t type_and_directory;  // type * 256 + directory
};

// Indexed by type; null for types without an index, else 36 entries by directory.
extern const DirectoryEntry* const DataTypeTable[kDataTypeCount];

// Every record, its runs ordered by type and then directory. (The configuration document walks
// the records directory by directory, types in index order, through DataTypeTable.)
extern const DataItemDef DataItemDefs[];
extern const std::size_t kDataItemDefCount;

extern const char* const DirectoryNames[kDirectoryCount];
extern const int DirectoryClass[kDirectoryCount];       // 0 configuration, 1 run data, 2 commands
extern const int DirectoryAttributes[kDirectoryCount];  // 0 configuration, 1 run data

inline constexpr int kFolderCount = 26;
inline constexpr int kFirstRecipeFolder = 14;
inline constexpr int kRecipeFolderCount = 12;
extern const char* const FolderNames[kFolderCount];
extern const uint32_t FolderKeyRanges[kFolderCount][2];
extern const int FolderInstanceCount[kFolderCount];

// A reference to one item: type in bits 24-31, directory 16-23, index 8-15, instance
// offset 0-7 (0 for an item without instances, else 1 to the instance count).
using DataItemId = uint32_t;

// The record at the id's position in its (type, directory) run, or null for an id that names no
// record (ids come from stored files, so any 32-bit value may arrive). The instance offset is ignored.
const DataItemDef* FindDataItemDef(DataItemId id);
// type << 24 | directory << 16 | the record's own index field << 8, plus the instance offset
// (0 for an item without instances, else 1 to the instance count).
DataItemId MakeDataItemId(const DataItemDef& def, unsigned instance_offset);

// The program code number of a long name: its leading decimal digits ("011 ..." is 11), 0 when it
// does not begin with a digit or is null.
int ParseCodeNumber(const char* long_name);

// The item's limits as the program checks and shows them. A 32-bit float cannot hold
// 4294967295, so the largest value of a 32-bit item is clamped to what the item can store.
double ItemMinimum(const DataItemDef& def);
double ItemMaximum(const DataItemDef& def);
