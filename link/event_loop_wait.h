// The ports' wait in a program with windows: it runs the thread's event loop until the
// descriptor is ready (a socket notifier), the deadline passes (a timer) or the wait is
// cancelled (asked each time the loop has handled what was pending), so everything
// queued for the thread is handled within a frame interval while it waits. Until one less
// a margin has passed since the loop last ran, a wait first watches its descriptor alone,
// with poll, whose time-out the kernel keeps (a glance, glance_plan.h), and a socket
// receive may block for a glance of its own while its real length still fits
// (timeout_socket.h), after a pass of the loop that starts a new frame when that is what
// it takes (RunPass), so that a run of quick replies does not cost a pass of the loop
// each, and no glance keeps the loop dark past the frame. Off the GUI thread, or without an
// application object, it waits in poll().
//
// The notifier of the last descriptor waited on stays registered between waits and
// through the wait's own reply, so that a run of replies on one link does not register and
// unregister it, and wake the loop for that, once a reply. It turns itself off when it
// fires outside a wait, or fires a second time before its wait has taken the first: then
// another event loop has control (a dialog, a message box, a menu, a nested wait), nobody
// reads the descriptor until the wait runs again, and that loop must not spin on it. The
// wait finds the reply noted when it has control again, and turns the notifier back on
// for its next wait.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "link/link_wait.h"

class QSocketNotifier;
class QTimer;

class EventLoopWait : public LinkWait {
 public:
  EventLoopWait();
  ~EventLoopWait() override;

  Result Wait(int fd, short events, Clock::time_point deadline, const std::function<bool()>& cancelled) override;
  void Release(int fd) override;
  // On the GUI thread, when a wait last ran the loop.
  std::optional<Clock::time_point> LastPass() const override;
  bool RunPass() override;
  // Lets go of the notifier and the timer (before the application object goes).
  void Clear();

  // The notifier kept after the last wait, so that a wait that missed its reply can be
  // told apart from a reply that never came: its descriptor, whether it is on, and
  // whether that wait saw it fire. Nothing when none is kept.
  struct KeptState {
    int fd;
    bool enabled;
    bool fired;
  };
  std::optional<KeptState> Kept() const;

 private:
  // A notifier and whether a wait on it has seen it fire.
  struct Watch;
  std::unique_ptr<Watch> MakeWatch(int fd, short events);

  std::unique_ptr<Watch> kept_;  // the last one, while no wait uses it
  std::vector<Watch*> active_;   // those of the waits under way, innermost last
  std::unique_ptr<QTimer> deadline_;  // the outermost wait's
  Clock::time_point lastPass_{};      // when a wait last ran the event loop
  PollWait plain_;
};
