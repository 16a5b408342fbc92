// Helpers shared by the catalogue tests.
#pragma once

#include <cstring>

#include "dictionary/data_item.h"

inline const DataItemDef* FindByName(const char* long_name) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    if (std::strcmp(DataItemDefs[i].long_name, long_name) == 0) return &DataItemDefs[i];
  }
  return nullptr;
}

// The slot number a text reference points at, or -1 for none.
inline int SlotOf(LiteralRef ref) { return ref ? static_cast<int>(ref - LiteralTable) : -1; }

inline bool IsConfigurationRecord(const DataItemDef& def) { return DirectoryAttributes[def.directory] == 0; }
