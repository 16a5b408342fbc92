// A configuration document with every record holding a value and a security level.
#pragma once

#include <string>

#include "config/config_document.h"

inline void FillEveryRecord(ConfigDocument& doc) {
  for (std::size_t i = 0; i < doc.RecordCount(); ++i) {
    DBParam& r = doc.Record(i);
    doc.SetValueFromText(r, r.m_pDef->type == kTypeText ? "Text" : std::to_string(i % 200));
    doc.SetSecurityLevel(r, 2);
    r.m_bValid = 1;
  }
}
