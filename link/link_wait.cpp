/*
 * Waits on one descriptor with sliced polls and plans glances from the loop's last pass;
 * GetLinkWait gives the installed wait, or else a built-in PollWait.
 */
#include "link/link_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

LinkWait* g_wait = nullptr;

}  // namespace

LinkWait::Result PollWait::Wait(int fd, short events, Clock::time_point deadline,
                                const std::function<bool()>& cancelled) {
  while (true) {
    // Rounding up keeps a sub-millisecond remainder from becoming a 0 ms poll; a deadline already
    // passed times out before any poll.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Result::kTimedOut;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
    if (r > 0) return Result::kReady;  // errors and hang-ups show on the next call
    if (r < 0) {
      if (errno == EINTR) continue;
      return Result::kReady;  // the call on the descriptor reports the failure
    }
    // Only a slice that ends quietly runs between_ and checks for a cancel.
    if (between_) between_();
    if (cancelled && cancelled()) return Result::kCancelled;
  }
}

GlancePlan LinkWait::PlanNow(Clock::time_point deadline, Clock::duration receiveGlance) const {
  const std::optional<Clock::time_point> pass = LastPass();
  if (!pass) return {};
  const auto now = Clock::now();
  using std::chrono::microseconds;
  // Elapsed time and the receive glance round up and the time to the deadline rounds down, so
  // rounding only makes a glance shorter or less likely to fit.
  return PlanGlance(std::chrono::ceil<microseconds>(now - *pass), std::chrono::floor<microseconds>(deadline - now),
                    std::chrono::ceil<microseconds>(receiveGlance));
}

LinkWait& GetLinkWait() {
  static PollWait plain;
  return g_wait ? *g_wait : plain;
}

// Returns the wait it replaces, so a caller can restore it.
LinkWait* SetLinkWait(LinkWait* wait) { return std::exchange(g_wait, wait); }
