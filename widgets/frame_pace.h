// Paces drawing and event pumping to the screen: a loop that steps faster than frames are
// shown draws and pumps at most once per frame interval, and its caller draws the end.
#pragma once

#include <chrono>

class FramePace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kFrameInterval{16};

  // True when a frame interval has passed since the last frame (the first call is due);
  // a due call starts the next frame.
  bool Due() {
    const auto now = Clock::now();
    if (now - last_ < kFrameInterval) return false;
    last_ = now;
    return true;
  }
  // A frame was shown now by other means.
  void Mark() { last_ = Clock::now(); }

 private:
  Clock::time_point last_{};
};
