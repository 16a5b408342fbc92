/*
 * MemoryProfile keeps each value as text in one map keyed by the (section, key) pair, so GetInt
 * parses what WriteInt stored. GetProfile returns the profile set by SetProfile, or else a
 * function-local in-memory one.
 */
#include "foundation/profile.h"

#include <charconv>

int MemoryProfile::GetInt(const std::string& section, const std::string& key, int fallback) {
  auto it = values_.find({section, key});
  if (it == values_.end()) return fallback;
  int v = fallback;
  const std::string& s = it->second;
  // from_chars stops at the first non-digit, so "12abc" gives 12; a leading blank or "+", no
  // digits, or a value outside int range gives the fallback.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : fallback;
}
std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& fallback) {
  auto it = values_.find({section, key});
  return it == values_.end() ? fallback : it->second;
}
void MemoryProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  values_[{section, key}] = std::to_string(value);
}
void MemoryProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  values_[{section, key}] = value;
}

namespace {
Profile* g_profile = nullptr;
}

Profile& GetProfile() {
  // Writes made here before SetProfile stay here and do not reach the profile set later.
  static MemoryProfile fallback;
  return g_profile ? *g_profile : fallback;
}
void SetProfile(Profile* profile) { g_profile = profile; }
