// Both framings against the simulated controller, over loopback TCP and over a
// pseudo-terminal: program codes, levels, the firmware checksum, scripted faults and the
// exact sequence of commands the controller saw.
#include "support/simulated_controller.h"

#include <gtest/gtest.h>

#include "link/port_status.h"
#include "link_fixtures.h"

namespace {

using Sim = SimulatedController;

struct Link {
  bool mini;
  bool tcp;
};

class SimulatedControllerLink : public ::testing::TestWithParam<Link> {
 protected:
  // Members are built in declaration order, so the short time-outs are set before the controller
  // and protocol exist, and are destroyed after them. The controller is seeded with one SY code
  // (value "5", level 2), a code in group 03, a MAC address and a firmware checksum; the parameter
  // then picks a loopback TCP connection or the pseudo-terminal mapped as COM7.
  SimulatedControllerLink() : timeouts_(ShortTimeouts()) {
    sim_.SetCode("SY", 111, "5", 2);
    sim_.SetCode("03", 1, "1");
    sim_.SetMacAddress("00:11:22:33:44:55");
    sim_.SetFirmwareChecksum(0x02BE7CEE);
    if (GetParam().tcp) {
      protocol_ = MakeTcpProtocol(GetParam().mini, sim_.StartTcp());
    } else {
      profile_.MapCom(7, sim_.StartPty());
      protocol_ = MakeSerialProtocol(GetParam().mini, 7);
    }
  }

  // Sends and reads one command; the result, with the reply text in reply_.
  int Ask(const std::string& command) {
    // Clearing first means a refused send leaves no earlier reply text; -1 marks a frame that
    // never went out.
    reply_.clear();
    if (!protocol_->SendCommand(command)) return -1;
    return protocol_->ReadResponse(reply_);
  }

  ScopedLinkTimeouts timeouts_;
  ScopedProfile profile_;
  Sim sim_;
  std::unique_ptr<ComProtocol> protocol_;
  std::string reply_;
};

TEST_P(SimulatedControllerLink, ReadsAndWritesProgramCodes) {
  EXPECT_EQ(Ask("PV SY 111"), 0);
  EXPECT_EQ(reply_, "PV SY 111 5");
  EXPECT_EQ(Ask("XV SY 111"), 0);
  // "XV SY 111 " is ten characters, so substr(10) keeps only the level, here the 2 given at
  // construction.
  EXPECT_EQ(reply_.substr(10), "2");
  EXPECT_EQ(Ask("PC SY 111 7"), 0);
  EXPECT_EQ(Ask("XC SY 111 3"), 0);
  EXPECT_EQ(Ask("PV SY 111"), 0);
  EXPECT_EQ(reply_, "PV SY 111 7");
  // The level written by XC is checked on the controller itself, since PV only reads the value.
  EXPECT_EQ(sim_.GetCode("SY", 111)->level, 3);
  EXPECT_EQ(Ask("PV SY 103"), 0);
  EXPECT_EQ(reply_.substr(10), "00:11:22:33:44:55");
  EXPECT_EQ(Ask("GP"), 0);
  EXPECT_EQ(reply_, "GP 02BE7CEE");
  EXPECT_EQ(Ask("PV 03 001"), 0);
  EXPECT_EQ(reply_, "PV 03 001 1");

  // An unknown code and a write with program-mode access turned off both come back rejected, with
  // the device's error text or number.
  EXPECT_EQ(Ask("PV SY 999"), port_status::kRejected);
  EXPECT_EQ(protocol_->DeviceErrorText(), "Program Code Not Used");
  sim_.SetProgramModeAccess(false);
  EXPECT_EQ(Ask("PC SY 111 1"), port_status::kRejected);
  EXPECT_EQ(protocol_->m_nDeviceError, 24);
  EXPECT_EQ(Ask("LO"), 0);

  // The controller logs every command it answered, rejected ones included, in the order sent.
  EXPECT_EQ(sim_.Commands(), (std::vector<std::string>{"PV SY 111", "XV SY 111", "PC SY 111 7", "XC SY 111 3",
                                                       "PV SY 111", "PV SY 103", "GP", "PV 03 001", "PV SY 999",
                                                       "PC SY 111 1", "LO"}));
}

TEST_P(SimulatedControllerLink, ScriptedFaultsApplyOnceToTheirCommand) {
  // The fault is bound to "PV", so the "GP" before it passes and only the first "PV" is rejected
  // with error 3.
  sim_.AddFaultFor("PV", Sim::Reject(3));
  EXPECT_EQ(Ask("GP"), 0);
  EXPECT_EQ(Ask("PV SY 111"), port_status::kRejected);
  EXPECT_EQ(protocol_->m_nDeviceError, 3);
  EXPECT_EQ(Ask("PV SY 111"), 0);

  sim_.AddFault(Sim::NoiseBeforeStart());
  EXPECT_EQ(Ask("PV SY 111"), 0);
  EXPECT_EQ(reply_, "PV SY 111 5");

  sim_.AddFault(Sim::ShortReply());
  EXPECT_EQ(Ask("PV SY 111"), port_status::kProtocol);

  // Each framing is broken in its own way: the minicomputer framing by its block check, the
  // terminal framing by its missing CR.
  sim_.AddFault(GetParam().mini ? Sim::BadBlockCheck() : Sim::OmitCr());
  EXPECT_EQ(Ask("PV SY 111"), port_status::kProtocol);

  sim_.AddFault(Sim::Silent());
  EXPECT_EQ(Ask("PV SY 111"), port_status::kTimeout);
  EXPECT_EQ(Ask("PV SY 111"), 0);
  // Eight commands: the "GP" plus seven "PV SY 111", counting the silent one, so a command whose
  // reply was lost is still logged.
  EXPECT_EQ(sim_.Commands().size(), 8u);
}

TEST_P(SimulatedControllerLink, LateReplyDoesNotAnswerTheNextCommand) {
  // The reply comes only after the read has given up; WaitForReplies then waits until the
  // controller has sent it.
  sim_.AddFault(Sim::LateReply(500ms));
  EXPECT_EQ(Ask("PV SY 111"), port_status::kTimeout);
  ASSERT_TRUE(sim_.WaitForReplies(1, 2s));
  // Let the late bytes reach the port.
  if (GetParam().tcp) std::this_thread::sleep_for(30ms);
  else ASSERT_TRUE(WaitForSerialInput(protocol_->Stream()));
  // The purge before "GP" drops the late "PV" reply, so the answer is the checksum.
  EXPECT_EQ(Ask("GP"), 0);
  EXPECT_EQ(reply_, "GP 02BE7CEE");
}

TEST_P(SimulatedControllerLink, AnswersOnlyItsOwnAddress) {
  sim_.SetAddress(5);
  protocol_->m_nAddress = 5;
  EXPECT_EQ(Ask("GP"), 0);
  protocol_->m_nAddress = 6;
  // At address 6 the controller neither answers nor logs the command, so its log keeps the single
  // "GP".
  EXPECT_EQ(Ask("GP"), port_status::kTimeout);
  EXPECT_EQ(sim_.Commands(), std::vector<std::string>{"GP"});
}

INSTANTIATE_TEST_SUITE_P(Framings, SimulatedControllerLink,
                         ::testing::Values(Link{false, true}, Link{true, true}, Link{false, false}, Link{true, false}),
                         [](const ::testing::TestParamInfo<Link>& info) {
                           // Test names read like "MiniOverTcp" or "TerminalOverPty".
                           return std::string(info.param.mini ? "Mini" : "Terminal") +
                                  (info.param.tcp ? "OverTcp" : "OverPty");
                         });

TEST(SimulatedController, ExtraCommandsComeFromHandlers) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  // A handler's returned text becomes the reply; std::nullopt sends nothing, which the port sees
  // as a time-out.
  sim.SetHandler("ES", [](const std::string&) -> std::optional<std::string> { return "ES 5"; });
  sim.SetHandler("ZZ", [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  std::string reply;
  ASSERT_TRUE(p->SendCommand("ES"));
  EXPECT_EQ(p->ReadResponse(reply), 0);
  EXPECT_EQ(reply, "ES 5");
  ASSERT_TRUE(p->SendCommand("ZZ"));
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
}

TEST(SimulatedController, StopsWhileDelayingAReply) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  sim.AddFault(Sim::LateReply(10s));
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  ASSERT_TRUE(p->SendCommand("GP"));
  ASSERT_TRUE(sim.WaitForCommands(1, 2s));
  // The 10 s delay is far longer than any wait here; the pending read must then end with a
  // non-zero status.
  sim.Stop();  // must not wait out the delay
  std::string reply;
  EXPECT_NE(p->ReadResponse(reply), 0);
}

}  // namespace
