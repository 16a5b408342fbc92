#include "link/event_loop_wait.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <optional>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

struct EventLoopWait::Watch {
  int fd;
  short events;
  QSocketNotifier notifier;
  bool waiting = false;
  bool fired = false;

  Watch(int descriptor, short wanted)
      : fd(descriptor),
        events(wanted),
        notifier(static_cast<qintptr>(descriptor), wanted & POLLOUT ? QSocketNotifier::Write : QSocketNotifier::Read) {
    // A wait that has control reads the descriptor as soon as the loop returns, so the
    // notifier fires once for it and stays on for the next reply. Fired a second time
    // before its wait took the first, it is in a loop that is not its wait's (a dialog, a
    // message box, a menu, a nested wait), where nobody reads the descriptor: that loop
    // must not spin on it, so it goes off until its wait runs again. Outside a wait it goes
    // off at once.
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [this] {
      if (!waiting || fired) notifier.setEnabled(false);
      fired = waiting;
    });
  }
};

namespace {

// Whether fd becomes ready for `events` within a poll glance of `length`.
bool ReadyWithin(int fd, short events, std::chrono::microseconds length) {
  pollfd p{fd, events, 0};
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(length);
  return poll(&p, 1, static_cast<int>(ms.count())) > 0;  // errors and hang-ups show on the next call
}

bool OnGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

QTimer& AsDeadlineTimer(QTimer& timer) {
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  return timer;
}

}  // namespace

EventLoopWait::EventLoopWait() = default;
EventLoopWait::~EventLoopWait() = default;

std::unique_ptr<EventLoopWait::Watch> EventLoopWait::MakeWatch(int fd, short events) {
  if (kept_ && kept_->fd == fd && kept_->events == events) return std::move(kept_);
  return std::make_unique<Watch>(fd, events);
}

LinkWait::Result EventLoopWait::Wait(int fd, short events, Clock::time_point deadline,
                                     const std::function<bool()>& cancelled) {
  if (!OnGuiThread()) return plain_.Wait(fd, events, deadline, cancelled);

  // Until a frame interval less the margin has passed since the loop last ran, the
  // descriptor is watched alone, with poll: input and paint wait no longer than a frame, as
  // under a pump, and a run of quick replies costs what a blocking client pays instead of a
  // pass of the loop each.
  if (!(cancelled && cancelled())) {
    const GlancePlan plan = PlanNow(deadline);
    if (plan.kind == GlancePlan::Kind::kPoll && ReadyWithin(fd, events, plan.length)) return Result::kReady;
  }

  // A wait nested in this one (another port, from an event it handles) gets a watch of
  // its own, and the outer one keeps its own.
  std::unique_ptr<Watch> watch = MakeWatch(fd, events);
  watch->waiting = true;
  watch->fired = false;
  watch->notifier.setEnabled(true);
  // The outermost wait's timer is kept; a nested one has its own (made only then).
  std::optional<QTimer> nestedTimer;
  if (!deadline_) {
    deadline_ = std::make_unique<QTimer>();
    AsDeadlineTimer(*deadline_);
  }
  QTimer& timer = active_.empty() ? *deadline_ : AsDeadlineTimer(nestedTimer.emplace());
  active_.push_back(watch.get());

  Result result = Result::kTimedOut;
  while (true) {
    if (watch->fired) {
      result = Result::kReady;
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    if (cancelled && cancelled()) {
      result = Result::kCancelled;
      break;
    }
    // The timer only wakes the loop: the deadline is on the steady clock. A timer that
    // would wake it sooner than the deadline is left running (and the outermost one is
    // left running after the wait), so that a run of replies does not set it each time.
    const int ms = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
    if (!timer.isActive() || timer.remainingTime() > ms) timer.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lastPass_ = Clock::now();
  }
  active_.pop_back();
  watch->waiting = false;
  kept_ = std::move(watch);  // any other is in no wait's use
  return result;
}

std::optional<LinkWait::Clock::time_point> EventLoopWait::LastPass() const {
  if (!OnGuiThread()) return std::nullopt;
  return lastPass_;
}

bool EventLoopWait::RunPass() {
  if (!OnGuiThread()) return false;
  QCoreApplication::processEvents();
  lastPass_ = Clock::now();
  return true;
}

void EventLoopWait::Clear() {
  kept_.reset();
  deadline_.reset();
}

std::optional<EventLoopWait::KeptState> EventLoopWait::Kept() const {
  if (!kept_) return std::nullopt;
  return KeptState{kept_->fd, kept_->notifier.isEnabled(), kept_->fired};
}

void EventLoopWait::Release(int fd) {
  if (!OnGuiThread()) return;
  if (kept_ && kept_->fd == fd) kept_.reset();
  // A wait on it ends now (its caller finds the port closed) instead of watching a
  // descriptor that no longer exists.
  for (Watch* w : active_) {
    if (w->fd != fd) continue;
    w->notifier.setEnabled(false);
    w->fired = true;
  }
}
