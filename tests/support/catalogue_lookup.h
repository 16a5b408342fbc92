// Lookups by long name over the real catalogue, and the working text table the tests
// need without the program's start-up.
#pragma once

#include <cstring>

#include "dictionary/data_item.h"
#include "dictionary/literals.h"

inline const DataItemDef* FindDefByName(const char* long_name) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i)
    if (std::strcmp(DataItemDefs[i].long_name, long_name) == 0) return &DataItemDefs[i];
  return nullptr;
}

// The same within one directory, for names that several directories share.
inline const DataItemDef* FindDefByName(const char* long_name, int directory) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i)
    if (DataItemDefs[i].directory == directory && std::strcmp(DataItemDefs[i].long_name, long_name) == 0)
      return &DataItemDefs[i];
  return nullptr;
}

// Fills the working text table once.
inline void EnsureLiterals() {
  static const bool done = InitLiterals();
  (void)done;
}
