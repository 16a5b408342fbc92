// The connection check, the firmware revision, leaving program mode and the session
// commands against the simulated controller.
#include <gtest/gtest.h>

#include "config/tolvane_doc.h"
#include "config/comm_link.h"
#include "config/device_commands.h"
#include "config/device_revision.h"
#include "link/com_protocol.h"
#include "link/ip_address.h"
#include "session_test_support.h"
#include "support/scoped_profile.h"
#include "support/temp_dir.h"

namespace {

using Commands = std::vector<std::string>;

// Each test below runs once per link case named at the instantiation further down (TCP and two
// terminal framings), using the document, simulated controller, status recorder and message
// recorder that the fixture provides.
class DeviceSessionLink : public SessionFixture {};

// From an undetermined state a check probes with "PV SY 111", reads the firmware checksum with
// "GP", then writes the probed value back with "PC" to test program mode; 4 is the state whose
// text is " *ONLINE* ".
TEST_P(DeviceSessionLink, FirstCheckProbesReadsTheRevisionAndTestsProgramMode) {
  EXPECT_EQ(doc.CheckConnection(false), 4);
  EXPECT_EQ(doc.ConnectionState, 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_FLOAT_EQ(doc.m_fDeviceRevision, 0.24f);
  EXPECT_TRUE(messages.shown().empty());  // the program's own revision: no message
  // Every status text is followed by "Ready", and a wait depth of 0 shows that each wait begun
  // during the check was ended.
  EXPECT_EQ(ui.status, (Commands{"Attempting to contact Corrant.net...",
                                 "Attempting to contact Corrant.net - waiting for reply...", "Ready",
                                 "Testing for Program mode access...", "Ready"}));
  EXPECT_EQ(ui.waitDepth, 0);

  // The state is already up: no second "GP".
  controller.ClearCommands();
  // With the state already at 4, the check only probes and retests program mode.
  EXPECT_EQ(doc.CheckConnection(false), 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "PC SY 111 1"}));
  // A read's check skips the program-mode test.
  controller.ClearCommands();
  EXPECT_EQ(doc.CheckConnection(true), 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111"}));
}

// The program-mode test writes back exactly the value the probe returned, here "12AB", so the
// controller's setting is not altered by the test.
TEST_P(DeviceSessionLink, ProgramModeTestWritesTheWholeValueBack) {
  controller.SetCode("SY", 111, "12AB");
  EXPECT_EQ(doc.CheckConnection(false), 4);
  EXPECT_EQ(controller.Commands().back(), "PC SY 111 12AB");
  EXPECT_EQ(controller.GetCode("SY", 111)->value, "12AB");  // the value is unchanged
}

// A refused write stops at state 2 (" *READ ONLY* ") without a message, and a silent probe drops
// to state 1 (" Offline  ").
TEST_P(DeviceSessionLink, RefusedChangesLeaveReadOnlyAndSilenceLeavesOffline) {
  controller.SetProgramModeAccess(false);
  EXPECT_EQ(doc.CheckConnection(false), 2);
  EXPECT_TRUE(messages.shown().empty());
  controller.SetProgramModeAccess(true);
  EXPECT_EQ(doc.CheckConnection(false), 4);

  controller.AddFaultFor("PV", SimulatedController::Silent());
  EXPECT_EQ(doc.CheckConnection(false), 1);
  EXPECT_EQ(ui.status.back(), "Ready");
  // Back up from below 2: the revision is read again.
  controller.ClearCommands();
  // Recovering from state 1 sends "GP" again, so the revision is refreshed after any outage.
  EXPECT_EQ(doc.CheckConnection(false), 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
}

// The handler answers the probe with no value after the code, so there is nothing to write back:
// the check stops at 2 after reading the revision.
TEST_P(DeviceSessionLink, AShortProbeReplySkipsTheProgramModeTest) {
  controller.SetHandler("PV", [](const std::string&) -> std::optional<std::string> { return "PV SY 111"; });
  EXPECT_EQ(doc.CheckConnection(false), 2);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP"}));
}

// The checksum returned by "GP" selects the revision; a known older one shows a warning, an
// unknown one leaves the revision at -1 with its own warning, and the current one shows nothing.
TEST_P(DeviceSessionLink, RevisionMessages) {
  struct Case {
    uint32_t checksum;
    float revision;  // -1: unknown
    const char* message;
  };
  const Case cases[] = {
      {0xC2041A43, 0.24f, nullptr},
      {0x02BE7CEE, 0.23f,
       "The Corrant.net online is an older revision (Rev 0.23). \nNot all Rev 0.24 program codes may be supported."},
      {0x4FCA0B99, 0.00f,
       "The Corrant.net online is an older revision (Rev 0.00). \nNot all Rev 0.24 program codes may be supported."},
      {0x12345678, -1.0f,
       "Tolvane does not recognize the Corrant.net revision. \nVerify Tolvane is the correct version (Check Help|About)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checksum);
    controller.SetFirmwareChecksum(c.checksum);
    // Resetting the revision and going offline makes the next check send "GP" again, as recovery
    // from below 2 does.
    doc.m_fDeviceRevision = -1.0f;
    doc.OnGoOffline();
    messages.Clear();
    // Even an unrecognised checksum leaves the link fully online; only the message differs.
    EXPECT_EQ(doc.CheckConnection(false), 4);  // an unknown firmware still answers
    EXPECT_FLOAT_EQ(doc.m_fDeviceRevision, c.revision);
    if (c.message) {
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0].text, c.message);
      EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::Ok);
      EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
    } else {
      EXPECT_TRUE(messages.shown().empty());
    }
  }
}

// Logging out first runs a write check (probe and "PC", no "GP" since the state is already known),
// then sends "LO"; a rejected "LO" returns false.
TEST_P(DeviceSessionLink, SendLoCommandChecksThenLogsOut) {
  Connect();
  EXPECT_TRUE(doc.SendLoCommand());
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "PC SY 111 1", "LO"}));
  controller.AddFaultFor("LO", SimulatedController::Reject(24));
  EXPECT_FALSE(doc.SendLoCommand());
  EXPECT_TRUE(messages.shown().empty());  // no message either way
}

// Going offline sends nothing and disables the session commands listed; Retry runs a full check,
// including "GP", as from an unknown state.
TEST_P(DeviceSessionLink, OfflineRetryAndOptions) {
  Connect();
  doc.OnGoOffline();
  EXPECT_EQ(doc.ConnectionState, 1);
  EXPECT_TRUE(controller.Commands().empty());  // nothing is sent
  for (int id : {150, 151, 152, 153, 145, 167}) EXPECT_FALSE(doc.DeviceCommandAllowed(id)) << id;
  EXPECT_TRUE(doc.RunDeviceCommand(device_cmd::kRetryCommunications));
  EXPECT_EQ(doc.ConnectionState, 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));

  // Options: Cancel changes nothing; OK takes the settings, rebuilds the link and checks.
  ui.acceptSettings = false;
  doc.OnDeviceOptions();
  EXPECT_EQ(doc.modifiedMarks, 0);
  ui.acceptSettings = true;
  ui.newPort = 9;
  ui.newAddress = 3;
  // A protocol number that names no framing makes the plan empty, so no link is built, the state
  // falls to 0 and the description is empty; accepting the options marks the document modified
  // once, cancelling marks nothing.
  profile_.WriteInt(kCommSection, CommProtocolKey(9), 7);  // names no protocol
  doc.OnDeviceOptions();
  EXPECT_EQ(doc.m_nCommPort, 9);
  EXPECT_EQ(doc.m_dwAddress, 3u);
  EXPECT_EQ(doc.m_pProtocol, nullptr);
  EXPECT_EQ(doc.ConnectionState, 0);
  EXPECT_EQ(doc.modifiedMarks, 1);
  EXPECT_EQ(doc.LinkDescription(), "");
}

// A save sends nothing while the state is undetermined; once online, a save also logs out, and a
// load restores the saved port, rebuilds the link and checks from scratch.
TEST_P(DeviceSessionLink, DataFileSaveLeavesProgramModeAndLoadBuildsTheLink) {
  TempDir dir;
  CTolvaneDoc real;
  real.m_nCommPort = doc.m_nCommPort;
  real.m_dwAddress = doc.m_dwAddress;
  doc.DeleteProtocol();  // one link to the controller at a time on a serial line
  std::string error;
  ASSERT_TRUE(real.OnSaveDocument(dir.File("a.cr"), &error)) << error;
  EXPECT_TRUE(controller.Commands().empty());  // state undetermined: nothing sent

  ASSERT_EQ(real.CheckConnection(false), 4);
  controller.ClearCommands();
  real.SetModifiedFlag(true);
  ASSERT_TRUE(real.OnSaveDocument(dir.File("a.cr"), &error)) << error;
  EXPECT_FALSE(real.IsModified());
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "PC SY 111 1", "LO"}));

  // A load drops the link and checks anew from the loaded settings.
  const int savedPort = real.m_nCommPort;
  real.m_nCommPort = 9;
  real.ConnectionState = 1;
  controller.ClearCommands();
  ASSERT_TRUE(real.OnOpenDocument(dir.File("a.cr"), &error)) << error;
  EXPECT_EQ(real.m_nCommPort, savedPort);
  ASSERT_NE(real.m_pProtocol.get(), nullptr);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_EQ(real.ConnectionState, 4);
  real.DeleteProtocol();
}

INSTANTIATE_TEST_SUITE_P(Links, DeviceSessionLink,
                         ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini), LinkCaseName);

// The reply's hexadecimal digits are read case-insensitively up to the first non-hex character; no
// digits, or more than 32 bits (nine digits), give no checksum.
TEST(DeviceRevision, ChecksumParsingAndLookup) {
  struct Case {
    const char* reply;
    std::optional<uint32_t> crc;
  };
  const Case cases[] = {
      {"GP 4FCA0B99", 0x4FCA0B99u}, {"GP c2041a43 ", 0xC2041A43u}, {"GP 2BE7CEEZ", 0x02BE7CEEu},
      {"GP ", std::nullopt},        {"GP", std::nullopt},           {"GP X1", std::nullopt},
      {"GP 1FFFFFFFF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRevisionReply(c.reply), c.crc) << c.reply;
  EXPECT_FLOAT_EQ(*LookupRevision(0x4FCA0B99), 0.00f);
  EXPECT_FLOAT_EQ(*LookupRevision(0x4FE14A4B), 0.01f);
  EXPECT_FLOAT_EQ(*LookupRevision(0x02BE7CEE), 0.23f);
  EXPECT_FLOAT_EQ(*LookupRevision(0xC2041A43), 0.24f);
  // The table ends with a row whose checksum is 0, so 0 itself never matches a revision.
  EXPECT_EQ(LookupRevision(0), std::nullopt);  // the end row is no revision
  EXPECT_EQ(LookupRevision(0xDEADBEEF), std::nullopt);
  EXPECT_EQ(RevisionCrcTable[25].crc, 0u);
}

// Port 0 plans a TCP link to the dotted address (port 7734 once the port variable is cleared); any
// other port plans a serial line, taking its unit address from the address's low byte, so
// 0x0A000105 gives 5 and 0xFFFFFF2A gives 42.
TEST(CommLink, PlansFromPortAndAddress) {
  MemoryProfile profile;
  unsetenv("TOLVANE_CONTROLLER_PORT");
  CommLinkPlan tcp = PlanCommLink(0, 0x0A000105, profile);
  EXPECT_EQ(tcp.kind, CommLinkPlan::Kind::Tcp);
  EXPECT_EQ(tcp.host, "10.0.1.5");
  EXPECT_EQ(tcp.tcpPort, 7734);
  EXPECT_EQ(tcp.unitAddress, 1);
  EXPECT_EQ(tcp.protocol, 0);

  CommLinkPlan com = PlanCommLink(3, 0x0A000105, profile);
  EXPECT_EQ(com.kind, CommLinkPlan::Kind::Serial);
  EXPECT_EQ(com.comNumber, 3);
  EXPECT_EQ(com.unitAddress, 5);
  EXPECT_EQ(com.protocol, 1);  // minicomputer framing by default
  EXPECT_EQ(FormatLineSettings(com.settings), "38400,N,8,1");

  // Profile entries named after the port ("COM3", "COM3_Protocol") override the default line
  // settings and framing; framing 2 plans no link and builds nothing.
  profile.WriteString("Comm", "COM3", "9600,E,7,2");
  profile.WriteInt("Comm", "COM3_Protocol", 0);
  com = PlanCommLink(3, 0xFFFFFF2A, profile);
  EXPECT_EQ(com.protocol, 0);
  EXPECT_EQ(com.unitAddress, 42);
  EXPECT_EQ(FormatLineSettings(com.settings), "9600,E,7,2");

  profile.WriteInt("Comm", "COM3_Protocol", 2);
  EXPECT_EQ(PlanCommLink(3, 1, profile).kind, CommLinkPlan::Kind::None);
  EXPECT_EQ(BuildCommLink(PlanCommLink(3, 1, profile)), nullptr);
  EXPECT_EQ(DottedAddress(0xC0A80001), "192.168.0.1");
}

// An unknown framing for the port leaves no link, so the check fails at once at state 0 and every
// session command shown stays disabled.
TEST(DeviceSession, NoProtocolGivesStateZero) {
  ScopedProfile profile;
  profile.WriteInt("Comm", "COM4_Protocol", 5);
  TestSessionDoc doc;
  doc.m_nCommPort = 4;
  ScriptedSessionUi ui;
  EXPECT_EQ(doc.CheckConnection(false), 0);
  EXPECT_EQ(ui.status, (std::vector<std::string>{"Attempting to contact Corrant.net...", "Ready"}));
  for (int id : {150, 151, 152, 153, 145, 162, 167}) EXPECT_FALSE(doc.DeviceCommandAllowed(id)) << id;
}

TEST(DeviceSession, BrowseAndWebSiteOpenTheirAddresses) {
  ScriptedSessionUi ui;
  TestSessionDoc doc;
  doc.m_dwAddress = 0xC0A80001;
  doc.OnBrowseDevice();
  doc.OnVisitWebSite();
  EXPECT_EQ(ui.urls, (std::vector<std::string>{"http://192.168.0.1", kMakerWebSite}));
}

// byState is indexed by state + 1: three commands are always allowed, most need state 2 or above,
// and 152 and 153 need 3 or above; 148 depends on the third argument instead.
TEST(DeviceCommands, EnableRules) {
  struct Case {
    int id;
    bool byState[6];  // states -1 .. 4
  };
  const Case cases[] = {
      {143, {1, 1, 1, 1, 1, 1}}, {144, {1, 1, 1, 1, 1, 1}}, {168, {1, 1, 1, 1, 1, 1}},
      {145, {0, 0, 0, 1, 1, 1}}, {150, {0, 0, 0, 1, 1, 1}}, {151, {0, 0, 0, 1, 1, 1}},
      {162, {0, 0, 0, 1, 1, 1}}, {163, {0, 0, 0, 1, 1, 1}}, {164, {0, 0, 0, 1, 1, 1}},
      {167, {0, 0, 0, 1, 1, 1}}, {152, {0, 0, 0, 0, 1, 1}}, {153, {0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases)
    for (int state = -1; state <= 4; ++state)
      EXPECT_EQ(DeviceCommandEnabled(c.id, state, 1), c.byState[state + 1]) << c.id << " state " << state;
  EXPECT_TRUE(DeviceCommandEnabled(148, 0, 0));   // firmware upgrade: TCP/IP only
  EXPECT_FALSE(DeviceCommandEnabled(148, 4, 2));
}

// A new document shows three spaces, which is none of the table's texts; once a state is set, its
// table text is shown.
TEST(DeviceSession, ConnectionStateTexts) {
  const char* const expected[] = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ", " *ONLINE* "};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(ConnectionStateText[i], expected[i]);
  CTolvaneDoc doc;
  EXPECT_EQ(doc.ConnectionText(), "   ");
  doc.ConnectionState = 2;
  EXPECT_EQ(doc.ConnectionText(), " *READ ONLY* ");
}

}  // namespace
