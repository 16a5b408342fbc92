#include "link/event_loop_wait.h"

#include <poll.h>

#include <climits>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

LinkWait::Result EventLoopWait::Wait(int fd, short events, Clock::time_point deadline,
                                     const std::function<bool()>& cancelled) {
  QCoreApplication* app = QCoreApplication::instance();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!app || !dispatcher || QThread::currentThread() != app->thread())
    return plain_.Wait(fd, events, deadline, cancelled);

  QEventLoop loop;
  QSocketNotifier notifier(static_cast<qintptr>(fd), events & POLLOUT ? QSocketNotifier::Write : QSocketNotifier::Read);
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  Result result = Result::kTimedOut;
  QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
    result = Result::kReady;
    notifier.setEnabled(false);
    loop.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    // A timer may fire a little early; the deadline is on the steady clock.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() > 0) {
      timer.start(static_cast<int>(left.count()));
      return;
    }
    result = Result::kTimedOut;
    loop.quit();
  });
  if (cancelled) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
      if (result == Result::kTimedOut && timer.isActive() && cancelled()) {
        result = Result::kCancelled;
        timer.stop();
        loop.quit();
      }
    });
  }
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return Result::kTimedOut;
  timer.start(static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
  loop.exec();
  return result;
}
