// When a port's wait may watch its descriptor alone, without running the event loop (a
// glance). After each pass of the loop the thread may block on one descriptor until a
// frame interval less a margin has passed: the pass that follows, and what the thread does
// between, still come within the frame, and a glance that the kernel or a busy machine
// draws out a little runs into the margin, not past the frame.
#pragma once

#include <chrono>

#include "foundation/pace.h"

// How long before the end of the frame a glance must be over. A larger margin costs a fast
// socket more passes of the loop, each a few system calls.
inline constexpr std::chrono::milliseconds kGlanceMargin{4};
inline constexpr auto kGlanceBudget = FramePace::kFrameInterval - kGlanceMargin;

// The shortest glance with poll that a wait takes. A shorter poll arms a timer of its own
// in the system, which costs more than the pass of the event loop that it saves.
inline constexpr std::chrono::milliseconds kGlance{5};

struct GlancePlan {
  enum class Kind {
    kNone,     // no glance: the wait runs the event loop (a socket tries once first)
    kPoll,     // poll the descriptor for `length`, whose time-out the kernel keeps
    kReceive,  // a socket receive that blocks for its own glance, `length` at most
  };
  Kind kind = Kind::kNone;
  // A socket's glance that no longer fits in what is left of the frame but fits in a new
  // one: a pass of the loop comes first, which is due soon anyway and costs less than the
  // polls that would glance until then.
  bool passFirst = false;
  std::chrono::microseconds length{0};
};

// The glance a wait takes `sinceLastPass` after the event loop last ran, `untilDeadline`
// before its own deadline. `receiveGlance` is how long a socket receive that times out
// really blocks (ReceiveGlance); zero for a descriptor watched with poll only. A receive
// glance is preferred, since a reply that comes within it costs one call where a poll and
// a receive cost two; a poll glance is whole milliseconds, rounded down.
GlancePlan PlanGlance(std::chrono::microseconds sinceLastPass, std::chrono::microseconds untilDeadline,
                      std::chrono::microseconds receiveGlance = std::chrono::microseconds(0));

// How long a socket receive that times out really blocks. The kernel keeps a receive
// time-out in whole ticks of its clock, rounded up, and ends the wait on a later tick
// (asked for 1 us at 250 Hz, a receive blocks from 7 to over 12 ms); a busy machine adds
// its own delay. The estimate starts at the length the kernel names, rises at once to the
// length of a glance that ran out longer, so that an overrun does not repeat, and sinks
// back by an eighth of its excess with every receive, so that a glance slowed once by load
// does not turn glances off for good.
class ReceiveGlance {
 public:
  explicit ReceiveGlance(std::chrono::microseconds nominal = std::chrono::microseconds(0))
      : nominal_(nominal), length_(nominal) {}

  std::chrono::microseconds Length() const { return length_; }
  // A receive begins.
  void Receive() { length_ -= (length_ - nominal_ + std::chrono::microseconds(7)) / 8; }
  // A glance ran out after `lasted`.
  void RanOut(std::chrono::microseconds lasted) {
    if (lasted > length_) length_ = lasted;
  }

 private:
  std::chrono::microseconds nominal_;
  std::chrono::microseconds length_;
};
