// Helpers shared by the configuration document tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/config_document.h"
#include "support/bytes.h"

// The record of `long_name` (and instance) in the document's chain, or null.
inline DBParam* FindRecord(ConfigDocument& doc, const char* long_name, int instance = 0) {
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    if (r->m_nInstance == instance && std::strcmp(r->m_pDef->long_name, long_name) == 0) return r;
  return nullptr;
}

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

inline void AppendText(std::vector<uint8_t>& out, const std::string& text, std::size_t field) {
  std::vector<uint8_t> bytes(field, 0);
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), field));
  Append(out, bytes);
}
