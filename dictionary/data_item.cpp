// Lookups over the catalogue and the folder tables of the configuration document.
#include "dictionary/data_item.h"

// Indexed by folder slot, like FolderKeyRanges and FolderInstanceCount; slots 14 to 25 are the
// twelve recipe instances that follow the "Recipe" slot 13.
const char* const FolderNames[kFolderCount] = {
    "Configuration",      "Pulse Outputs",   "Digital Inputs", "Digital Outputs", "Analog Inputs",
    "General Purpose",    "Flow Control",    "Volume Accuracy", "Temperature/Density", "Pressure",
    "Alarms",             "Communications",  "Additive Injectors", "Recipe",
    "Recipe 1",  "Recipe 2",  "Recipe 3",  "Recipe 4",  "Recipe 5",  "Recipe 6",
    "Recipe 7",  "Recipe 8",  "Recipe 9",  "Recipe 10", "Recipe 11", "Recipe 12",
};

// Inclusive low and high folder keys per slot; because the twelve recipe slots repeat one range, a
// recipe item's key alone does not pick its slot.
const uint32_t FolderKeyRanges[kFolderCount][2] = {
    {0, 9999},         {10000, 10199},    {10200, 10299},    {10300, 10399},    {10400, 10499},
    {11000, 11999},    {12000, 12999},    {13000, 13999},    {14000, 14999},    {15000, 15999},
    {16000, 16999},    {17000, 17999},    {18000, 18999},    {19000, 19999},
    // the twelve instances of the recipe group share one range
    {20000, 20999},    {20000, 20999},    {20000, 20999},    {20000, 20999},    {20000, 20999},
    {20000, 20999},    {20000, 20999},    {20000, 20999},    {20000, 20999},    {20000, 20999},
    {20000, 20999},    {20000, 20999},
};

const int FolderInstanceCount[kFolderCount] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
};

// Example: id 0x08030502 unpacks to type 8, directory 3, index 5; the record is
// DataTypeTable[8][3].first + 5 when that run holds more than 5 records, and the trailing 0x02 is
// dropped.
const DataItemDef* FindDataItemDef(DataItemId id) {
  const uint32_t type = (id >> 24) & 0xFFu;
  const uint32_t directory = (id >> 16) & 0xFFu;
  const uint32_t index = (id >> 8) & 0xFFu;
  if (type >= kDataTypeCount || directory >= kDirectoryCount) return nullptr;
  const DirectoryEntry* directories = DataTypeTable[type];
  if (directories == nullptr) return nullptr;
  const DirectoryEntry& run = directories[directory];
  if (run.first == nullptr || index >= run.count) return nullptr;
  return run.first + index;
}

// Example: type 8, directory 3, index 5 with instance offset 2 gives 0x08030502.
DataItemId MakeDataItemId(const DataItemDef& def, unsigned instance_offset) {
  return (static_cast<uint32_t>(def.type) << 24) + (static_cast<uint32_t>(def.directory) << 16) +
         (static_cast<uint32_t>(def.index) << 8) + instance_offset;
}

// Example: "738 Summary Report Interval" builds 7, 73, 738 and stops at the blank; "Recipe" gives
// 0.
int ParseCodeNumber(const char* long_name) {
  if (long_name == nullptr) return 0;
  int code = 0;
  // Long names carry at most three digits; the bound only keeps a stray text from overflowing.
  for (const char* p = long_name; *p >= '0' && *p <= '9' && code < 100000000; ++p) {
    code = code * 10 + (*p - '0');
  }
  return code;
}

double ItemMinimum(const DataItemDef& def) { return def.minimum; }

// Only 32-bit items are clamped: the float nearest 4294967295 is 4294967296, which would show a
// maximum one above what the item stores.
double ItemMaximum(const DataItemDef& def) {
  const double hi = def.maximum;
  if (def.type == kTypeU32 && hi > 4294967295.0) return 4294967295.0;
  return hi;
}
