// A reply that reaches a waiting port while another event loop runs over its wait (a wait
// on another descriptor, a plain event loop, a dialog, a message box), whether it comes
// before that loop starts or while it runs: the unread descriptor does not keep waking the
// loop, the thread stays nearly idle, and the port's wait reads the reply as soon as it has
// control again.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "link/event_loop_wait.h"
#include "link_fixtures.h"
#include "support/pseudo_terminal.h"
#include "support/simulated_controller.h"
#include "support/thread_cpu_time.h"
#include "widgets/message_box_service.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Nested { kWait, kEventLoop, kDialog, kMessageBox };
enum class Line { kSerial, kNetwork };
enum class Arrival { kBefore, kDuring };

constexpr auto kNestedLength = 400ms;

// Counts the socket notifiers' activations on the GUI thread while it lives.
class ActivationCounter : public QObject {
 public:
  ActivationCounter() { qApp->installEventFilter(this); }
  ~ActivationCounter() override { qApp->removeEventFilter(this); }
  int seen = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::SockAct) ++seen;
    return false;
  }
};

// Holds the controller's reply until opened (at the latest when it goes).
class Gate {
 public:
  ~Gate() { Open(); }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class NestedLoopOverAReply : public ::testing::TestWithParam<std::tuple<Nested, Line, Arrival>> {
 protected:
  NestedLoopOverAReply() : timeouts_(Patient()), during_(&wait_) {
    profile_.MapCom(3, pty_.slavePath());
    if (line() == Line::kSerial) {
      port_ = std::make_unique<SerialPort>(3, LineSettings{});
    } else {
      sim_.SetHandler("GP", [this](const std::string&) -> std::optional<std::string> {
        gate_.Pass();
        return "GP 1";
      });
      port_ = std::make_unique<TCPPort>("127.0.0.1", sim_.StartTcp());
    }
  }

  static LinkTimeouts Patient() {
    LinkTimeouts t = ShortTimeouts();
    t.receive = t.serialByte = 5s;
    return t;
  }
  Nested nested() const { return std::get<0>(GetParam()); }
  Line line() const { return std::get<1>(GetParam()); }
  Arrival arrival() const { return std::get<2>(GetParam()); }

  void SendReply() {
    if (line() == Line::kSerial) pty_.Write("*01GP 1\r\n");
    else gate_.Open();
  }
  // Until the reply is on the port's descriptor.
  void AwaitReply() {
    if (line() == Line::kNetwork) {
      ASSERT_TRUE(sim_.WaitForReplies(1, 2s));  // on loopback the bytes are there once sent
      return;
    }
    pollfd p{dynamic_cast<SerialPort&>(*port_).m_hPort, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
  }

  // What the port's wait saw, for a read that failed: whether its notifier is still on,
  // whether the wait saw it fire, how often it fired, and (on a line) how many bytes of
  // the reply are still waiting, which tells a missed wake-up from a reply taken away.
  std::string WaitState(int activations) const {
    std::string state = "activations " + std::to_string(activations);
    if (const auto kept = wait_.Kept()) {
      state += ", notifier of descriptor " + std::to_string(kept->fd) + (kept->enabled ? " on" : " off") +
               ", fired " + (kept->fired ? "yes" : "no");
    } else {
      state += ", no notifier kept";
    }
    int pending = -1;
    if (line() == Line::kSerial && ioctl(dynamic_cast<SerialPort&>(*port_).m_hPort, FIONREAD, &pending) == 0)
      state += ", bytes waiting on the line " + std::to_string(pending);
    return state;
  }
  static long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

  // Runs the nested loop for kNestedLength; `start` runs once that loop has control.
  void RunNested(std::function<void()> start) {
    QTimer::singleShot(0, start);
    switch (nested()) {
      case Nested::kWait: {
        int other[2];
        ASSERT_EQ(pipe(other), 0);
        EXPECT_EQ(wait_.Wait(other[0], POLLIN, Clock::now() + kNestedLength, {}), LinkWait::Result::kTimedOut);
        close(other[0]);
        close(other[1]);
        break;
      }
      case Nested::kEventLoop: {
        QEventLoop loop;
        QTimer::singleShot(kNestedLength, &loop, &QEventLoop::quit);
        loop.exec();
        break;
      }
      case Nested::kDialog: {
        QDialog dialog;
        QTimer::singleShot(kNestedLength, &dialog, &QDialog::reject);
        dialog.exec();
        break;
      }
      case Nested::kMessageBox: {
        QTimer::singleShot(kNestedLength, [] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
        });
        MessageBoxService().Show("Tolvane", "About Tolvane", MsgButtons::Ok, MsgIcon::Information);
        break;
      }
    }
  }

  ScopedProfile profile_;
  PseudoTerminal pty_;
  SimulatedController sim_;
  Gate gate_;  // opened before the controller stops
  ScopedLinkTimeouts timeouts_;
  EventLoopWait wait_;
  ScopedLinkWait during_;
  std::unique_ptr<ComStream> port_;
};

TEST_P(NestedLoopOverAReply, DoesNotSpinAndTheWaitReadsTheReplyOnceItHasControl) {
  ASSERT_TRUE(port_->IsOpen());
  if (line() == Line::kNetwork) {
    ASSERT_EQ(port_->Write("*01GP\r\n"), 7);
  }
  double cpuMs = -1, wallMs = -1;
  int activations = -1;
  Clock::time_point closed{};
  // Opened from the event loop of the port's wait, as a dialog the user opens meanwhile is.
  QTimer::singleShot(0, [&] {
    if (arrival() == Arrival::kBefore) {
      SendReply();
      AwaitReply();
    }
    ActivationCounter counter;
    double cpuStart = 0;
    Clock::time_point wallStart{};
    RunNested([&] {
      if (arrival() == Arrival::kDuring) SendReply();
      counter.seen = 0;
      cpuStart = ThreadCpuMs();
      wallStart = Clock::now();
    });
    cpuMs = ThreadCpuMs() - cpuStart;
    wallMs = std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count();
    activations = counter.seen;
    closed = Clock::now();
  });
  char buf[32];
  ActivationCounter whole;  // the activations of the whole read, for a failure to tell
  const auto readStart = Clock::now();
  const int n = port_->Read(buf, sizeof buf, '\n');
  const auto afterClose = Clock::now() - closed;

  ASSERT_GT(n, 0) << "status " << port_->m_nStatus << " after " << Ms(Clock::now() - readStart) << " ms; "
                  << WaitState(whole.seen);
  EXPECT_EQ(std::string(buf, n), "*01GP 1\r\n");
  EXPECT_GE(wallMs, 300);  // long enough for a spinning loop to show in the CPU time
  // A spinning loop takes the whole core and wakes hundreds of thousands of times.
  EXPECT_LT(cpuMs, 0.3 * wallMs);
  EXPECT_LT(activations, 10);
  // Far inside the 5 s deadline that a wait which lost the reply would run to.
  EXPECT_LT(afterClose, 1s);
}

std::string CaseName(const ::testing::TestParamInfo<NestedLoopOverAReply::ParamType>& info) {
  static const char* const kNested[] = {"Wait", "EventLoop", "Dialog", "MessageBox"};
  const auto [nested, line, arrival] = info.param;
  return std::string(kNested[static_cast<int>(nested)]) + (line == Line::kSerial ? "Serial" : "Network") +
         (arrival == Arrival::kBefore ? "ReplyBefore" : "ReplyDuring");
}

INSTANTIATE_TEST_SUITE_P(Loops, NestedLoopOverAReply,
                         ::testing::Combine(::testing::Values(Nested::kWait, Nested::kEventLoop, Nested::kDialog,
                                                              Nested::kMessageBox),
                                            ::testing::Values(Line::kSerial, Line::kNetwork),
                                            ::testing::Values(Arrival::kBefore, Arrival::kDuring)),
                         CaseName);

}  // namespace
