// Which frame answers a command: whatever unit address it carries, and for the
// program-code commands only one that repeats the command; all within one deadline from
// the send, which the user's Cancel also ends. A NUL ends the reply's text. A reply owed by
// a command that gave up answers no later command. And commands that would frame more
// than one command are refused before anything is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "link/port_status.h"
#include "link_fixtures.h"
#include "support/simulated_controller.h"

namespace {

using Sim = SimulatedController;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

struct MatchCase {
  const char* name;
  bool mini;
  std::string bytes;
  int result;
  std::string text;
};

const MatchCase kMatchCases[] = {
    {"its own reply", false, "*01PV SY 111 5\r\n", 0, "PV SY 111 5"},
    {"its own reply without a value", false, "*01PV SY 111\r\n", 0, "PV SY 111"},
    // The address digits are not compared with the address sent.
    {"the controller's own address", false, "*07PV SY 111 5\r\n*01PV SY 111 6\r\n", 0, "PV SY 111 5"},
    {"a late reply to another code first", false, "*01PV CF 102 1\r\n*01PV SY 111 6\r\n", 0, "PV SY 111 6"},
    {"a longer code number only", false, "*01PV SY 1115\r\n", 7, ""},
    {"a reply that repeats nothing", false, "*01OK\r\n", 7, ""},
    {"a rejection from another address", false, "*07NO3\r\n", 8, ""},
    {"its own rejection", false, "*01NO3\r\n", 8, ""},
    {"letters for the address", false, "*0APV SY 111 5\r\n", 0, "PV SY 111 5"},
    {"a NUL ends the text", false, "*05PV SY 111 nul\0after\r\n"s, 0, "PV SY 111 nul"},
    {"a NUL before the code number", false, "*01PV SY 11\0" "1 5\r\n*01PV SY 111 6\r\n"s, 0,
     "PV SY 111 6"},
    // 0x2C: '0' ^ '7' ^ "PV SY 111 5" ^ ETX; 0x29 the same for "01" and "6".
    {"mini: the controller's own address", true,
     std::string("\x02" "07PV SY 111 5\x03\x2C\x7F" "\x02" "01PV SY 111 6\x03\x29\x7F"), 0, "PV SY 111 5"},
    {"mini: a late reply first", true,
     std::string("\x02" "01PV CF 102 1\x03\x23\x7F" "\x02" "01PV SY 111 6\x03\x29\x7F"), 0, "PV SY 111 6"},
};

class ReplyMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ReplyMatch, OnlyTheAnswerToTheCommandIsTaken) {
  const MatchCase& c = GetParam();
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  sim.AddFault(Sim::RawReply(c.bytes));
  auto p = MakeTcpProtocol(c.mini, sim.StartTcp());
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  std::string reply = "stale";
  EXPECT_EQ(p->ReadResponse(reply), c.result);
  EXPECT_EQ(reply, c.text);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyMatch, ::testing::ValuesIn(kMatchCases),
                         [](const ::testing::TestParamInfo<MatchCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Both transports and both framings.
enum class Link { Tcp, PtyTerminal, PtyMini };

class LinkWait : public ::testing::TestWithParam<Link> {
 protected:
  std::unique_ptr<ComProtocol> Open(Sim& sim) {
    const bool mini = GetParam() == Link::PtyMini;
    if (GetParam() == Link::Tcp) return MakeTcpProtocol(false, sim.StartTcp());
    profile_.MapCom(3, sim.StartPty());
    return MakeSerialProtocol(mini, 3);
  }
  ScopedProfile profile_;
};

TEST_P(LinkWait, APeerThatTricklesJunkIsGivenUpAtTheReplyDeadline) {
  LinkTimeouts t = ShortTimeouts();  // 250 ms a receive or a byte
  ScopedLinkTimeouts timeouts(t);
  Sim sim;
  // A byte every 20 ms for ten seconds, never a frame: each byte restarts a receive.
  sim.AddFault(Sim::Trickle(std::string(500, 'x'), 20ms));
  auto p = Open(sim);
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  const auto start = Clock::now();
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  // The deadline is the reply time-out from the send (on a line, with the line's time for
  // a full reply): far less than the ten seconds of junk.
  EXPECT_LT(Clock::now() - start, 5s);
  sim.Stop();
}

TEST_P(LinkWait, CancelEndsTheWaitForAReply) {
  LinkTimeouts t;
  t.connect = 2s;
  t.receive = 20s;
  t.serialByte = 20s;
  ScopedLinkTimeouts timeouts(t);
  Sim sim;
  sim.AddFault(Sim::Silent());
  auto p = Open(sim);
  const auto start = Clock::now();
  p->Stream()->m_cancelled = [&] { return Clock::now() - start > 100ms; };
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_TRUE(p->Stream()->IsOpen());  // a cancelled wait keeps the link
  sim.Stop();
}

TEST_P(LinkWait, AControllerThatAnswersWithItsOwnAddressIsReached) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  sim.SetCode("SY", 111, "5");
  sim.SetReplyAddress(5);
  auto p = Open(sim);
  for (const char* command : {"PV SY 111", "GP"}) {
    ASSERT_TRUE(p->SendCommand(command));
    std::string reply;
    EXPECT_EQ(p->ReadResponse(reply), 0) << command;
  }
  sim.AddFault(Sim::Reject(3));
  ASSERT_TRUE(p->SendCommand("EQ"));
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), port_status::kRejected);
  EXPECT_EQ(p->m_nDeviceError, 3);
  sim.Stop();
}

TEST_P(LinkWait, ACommandHoldingAFramingByteIsRefusedAndNothingSent) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  auto p = Open(sim);
  for (const std::string& command :
       {std::string("PC SY 103 A\r\n*01LO\r\n*01X"), std::string("PC SY 103 A\r"), std::string("PC SY 103 A\n"),
        std::string("PC SY 103 A\x02" "01LO"), std::string("PC SY 103 A\x03"), std::string("PC SY 103 A\0B", 13)}) {
    EXPECT_FALSE(p->SendCommand(command).has_value());
    EXPECT_EQ(p->Stream()->m_nStatus, port_status::kTransmission);
  }
  // The link still works, and the controller saw only the good command.
  ASSERT_TRUE(p->SendCommand("GP"));
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), 0);
  EXPECT_EQ(sim.Commands(), std::vector<std::string>{"GP"});
  sim.Stop();
}

// A command's status and reply text; status -1 when it could not be sent.
using Exchanged = std::pair<int, std::string>;
Exchanged Exchange(ComProtocol& p, const std::string& command) {
  if (!p.SendCommand(command)) return {-1, ""};
  std::string reply;
  const int status = p.ReadResponse(reply);
  return {status, reply};
}

// A command that timed out leaves its reply owed: arriving while the next command waits,
// it is dropped, and that command and those after it each get their own.
TEST_P(LinkWait, ATimedOutCommandsLateReplyAnswersNoLaterCommand) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());  // 250 ms a receive or a byte
  Sim sim;
  sim.SetCode("SY", 111, "5");
  sim.AddFaultFor("GP", Sim::LateReply(450ms));
  auto p = Open(sim);
  ASSERT_TRUE(p->SendCommand("GP"));
  std::string reply;
  ASSERT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_EQ(Exchange(*p, "LO"), (Exchanged{0, "LO"}));
  EXPECT_EQ(Exchange(*p, "GP"), (Exchanged{0, "GP C2041A43"}));
  EXPECT_EQ(Exchange(*p, "PV SY 111"), (Exchanged{0, "PV SY 111 5"}));
  EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"GP", "LO", "GP", "PV SY 111"}));
  sim.Stop();
}

// A command stopped by the user while its reply is late: the reply may come after its
// own time, and still answers no later command.
TEST_P(LinkWait, AStoppedCommandsReplyLaterThanItsTimeAnswersNoLaterCommand) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());  // 250 ms a receive or a byte
  Sim sim;
  sim.SetCode("SY", 111, "5");
  sim.AddFaultFor("GP", Sim::LateReply(450ms));
  auto p = Open(sim);
  ASSERT_TRUE(p->SendCommand("GP"));
  const auto stopAt = std::chrono::steady_clock::now() + 100ms;
  p->Stream()->m_cancelled = [stopAt] { return std::chrono::steady_clock::now() >= stopAt; };
  std::string reply;
  EXPECT_NE(p->ReadResponse(reply), port_status::kOk);
  p->Stream()->m_cancelled = nullptr;
  EXPECT_EQ(Exchange(*p, "LO"), (Exchanged{0, "LO"}));
  EXPECT_EQ(Exchange(*p, "GP"), (Exchanged{0, "GP C2041A43"}));
  EXPECT_EQ(Exchange(*p, "PV SY 111"), (Exchanged{0, "PV SY 111 5"}));
  sim.Stop();
}

// A reply still owed when its time has run out may come yet. A rejection carries no
// command: a command whose reply repeats it takes one as its answer only when nothing of
// its own follows within its reply time.
TEST_P(LinkWait, AStaleRejectionIsNotTakenByACommandWhoseReplyIsMatched) {
  LinkTimeouts t = ShortTimeouts();
  t.receive = 600ms;
  t.serialByte = 600ms;
  ScopedLinkTimeouts timeouts(t);
  Sim sim;
  sim.SetCode("SY", 111, "5");
  auto p = Open(sim);
  // "GP" times out (a line waits for the first byte of a reply as for any other), is owed
  // one more reply time, and is rejected while the "PC" after it waits for its first byte.
  const auto byteTime = p->Stream()->ReadTimeout();
  sim.AddFaultFor("GP", Sim::Reject(5, byteTime + p->Stream()->ReplyTimeout() + byteTime / 2));
  ASSERT_TRUE(p->SendCommand("GP"));
  std::string reply;
  ASSERT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  EXPECT_EQ(Exchange(*p, "PC SY 111 5"), (Exchanged{0, "PC SY 111 5"}));
  sim.AddFaultFor("PC", Sim::Reject(3));
  EXPECT_EQ(Exchange(*p, "PC SY 111 5"), (Exchanged{port_status::kRejected, ""}));
  EXPECT_EQ(p->m_nDeviceError, 3);

  // A reply that never comes: the PC's own rejection is its answer all the same.
  sim.AddFaultFor("GP", Sim::Silent());
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  sim.AddFaultFor("PC", Sim::Reject(4));
  EXPECT_EQ(Exchange(*p, "PC SY 111 5"), (Exchanged{port_status::kRejected, ""}));
  EXPECT_EQ(p->m_nDeviceError, 4);
  EXPECT_EQ(sim.Commands(),
            (std::vector<std::string>{"GP", "PC SY 111 5", "PC SY 111 5", "GP", "PC SY 111 5"}));
  sim.Stop();
}

INSTANTIATE_TEST_SUITE_P(Links, LinkWait, ::testing::Values(Link::Tcp, Link::PtyTerminal, Link::PtyMini),
                         [](const ::testing::TestParamInfo<Link>& info) {
                           switch (info.param) {
                             case Link::Tcp: return std::string("Tcp");
                             case Link::PtyTerminal: return std::string("PtyTerminal");
                             default: return std::string("PtyMini");
                           }
                         });

}  // namespace
