// How long the link waits. The defaults are the controller link's own; tests set short
// ones so that a silent peer costs milliseconds.
#pragma once

#include <chrono>

struct LinkTimeouts {
  // A network connect gives up after 10 s plus one second of grace, a network receive
  // (and a send) after 5 s plus one.
  std::chrono::milliseconds connect{11000};
  std::chrono::milliseconds receive{6000};
  // Per byte on a serial line; zero means the rate's own time-out (SerialByteTimeout).
  std::chrono::milliseconds serialByte{0};
};

// The time-outs that ports take when they are built.
const LinkTimeouts& GetLinkTimeouts();
void SetLinkTimeouts(const LinkTimeouts& timeouts);

// Sets time-outs for the life of the object and restores the earlier ones after.
class ScopedLinkTimeouts {
 public:
  explicit ScopedLinkTimeouts(const LinkTimeouts& timeouts) : saved_(GetLinkTimeouts()) { SetLinkTimeouts(timeouts); }
  ~ScopedLinkTimeouts() { SetLinkTimeouts(saved_); }
  ScopedLinkTimeouts(const ScopedLinkTimeouts&) = delete;
  ScopedLinkTimeouts& operator=(const ScopedLinkTimeouts&) = delete;

 private:
  LinkTimeouts saved_;
};
