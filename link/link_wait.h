// How a port waits for its descriptor (a serial line or a socket). The user interface
// sets a wait that runs the event loop meanwhile, so that input, paint and the window
// manager's pings are handled at once while a controller is slow to answer; without one
// a port waits in poll().
#pragma once

#include <chrono>
#include <functional>

class LinkWait {
 public:
  enum class Result { kReady, kTimedOut, kCancelled };
  using Clock = std::chrono::steady_clock;

  virtual ~LinkWait() = default;

  // Waits until fd is ready for `events` (POLLIN or POLLOUT; an error or hang-up counts
  // as ready), until the deadline, or until `cancelled` says so. `cancelled` is asked
  // whenever the wait wakes for anything but the descriptor.
  virtual Result Wait(int fd, short events, Clock::time_point deadline, const std::function<bool()>& cancelled) = 0;

  // The port is about to close fd: the wait lets go of anything it keeps for it.
  virtual void Release(int /*fd*/) {}

  // Until when the thread may block on one descriptor alone, for a glance: Wait's own
  // (with poll), or a call that waits for its own reply (a socket receive with its
  // time-out), which then costs one system call instead of a try, a wait and a second
  // try. A glance must be over by then at its real length: poll keeps its time-out, but
  // the kernel rounds a socket's up to whole ticks of its clock and ends it on a tick.
  // The plain wait allows none.
  virtual Clock::time_point GlanceAllowedUntil() const { return Clock::time_point::min(); }

  // Runs a pass of the event loop now when a glance of this length would fit in the frame
  // that the pass starts; true when it ran one. A caller whose glance no longer fits in
  // what is left of the frame pays for a pass that is due soon anyway, and then glances
  // in one call. The plain wait runs none.
  virtual bool PassForGlance(Clock::duration /*glance*/) { return false; }
};

// The shortest glance with poll that a wait takes. A shorter poll arms a timer of its own
// in the system, which costs more than the pass of the event loop that it saves.
inline constexpr std::chrono::milliseconds kGlance{5};

// A wait in poll(), in slices: after each slice that ends with nothing ready it runs
// `between` (when set) and asks `cancelled`.
class PollWait : public LinkWait {
 public:
  static constexpr std::chrono::milliseconds kSlice{50};

  explicit PollWait(std::function<void()> between = {}) : between_(std::move(between)) {}
  Result Wait(int fd, short events, Clock::time_point deadline, const std::function<bool()>& cancelled) override;

 private:
  std::function<void()> between_;
};

// The wait the ports use: the one set, else a plain PollWait.
LinkWait& GetLinkWait();
// Sets the wait (null for the plain one); returns the one it replaces (null for the plain one).
LinkWait* SetLinkWait(LinkWait* wait);

// Sets a wait for the life of the object.
class ScopedLinkWait {
 public:
  explicit ScopedLinkWait(LinkWait* wait) : previous_(SetLinkWait(wait)) {}
  ~ScopedLinkWait() { SetLinkWait(previous_); }
  ScopedLinkWait(const ScopedLinkWait&) = delete;
  ScopedLinkWait& operator=(const ScopedLinkWait&) = delete;

 private:
  LinkWait* previous_;
};
