// The ports' wait in the event loop: while a serial line or a socket is silent, the GUI
// thread keeps handling its timers, posted events and clicks at once; the deadline, a
// Cancel clicked meanwhile, and the refusal of a nested call on the busy port all hold.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "link/event_loop_wait.h"
#include "link/port_status.h"
#include "link_fixtures.h"
#include "support/pseudo_terminal.h"
#include "support/simulated_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the events posted to it.
class PostedCounter : public QObject {
 public:
  int seen = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++seen;
    return true;
  }
};

enum class Line { kSerial, kNetwork };

class LinkWaitGui : public ::testing::TestWithParam<Line> {
 protected:
  LinkWaitGui() : timeouts_(Patient()), during_(&wait_) {
    profile_.MapCom(3, pty_.slavePath());
    if (GetParam() == Line::kSerial) {
      port_ = std::make_unique<SerialPort>(3, LineSettings{});
    } else {
      sim_.AddFault(SimulatedController::Silent());
      port_ = std::make_unique<TCPPort>("127.0.0.1", sim_.StartTcp());
      port_->Write("*01GP\r\n");  // never answered
    }
  }

  static LinkTimeouts Patient() {
    LinkTimeouts t = ShortTimeouts();
    t.receive = t.serialByte = 400ms;
    return t;
  }

  // Reads from the silent line; the time it took.
  Clock::duration ReadSilence() {
    char buf[16];
    const auto start = Clock::now();
    EXPECT_EQ(port_->Read(buf, sizeof buf, '\n'), 0);
    EXPECT_EQ(port_->m_nStatus, port_status::kTimeout);
    return Clock::now() - start;
  }

  ScopedProfile profile_;
  PseudoTerminal pty_;
  SimulatedController sim_;
  ScopedLinkTimeouts timeouts_;
  EventLoopWait wait_;
  ScopedLinkWait during_;
  std::unique_ptr<ComStream> port_;
};

TEST_P(LinkWaitGui, TheEventLoopRunsThroughoutAWaitThatKeepsItsDeadline) {
  ASSERT_TRUE(port_->IsOpen());
  // A timer every 5 ms: a wait that handled events only between slices of tens of
  // milliseconds would let it fire a handful of times in 400 ms.
  int ticks = 0, nestedRead = -1, nestedStatus = -1, nestedError = -1;
  PostedCounter posted;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (ticks++ == 0) {
      QCoreApplication::postEvent(&posted, new QEvent(QEvent::User));
      char buf[4];
      nestedRead = port_->Read(buf, sizeof buf, '\n');  // the busy port refuses it
      nestedStatus = port_->m_nStatus;
      nestedError = port_->m_nSystemError;
    }
  });
  tick.start(5);
  const auto took = ReadSilence();
  tick.stop();

  EXPECT_GE(ticks, 25);
  EXPECT_EQ(posted.seen, 1);
  EXPECT_EQ(nestedRead, 0);
  if (GetParam() == Line::kSerial) {
    EXPECT_EQ(nestedStatus, port_status::kReceive);
    EXPECT_EQ(nestedError, EINPROGRESS);
  } else {
    EXPECT_EQ(nestedStatus, port_status::kTimeout);
  }
  EXPECT_TRUE(port_->IsOpen());
  EXPECT_GE(took, 390ms);
  EXPECT_LT(took, 3s);
}

TEST_P(LinkWaitGui, ACancelClickedDuringTheWaitEndsIt) {
  LinkTimeouts slow = Patient();
  slow.receive = slow.serialByte = 5s;
  SetLinkTimeouts(slow);
  port_->SetReadTimeout(5s);
  QPushButton cancel("Cancel");
  cancel.show();
  bool cancelled = false;
  QObject::connect(&cancel, &QPushButton::clicked, [&] { cancelled = true; });
  port_->m_cancelled = [&] { return cancelled; };
  QTimer::singleShot(30, [&] { QTest::mouseClick(&cancel, Qt::LeftButton); });
  const auto took = ReadSilence();
  EXPECT_TRUE(cancelled);
  EXPECT_LT(took, 2s);
  EXPECT_TRUE(port_->IsOpen());
}

// The socket closed by what runs during its wait: the wait ends at once, not at its
// deadline, and the port is closed.
TEST(LinkWaitGuiNetwork, ASocketClosedDuringItsWaitEndsIt) {
  LinkTimeouts slow = ShortTimeouts();
  slow.receive = 5s;
  ScopedLinkTimeouts timeouts(slow);
  EventLoopWait wait;
  ScopedLinkWait during(&wait);
  SimulatedController sim;
  sim.AddFault(SimulatedController::Silent());
  TCPPort port("127.0.0.1", sim.StartTcp());
  ASSERT_EQ(port.Write("*01GP\r\n"), 7);
  QTimer::singleShot(20, [&] { port.m_pSocket->Close(); });
  char buf[16];
  const auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf, '\n'), 0);
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_FALSE(port.IsOpen());
}

TEST_P(LinkWaitGui, AReplyEndsTheWaitAtOnce) {
  QTimer::singleShot(30, [&] {
    if (GetParam() == Line::kSerial) pty_.Write("*01GP C2\r\n");
  });
  if (GetParam() == Line::kNetwork) port_->Write("*01GP\r\n");  // the silence was for the first
  char buf[32];
  const auto start = Clock::now();
  const int n = port_->Read(buf, sizeof buf, '\n');
  EXPECT_GT(n, 0);
  EXPECT_EQ(std::string(buf, n > 0 ? n : 0).substr(0, 5), "*01GP");
  EXPECT_LT(Clock::now() - start, 300ms);
}

// Another document's command may run from the event loop while a wait is under way, and
// the outer wait's reply may come meanwhile: it is kept for the outer wait, and the nested
// wait does not spin on the descriptor that nobody reads yet.
TEST(LinkWaitGuiNested, AReplyToTheOuterWaitIsKeptWithoutSpinningTheNestedOne) {
  EventLoopWait wait;
  int outer[2], inner[2];
  ASSERT_EQ(pipe(outer), 0);
  ASSERT_EQ(pipe(inner), 0);
  int wakeups = -1;
  LinkWait::Result nested = LinkWait::Result::kReady;
  QTimer::singleShot(0, [&] {
    ASSERT_EQ(write(outer[1], "*", 1), 1);  // the outer reply arrives
    int count = 0;
    const auto counting = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                           [&count] { ++count; });
    nested = wait.Wait(inner[0], POLLIN, Clock::now() + 300ms, {});
    QObject::disconnect(counting);
    wakeups = count;
  });
  EXPECT_EQ(wait.Wait(outer[0], POLLIN, Clock::now() + 5s, {}), LinkWait::Result::kReady);
  EXPECT_EQ(nested, LinkWait::Result::kTimedOut);
  // A handful: the reply once and the nested deadline; a spinning loop wakes thousands of times.
  EXPECT_LT(wakeups, 50);
  for (int fd : {outer[0], outer[1], inner[0], inner[1]}) close(fd);
}

INSTANTIATE_TEST_SUITE_P(Lines, LinkWaitGui, ::testing::Values(Line::kSerial, Line::kNetwork),
                         [](const auto& info) { return info.param == Line::kSerial ? "Serial" : "Network"; });

}  // namespace
