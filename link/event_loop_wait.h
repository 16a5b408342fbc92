// The ports' wait in a program with windows: a nested event loop that ends when the
// descriptor is ready (a socket notifier), at the deadline (a timer), or when the wait is
// cancelled (asked each time the loop has handled what was pending). Everything queued
// for the thread is handled while it waits. Off the GUI thread, or without an
// application object, it waits in poll().
#pragma once

#include "link/link_wait.h"

class EventLoopWait : public LinkWait {
 public:
  Result Wait(int fd, short events, Clock::time_point deadline, const std::function<bool()>& cancelled) override;

 private:
  PollWait plain_;
};
