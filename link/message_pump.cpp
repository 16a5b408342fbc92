#include "link/message_pump.h"

#include <system_error>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "link/manual_reset_event.h"

void PumpMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int WaitWithMessagePump(ManualResetEvent& event, int timeout_ms) {
  if (event.IsSet()) return 1;
  if (timeout_ms <= 0 || !QCoreApplication::instance()) return event.WaitFor(timeout_ms) ? 1 : 0;

  // The event loop runs until the event is set (the waker posts a quit from whatever
  // thread sets it) or the deadline passes; everything queued for this thread is
  // dispatched meanwhile.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  int waker = event.AddWaker([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
  deadline.start(timeout_ms);
  if (!event.IsSet()) loop.exec();
  event.RemoveWaker(waker);
  return event.IsSet() ? 1 : 0;
}

void RunWithMessagePump(const std::function<void()>& work) {
  ManualResetEvent done;
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      done.Set();
    });
  } catch (const std::system_error&) {
    work();
    return;
  }
  // The slice only bounds one pass of the wait: the step ends it when it ends.
  constexpr int kSliceMs = 60000;
  while (!WaitWithMessagePump(done, kSliceMs)) {
  }
  worker.join();
}
