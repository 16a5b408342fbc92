// How a port waits for its descriptor (a serial line or a socket). The user interface
// sets a wait that runs the event loop meanwhile, so that input, paint and the window
// manager's pings are handled at once while a controller is slow to answer; without one
// a port waits in poll().
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "link/glance_plan.h"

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

  // When the event loop last ran, for planning a glance (glance_plan.h): until a frame
  // less the margin has passed since then, the thread may block on one descriptor alone,
  // in Wait's own poll or in a call that waits for its own reply (a socket receive with its
  // time-out), which then costs one system call instead of a try, a wait and a second
  // try. Nothing where the thread may not (the plain wait).
  virtual std::optional<Clock::time_point> LastPass() const { return std::nullopt; }

  // Runs a pass of the event loop now, which starts a new frame for a glance; true when it
  // ran one. The plain wait runs none.
  virtual bool RunPass() { return false; }

  // The glance a wait that began now would take (PlanGlance), `receiveGlance` being how
  // long a socket receive that times out really blocks, or zero; none without LastPass.
  GlancePlan PlanNow(Clock::time_point deadline, Clock::duration receiveGlance = Clock::duration::zero()) const;
};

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
