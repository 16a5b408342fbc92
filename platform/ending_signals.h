// The signals by which a program is ended from outside: SIGTERM (a kill, the system's
// shutdown), SIGHUP (a logout, the closed terminal it was started from) and SIGINT (Ctrl+C
// typed there). While an EndingSignals lives, each of them becomes a call from the event
// loop instead of the program's sudden end, so that the program can end as by its own
// Exit. Another of the same kind ends the program at once, as it would without; one that
// the program was started ignoring (nohup) stays ignored. One object at a time.
#pragma once

#include <signal.h>

#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

class EndingSignals {
 public:
  explicit EndingSignals(std::function<void(int signal)> received);
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

  std::function<void(int)> received_;
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction before_[std::size(kSignals)] = {};
  bool installed_[std::size(kSignals)] = {};
};
