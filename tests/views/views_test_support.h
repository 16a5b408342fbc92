// Lookups by long name over the real catalogue and a document's records.
#pragma once

#include <cstring>

#include "config/config_document.h"
#include "dictionary/data_item.h"
#include "dictionary/literals.h"

inline const DataItemDef* FindDef(const char* long_name) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i)
    if (std::strcmp(DataItemDefs[i].long_name, long_name) == 0) return &DataItemDefs[i];
  return nullptr;
}

// The first record of the name at or after folder slot `slot`'s head.
inline DBParam* FindRecord(ConfigDocument& doc, const char* long_name, int slot = 1) {
  for (DBParam* p = doc.m_pFolderHead[slot]; p != nullptr; p = p->m_pNext)
    if (std::strcmp(p->m_pDef->long_name, long_name) == 0) return p;
  return nullptr;
}

// Tests run without the program's start-up: fill the working text table once.
inline void EnsureLiterals() {
  static const bool done = InitLiterals();
  (void)done;
}
