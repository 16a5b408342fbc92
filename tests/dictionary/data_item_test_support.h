// Helpers shared by the catalogue tests.
#pragma once

#include "dictionary/data_item.h"
#include "support/catalogue_lookup.h"


// The slot number a text reference points at, or -1 for none.
inline int SlotOf(LiteralRef ref) { return ref ? static_cast<int>(ref - LiteralTable) : -1; }

inline bool IsConfigurationRecord(const DataItemDef& def) { return DirectoryAttributes[def.directory] == 0; }
