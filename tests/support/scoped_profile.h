// A fresh in-memory profile that the whole program reads for the life of the object. It
// is given back on every way out of a test, a failed assertion's early return included,
// so no later test reads a profile that has gone.
#pragma once

#include <string>

#include "foundation/profile.h"
#include "link/comm_settings.h"

class ScopedProfile : public MemoryProfile {
 public:
  ScopedProfile() { SetProfile(this); }
  ~ScopedProfile() override { SetProfile(nullptr); }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;

  // COM<n> on `device`, as the port settings dialog chooses it.
  void MapCom(int com, const std::string& device) { WritePortDevice(*this, com, device); }
};
