// Helpers of the view tests: records by long name, and dialogs answered by the test.
#pragma once

#include <cstring>
#include <functional>

#include "config/config_document.h"
#include "dictionary/data_item.h"
#include "dictionary/literals.h"
#include "support/catalogue_lookup.h"
#include "views/program_code_edit.h"

// The first record of the name at or after folder slot `slot`'s head.
inline DBParam* FindRecord(ConfigDocument& doc, const char* long_name, int slot = 1) {
  for (DBParam* p = doc.m_pFolderHead[slot]; p != nullptr; p = p->m_pNext)
    if (std::strcmp(p->m_pDef->long_name, long_name) == 0) return p;
  return nullptr;
}

// Answers each dialog with a change made by the test, or Cancel.
class ScriptedDialogs : public ParamEditDialogs {
 public:
  std::function<void(ParamEditFields&)> change;
  bool ok = true;
  int runs = 0;
  ParamEditFields shown;
  bool Run(const DBParam&, ParamEditFields& fields) override {
    ++runs;
    shown = fields;
    if (ok && change) change(fields);
    return ok;
  }
};
