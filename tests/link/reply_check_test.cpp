// How a reply is checked, row by row: each reply is sent by the simulated controller as
// literal bytes over loopback TCP, in answer to one command ("GP", whose reply need not
// repeat it; the echo rules of program-code commands have a table of their own).
#include <gtest/gtest.h>

#include <climits>

#include "link/device_errors.h"
#include "link/port_status.h"
#include "link_fixtures.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"

namespace {

using Sim = SimulatedController;

// One row: the framing, the raw bytes the controller sends, the status that both ReadResponse and
// the stream must show, the reply text, and the device error, which is checked only on rejected
// rows.
struct ReplyCase {
  const char* name;
  bool mini;
  std::string bytes;  // empty: the controller stays silent
  int result;
  std::string text;
  int deviceError;
};

// Only 'x' bytes: no start byte, CR, LF, STX or ETX, so the reader can only count them.
std::string Noise(size_t n) { return std::string(n, 'x'); }

// Rejection numbers may be missing (0), signed after blanks (-12) or too large (INT_MAX); frames
// with another start byte before ours are skipped; the 4095/4096 rows bound how much is read in
// all, where "*01", 4091 bytes and CR LF make 4096 and pass, but 4096 bytes of noise before the
// start byte do not.
const ReplyCase kCases[] = {
    {"good", false, "*01GP 1234ABCD\r\n", 0, "GP 1234ABCD", 0},
    {"rejected with a number", false, "*01NO3\r\n", 8, "", 3},
    {"rejected without digits", false, "*01NO\r\n", 8, "", 0},
    {"rejected, blanks and sign", false, "*01NO -12\r\n", 8, "", -12},
    {"rejected, huge number", false, "*01NO99999999999\r\n", 8, "", INT_MAX},
    {"noise before the start byte", false, "\x15garbage\r\n#01 old\r\n*01OK\r\n", 0, "OK", 0},
    {"empty text", false, "*01\r\n", 0, "", 0},
    {"no CR", false, "*01OK\n", 9, "", 0},
    {"CR inside the text", false, "*01A\rB\r\n", 0, "A\rB", 0},
    {"too short for the address", false, "*0\r\n", 9, "", 0},
    {"address only, no CR", false, "*\r\n", 9, "", 0},
    {"silence", false, "", 7, "", 0},
    {"4095 bytes without LF", false, "*" + Noise(4095), 9, "", 0},
    {"4095 bytes ending in LF", false, "*01" + Noise(4091) + "\r\n", 0, Noise(4091), 0},
    {"4096 bytes of noise", false, Noise(4096) + "*01OK\r\n", 9, "", 0},
    {"4095 bytes of noise", false, Noise(4095) + "*01OK\r\n", 0, "OK", 0},
    // Minicomputer: STX, digits, text, ETX, block check, one more byte.
    {"mini good", true, std::string("\x02" "01OK\x03\x06\x7F"), 0, "OK", 0},
    {"mini rejected", true, std::string("\x02" "01NO3\x03\x30\x7F"), 8, "", 3},
    {"mini bad block check on NO", true, std::string("\x02" "01NO3\x03\x31\x7F"), 9, "", 0},
    {"mini bad block check", true, std::string("\x02" "01OK\x03\x07\x7F"), 9, "", 0},
    {"mini empty text", true, std::string("\x02" "01\x03\x02\x7F"), 0, "", 0},
    {"mini too short", true, std::string("\x02" "0\x03\x33\x7F"), 9, "", 0},
    {"mini noise first", true, std::string("*01OK\r\n\x02" "01OK\x03\x06\x7F"), 0, "OK", 0},
    {"mini no ETX", true, "\x02" + Noise(4093), 9, "", 0},
    {"mini silence", true, "", 7, "", 0},
};

class ReplyCheck : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyCheck, ResultStatusTextAndDeviceError) {
  const ReplyCase& c = GetParam();
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  Sim sim;
  // Empty bytes mean a silent controller; otherwise the bytes go out exactly as written.
  sim.AddFault(c.bytes.empty() ? Sim::Silent() : Sim::RawReply(c.bytes));
  auto p = MakeTcpProtocol(c.mini, sim.StartTcp());
  ASSERT_TRUE(p->SendCommand("GP"));
  // Preset so that rows expecting empty text show that ReadResponse clears it, even when it fails.
  std::string reply = "stale";
  EXPECT_EQ(p->ReadResponse(reply), c.result);
  EXPECT_EQ(p->Stream()->m_nStatus, c.result);
  EXPECT_EQ(reply, c.text);
  if (c.result == port_status::kRejected) {
    EXPECT_EQ(p->m_nDeviceError, c.deviceError);
  }
  // Exactly one "GP" reached the controller, so no failed row resent the command.
  EXPECT_EQ(sim.Commands(), std::vector<std::string>{"GP"});
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             // Every character other than a letter or digit becomes '_', since a
                             // test name may hold nothing else.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(RejectionMessage, DefaultPrefixReadsWithTwoDashes) {
  ScopedLinkTimeouts timeouts(ShortTimeouts());
  ScriptedMessages boxes;
  Sim sim;
  sim.AddFault(Sim::RawReply("*01NO3\r\n"));
  auto p = MakeTcpProtocol(false, sim.StartTcp());
  // The cast relies on the terminal-framed protocol from MakeTcpProtocol being a BrenmoorProtocol.
  auto& brenmoor = static_cast<BrenmoorProtocol&>(*p);
  ASSERT_TRUE(p->SendCommand("PC SY 111 9"));
  std::string reply;
  ASSERT_EQ(p->ReadResponse(reply), port_status::kRejected);
  EXPECT_EQ(p->DeviceErrorText(), "Value out of Range");
  // The scripted answer is for the first box; ReportError returns whatever the box returned.
  boxes.Answer(MsgResult::Cancel);
  EXPECT_EQ(brenmoor.ReportError(std::nullopt, MsgButtons::OkCancel), MsgResult::Cancel);
  brenmoor.ReportError("Unable to read 111 Flow Rate Time", MsgButtons::OkCancel);
  ASSERT_EQ(boxes.shown().size(), 2u);
  // With no prefix given, "Command Rejected - " is followed by an empty part and " - ", hence two
  // blanks between the dashes.
  EXPECT_EQ(boxes.shown()[0].text, "Command Rejected -  - Value out of Range");
  EXPECT_EQ(boxes.shown()[0].caption, "Tolvane");
  // A given prefix replaces the whole default part and joins the device error text with one " - ".
  EXPECT_EQ(boxes.shown()[1].text, "Unable to read 111 Flow Rate Time - Value out of Range");
}

}  // namespace
