// The network port over loopback: connecting, time-outs, the peer going away, nested
// calls from the event pump, and how the port names itself.
#include "link/tcp_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "link/link_wait.h"
#include "link/port_status.h"
#include "link_fixtures.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"

namespace {

using Sim = SimulatedController;
using Clock = std::chrono::steady_clock;

// A loopback listener that never accepts. With backlog 0 and one connection already
// queued (full), the kernel drops further connection requests, so a connect waits until
// its deadline.
class FullListener {
 public:
  explicit FullListener(bool full = true) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
      throw std::runtime_error("listen failed");
    }
    port_ = ntohs(addr.sin_port);
    if (!full) return;
    queued_ = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(queued_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      throw std::runtime_error("connect failed");
    }
  }
  ~FullListener() {
    if (queued_ >= 0) close(queued_);
    close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int queued_ = -1;
  int port_ = 0;
};

// A port with nothing listening on it.
int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size);
  close(s);
  return ntohs(addr.sin_port);
}

class TcpPortTest : public ::testing::Test {
 protected:
  TcpPortTest() : timeouts_(ShortTimeouts()) {}
  ScopedLinkTimeouts timeouts_;
};

TEST_F(TcpPortTest, ConnectRefused) {
  TCPPort port("127.0.0.1", ClosedPort());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.m_nStatus, port_status::kCannotOpen);
  EXPECT_EQ(port.m_nSystemError, ECONNREFUSED);
  EXPECT_EQ(port.Describe(1), "Comm Not Enabled");
  char buf[4];
  EXPECT_EQ(port.Write("GP"), 0);
  EXPECT_EQ(port.Read(buf, 4, '\n'), 0);
}

TEST_F(TcpPortTest, ConnectTimesOut) {
  FullListener listener;
  TCPPort port("127.0.0.1", listener.port());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.m_nStatus, port_status::kCannotOpen);
  EXPECT_EQ(port.m_nSystemError, ETIMEDOUT);
}

TEST_F(TcpPortTest, ReceiveTimesOutAndThePortStaysOpen) {
  Sim sim;
  sim.AddFault(Sim::Silent());
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  std::string reply;
  ASSERT_TRUE(p->SendCommand("GP"));
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_TRUE(p->Stream()->IsOpen());
  ASSERT_TRUE(p->SendCommand("GP"));
  EXPECT_EQ(p->ReadResponse(reply), 0);
}

TEST_F(TcpPortTest, NestedCallDuringAWaitIsRefused) {
  LinkTimeouts patient = ShortTimeouts();
  patient.receive = 3s;
  ScopedLinkTimeouts timeouts(patient);
  Sim sim;
  sim.AddFault(Sim::LateReply(400ms));
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  ComStream& port = *p->Stream();
  ASSERT_TRUE(p->SendCommand("GP"));

  bool nestedCommandSent = true;
  int pumped = 0, nestedWrite = -1, writeStatus = -1, writeError = -1, nestedRead = -1, readStatus = -1;
  PollWait nested([&] {
    if (pumped++) return;
    nestedWrite = port.Write("PV SY 111");
    writeStatus = port.m_nStatus;
    writeError = port.m_nSystemError;
    char buf[8];
    nestedRead = port.Read(buf, 8, '\n');
    readStatus = port.m_nStatus;
    port.PurgeInput();
    nestedCommandSent = p->SendCommand("PV SY 112").has_value();
  });
  std::string reply;
  int result = [&] {
    ScopedLinkWait during(&nested);
    return p->ReadResponse(reply);
  }();

  EXPECT_GE(pumped, 1);
  EXPECT_EQ(nestedWrite, 0);
  EXPECT_EQ(writeStatus, port_status::kReceive);
  EXPECT_EQ(writeError, EINPROGRESS);
  EXPECT_EQ(nestedRead, 0);
  EXPECT_EQ(readStatus, port_status::kTimeout);
  EXPECT_FALSE(nestedCommandSent);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reply, "GP C2041A43");
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(sim.Commands(), std::vector<std::string>{"GP"});
}

TEST_F(TcpPortTest, PeerClosingFailsTheReadAndClosesThePort) {
  Sim sim;
  const int simPort = sim.StartTcp();
  auto p = MakeTcpProtocol(false, simPort);
  std::string reply;
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_EQ(p->ReadResponse(reply), 0);

  sim.AddFault(Sim::DropConnection());
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_EQ(reply, "");  // not the text of the earlier reply
  EXPECT_FALSE(p->Stream()->IsOpen());
  EXPECT_EQ(p->Stream()->Describe(1), "Comm Not Enabled");
  EXPECT_FALSE(p->SendCommand("GP"));

  // A count read sees the close the same way.
  sim.AddFault(Sim::DropConnection());
  TCPPort port("127.0.0.1", simPort);
  ASSERT_EQ(port.Write("*01GP\r\n"), 7);
  char buf[4];
  EXPECT_EQ(port.Read(buf, 4, kReadCount), 0);
  EXPECT_EQ(port.m_nStatus, port_status::kTimeout);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(TcpPortTest, CloseNoticedBeforeTheNextCommand) {
  Sim sim;
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  sim.AddFault(Sim::DropConnection());
  std::string reply;
  ASSERT_TRUE(p->SendCommand("LO"));
  ASSERT_TRUE(sim.WaitForClosedConnections(1, 2s));
  // The purge before the next command finds the connection gone.
  EXPECT_FALSE(p->SendCommand("GP"));
  EXPECT_EQ(p->Stream()->m_nStatus, port_status::kTimeout);
  EXPECT_FALSE(p->Stream()->IsOpen());
}

// What can be waiting before a command is dropped: a reply that came after its wait gave
// up, bytes that followed a reply in the same receive, and bytes that came after the reply
// was taken. Each would otherwise answer a command whose reply is not checked against it
// ("LO", "GP").
TEST_F(TcpPortTest, StaleInputIsPurgedBeforeTheNextCommand) {
  Sim sim;
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  std::string reply;

  sim.AddFaultFor("GP", Sim::LateReply(400ms));
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  std::this_thread::sleep_for(400ms);  // the late "GP" reply has arrived by now
  ASSERT_TRUE(p->SendCommand("LO"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kOk);
  EXPECT_EQ(reply, "LO");

  sim.AddFaultFor("GP", Sim::RawReply("*01GP C2041A43\r\n*01XX stale\r\n"));
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kOk);
  EXPECT_EQ(reply, "GP C2041A43");
  ASSERT_TRUE(p->SendCommand("ZZ"));  // the controller rejects it
  EXPECT_EQ(p->ReadResponse(reply), port_status::kRejected);
  EXPECT_EQ(reply, "");

  // The reply is taken as soon as its last byte is in; a rejection follows a byte at a time.
  sim.AddFaultFor("GP", Sim::Trickle("*01GP C2041A43\r\n*01NO00\r\n", 5ms));
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kOk);
  EXPECT_EQ(reply, "GP C2041A43");
  std::this_thread::sleep_for(200ms);  // the rejection has arrived by now
  ASSERT_TRUE(p->SendCommand("LO"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kOk);
  EXPECT_EQ(reply, "LO");
}

// A reply that is there costs no wait, and a silent controller does not stop the event
// pump: the wait gives up its slice and pumps until the time-out.
TEST_F(TcpPortTest, TheReplyWaitPumpsOnlyWhileItWaits) {
  LinkTimeouts patient = ShortTimeouts();
  patient.receive = 600ms;
  ScopedLinkTimeouts timeouts(patient);
  Sim sim;
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  int pumped = 0;
  PollWait counting([&] { ++pumped; });
  ScopedLinkWait during(&counting);
  std::string reply;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(p->SendCommand("PV SY 111"));
    // The reply comes while the receive blocks, well inside one slice.
    ASSERT_EQ(p->ReadResponse(reply), port_status::kRejected);
  }
  const int whileAnswered = pumped;
  sim.AddFault(Sim::Silent());
  ASSERT_TRUE(p->SendCommand("GP"));
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_LE(whileAnswered, 2);      // none, unless the machine stalled for a whole slice
  EXPECT_GE(pumped - whileAnswered, 3);  // 600 ms in slices of at most 50 ms
}

TEST_F(TcpPortTest, SendGivesUpAtTheReceiveTimeOut) {
  // The kernel completes the connection and buffers what it can, but nobody reads.
  FullListener listener(false);
  TCPPort port("127.0.0.1", listener.port());
  ASSERT_TRUE(port.IsOpen());
  std::string huge(64 << 20, 'x');
  auto start = Clock::now();
  EXPECT_EQ(port.Write(huge), 0);
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_EQ(port.m_nStatus, port_status::kReceive);
  EXPECT_EQ(port.m_nSystemError, ETIMEDOUT);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(TcpPortTest, NamesItselfBy7734) {
  ScriptedMessages boxes;
  Sim sim;
  try {
    sim.StartTcp(7734);
  } catch (const std::exception&) {
    GTEST_SKIP() << "port 7734 is in use";
  }
  sim.AddFault(Sim::Silent());
  TerminalProtocol p("127.0.0.1", 7734, kTerminalProtocolType, 1);
  ASSERT_TRUE(p.Stream()->IsOpen());
  EXPECT_TRUE(p.Stream()->IsNetwork());
  EXPECT_EQ(p.Stream()->Describe(5), "TCP/IP: 127.0.0.1 : 7734");
  EXPECT_STREQ(p.m_pszLabel, "Terminal  (CR)");
  ASSERT_TRUE(p.SendCommand("PV SY 111"));
  std::string reply;
  EXPECT_EQ(p.ReadResponse(reply), port_status::kTimeout);
  p.ReportError(std::nullopt, MsgButtons::AbortRetryIgnore);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Error on serial device at port 7734: - Timeout waiting for response");
}

// The controller link's own time-outs: a connect gives up after 11 s and a receive after
// 6 s. Slow, so not part of the default run (--gtest_also_run_disabled_tests runs it).
TEST(TcpPortSlow, DISABLED_RealConnectAndReceiveTimeOuts) {
  ScopedLinkTimeouts defaults(LinkTimeouts{});
  FullListener listener;
  auto start = Clock::now();
  TCPPort refused("127.0.0.1", listener.port());
  auto connectTime = Clock::now() - start;
  EXPECT_FALSE(refused.IsOpen());
  EXPECT_GE(connectTime, 11s);
  EXPECT_LT(connectTime, 12s);

  Sim sim;
  sim.AddFault(Sim::Silent());
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  ASSERT_TRUE(p->SendCommand("GP"));
  std::string reply;
  start = Clock::now();
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  auto receiveTime = Clock::now() - start;
  EXPECT_GE(receiveTime, 6s);
  EXPECT_LT(receiveTime, 7s);
}

}  // namespace
