// Paces work that a loop would otherwise repeat faster than anyone can see it: drawing,
// event pumping and progress updates happen at most once per interval, and the caller
// does the last one itself.
#pragma once

#include <chrono>

class Pace {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Pace(std::chrono::milliseconds interval) : interval_(interval) {}

  // True when the interval has passed since the last time (the first call is due); a due
  // call starts the next interval.
  bool Due() {
    const auto now = Clock::now();
    if (now - last_ < interval_) return false;
    last_ = now;
    return true;
  }
  // The work was done now by other means.
  void Mark() { last_ = Clock::now(); }

 private:
  std::chrono::milliseconds interval_;
  Clock::time_point last_{};
};

// Drawing and pumping at the screen's pace: once per frame interval.
class FramePace : public Pace {
 public:
  static constexpr std::chrono::milliseconds kFrameInterval{16};
  FramePace() : Pace(kFrameInterval) {}
};
