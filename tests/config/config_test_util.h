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

// The 94 header bytes of a data file: signature, version word, title, notice.
inline std::vector<uint8_t> Header(std::vector<uint8_t> signature, std::vector<uint8_t> version) {
  std::vector<uint8_t> out = signature;
  Append(out, version);
  AppendText(out, "Corrant.net Data File (.cr) ", 43);
  AppendText(out, "Copyright Corrant Controls", 43);
  return out;
}
inline const std::vector<uint8_t> kSig30521 = Bytes({0x39, 0x77, 0x00, 0x00});
inline const std::vector<uint8_t> kRev024 = Bytes({0x8F, 0xC2, 0x75, 0x3E});
inline const std::vector<uint8_t> kEndMarker = Bytes({0xD1, 0xD1, 0x00, 0x00});

// "232 Start after Stop Delay": folder 6, code 232, instance 0, 30 records, type 7,
// level 2, value 300.
inline const std::vector<uint8_t> kDelayRecord =
    Bytes({0x06, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 0x07, 0x02, 0x2C, 0x01});
