/*
 * Turns the ending signals into event-loop calls through a pipe: the handler writes each signal's
 * number as one byte, and a notifier on the read end drains them into the callback.
 */
#include "platform/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QSocketNotifier>

namespace {

// The signal handler's way to the event loop: it writes the signal's number here.
int g_pipe[2] = {-1, -1};

void OnSignal(int signal) {
  // write may change errno, which the interrupted code may be reading.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &number, 1);
  errno = saved;
}

}  // namespace

EndingSignals::EndingSignals(std::function<void(int)> received) : received_(std::move(received)) {
  if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    unsigned char numbers[16];
    ssize_t got;
    // The pipe is non-blocking, so this loop ends when it is empty instead of stalling the event
    // loop.
    while ((got = read(g_pipe[0], numbers, sizeof numbers)) > 0)
      for (ssize_t i = 0; i < got; ++i) received_(numbers[i]);
  });
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (sigaction(kSignals[i], nullptr, &before_[i]) != 0 || before_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default after one delivery, so a second signal of the kind ends
    // the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    installed_[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

EndingSignals::~EndingSignals() {
  if (!notifier_) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (installed_[i]) sigaction(kSignals[i], &before_[i], nullptr);
  notifier_.reset();
  for (int& fd : g_pipe) {
    close(fd);
    fd = -1;
  }
}
