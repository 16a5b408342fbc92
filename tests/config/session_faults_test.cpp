// The device session against late, forged and hostile replies, commands issued while a
// device exchange waits, and state left over from an earlier link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "config/device_commands.h"
#include "config/tolvane_doc.h"
#include "dictionary/c_locale.h"
#include "link/com_protocol.h"
#include "link/com_stream.h"
#include "link/link_wait.h"
#include "config_test_util.h"
#include "foundation/file_io.h"
#include "session_test_support.h"
#include "support/scoped_profile.h"
#include "support/temp_dir.h"

namespace {

using Commands = std::vector<std::string>;
using Sim = SimulatedController;

Commands WithPrefixOf(const Commands& all, const std::string& prefix) {
  Commands out;
  for (const std::string& c : all)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

std::string Code(const DBParam& r) { return FormatC("%s %.3d", GetCommandPrefix(r).c_str(), r.m_nCode); }

class SessionFaults : public SessionFixture {};

TEST_P(SessionFaults, ALateReplyNeverLandsInTheNextCode) {
  // Each code of folder 1 holds a value of its own, so a shifted reply shows.
  doc.m_nSelectedFolder = 1;
  ConfigDocument expected;
  const DBParam* head = doc.m_pFolderHead[1];
  ASSERT_NE(head, nullptr);
  int n = 0;
  std::vector<const DBParam*> folder;
  for (const DBParam* r = head; r && r->m_nFolder == 1; r = r->m_pNext, ++n) {
    const std::string value = std::to_string(1 + n % 9);
    controller.SetCode(GetCommandPrefix(*r), r->m_nCode, r->m_pDef->type == kTypeText ? "T" + std::to_string(n) : value,
                       r->m_pDef->security_location ? 2 : 0);
    expected.SetValueFromText(expected.Record(doc.RecordIndex(*r)),
                              r->m_pDef->type == kTypeText ? "T" + std::to_string(n) : value);
    folder.push_back(r);
  }
  ASSERT_GE(folder.size(), 4u);
  Connect();
  // The third code's reply comes after its wait has ended, during the next command's.
  const DBParam* late = folder[2];
  controller.AddFaultFor("PV " + Code(*late), Sim::LateReply(400ms));
  messages.Answer(MsgResult::Ignore);
  doc.OnReadSelectedFolder();
  for (const DBParam* r : folder) {
    if (r == late) continue;
    EXPECT_EQ(doc.FormatValue(*r), expected.FormatValue(expected.Record(doc.RecordIndex(*r)))) << r->m_pDef->long_name;
  }
  EXPECT_EQ(ui.progress.back().texts.back(), "Transfer Complete!");
}

TEST_P(SessionFaults, AForgedProbeReplyWritesNothing) {
  // A reply naming another code is no answer to the probe.
  controller.SetHandler("PV", [](const std::string&) { return std::optional<std::string>("PV CF 002 7 and more text"); });
  EXPECT_EQ(doc.CheckConnection(false), 1);
  EXPECT_TRUE(WithPrefixOf(controller.Commands(), "PC").empty());
}

TEST_P(SessionFaults, AProbeValueHoldingFramingBytesIsNeverSent) {
  controller.SetHandler("PV", [](const std::string&) { return std::optional<std::string>("PV SY 111 1\r*01LO"); });
  EXPECT_EQ(doc.CheckConnection(false), 2);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP"}));
}

TEST_P(SessionFaults, AStoredTextHoldingFramingBytesStopsTheDumpWithItsMessage) {
  LoadEveryCode("1");
  Connect();
  DBParam* text = nullptr;
  for (DBParam* r = doc.FirstRecord(); r && !text; r = r->m_pNext)
    if (r->m_pDef->type == kTypeText && !(r->m_nFlags & DBParam::kFlagReadOnly)) text = r;
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(doc.SetValueFromText(*text, "A\r\n*01LO\r\n*01X"));
  text->m_bValid = 1;
  doc.OnDumpAll();
  // Only whole commands reached the controller: none holds a second frame.
  for (const std::string& c : controller.Commands()) EXPECT_EQ(c.find("*01"), std::string::npos) << c;
  EXPECT_TRUE(WithPrefixOf(controller.Commands(), "PC " + Code(*text)).empty());
  ASSERT_FALSE(messages.texts().empty());
  EXPECT_EQ(messages.texts().back(), "Error in transmission of " + std::string(text->m_pDef->long_name));
}

TEST_P(SessionFaults, ChangingTheLinkForgetsTheOldController) {
  Connect();
  ASSERT_EQ(doc.ConnectionState, 4);
  // Options that name a controller: the check starts from "no answer" and asks the
  // revision of the controller now named.
  ui.acceptSettings = true;
  ui.newPort = doc.m_nCommPort;
  ui.newAddress = doc.m_dwAddress;
  controller.AddFaultFor("GP", Sim::Silent());
  doc.OnDeviceOptions();
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_FLOAT_EQ(doc.m_fDeviceRevision, -1.0f);  // the old controller's revision is gone

  // A data file loaded over a connected document does the same.
  TempDir dir;
  CTolvaneDoc real;
  real.m_nCommPort = doc.m_nCommPort;
  real.m_dwAddress = doc.m_dwAddress;
  doc.DeleteProtocol();
  std::string error;
  ASSERT_TRUE(real.OnSaveDocument(dir.File("a.cr"), &error)) << error;
  ASSERT_EQ(real.CheckConnection(false), 4);
  controller.ClearCommands();
  ASSERT_TRUE(real.OnOpenDocument(dir.File("a.cr"), &error)) << error;
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
  real.DeleteProtocol();
}

TEST_P(SessionFaults, EveryExchangeHoldsTheDocumentBusy) {
  TempDir dir;
  CTolvaneDoc real;
  real.m_nCommPort = doc.m_nCommPort;
  real.m_dwAddress = doc.m_dwAddress;
  doc.DeleteProtocol();  // one link to the controller at a time on a serial line
  std::string error;
  ASSERT_TRUE(real.OnSaveDocument(dir.File("a.cr"), &error)) << error;

  // While the controller is slow to answer, the user tries to close, save, and change the
  // link: each is refused and the exchange goes on.
  int waits = 0, refusals = 0;
  PollWait tryingMeanwhile([&] {
    if (!real.IsDeviceBusy()) return;
    ++waits;
    std::string why;
    ui.acceptSettings = true;
    const int dialogs = ui.newPort;
    ui.newPort = -100;  // a dialog that opened would leave this
    real.SetModifiedFlag(true);
    if (!real.SaveModified() && !real.CanCloseFrame() && !real.OnSaveDocument(dir.File("b.cr"), &why) &&
        why == kBusySaveRefused && real.OnCommand(device_cmd::kDeviceOptions) &&
        real.OnCommand(device_cmd::kRetryCommunications) && real.m_nCommPort != -100)
      ++refusals;
    ui.newPort = dialogs;
    ui.acceptSettings = false;
  });
  ScopedLinkWait during(&tryingMeanwhile);
  auto slowly = [&] { controller.AddFaultFor("PV", Sim::LateReply(150ms)); };

  slowly();
  ASSERT_TRUE(real.OnOpenDocument(dir.File("a.cr"), &error)) << error;  // the check of a load
  slowly();
  real.SetModifiedFlag(true);
  ASSERT_TRUE(real.OnSaveDocument(dir.File("a.cr"), &error)) << error;  // the logout of a save
  slowly();
  real.OnCommand(device_cmd::kRetryCommunications);
  slowly();
  ASSERT_TRUE(real.OnNewDocument());  // a new document's check
  EXPECT_GE(waits, 4);
  EXPECT_EQ(refusals, waits);
  EXPECT_FALSE(real.IsDeviceBusy());
  real.DeleteProtocol();
}

// The program's own TCP port, which lets the controller's close reach it before the
// command after a value goes out: otherwise a loaded machine may send the level first.
class WaitForCloseAfterValue : public ComStream {
 public:
  WaitForCloseAfterValue(std::unique_ptr<ComStream> inner, SimulatedController& sim)
      : inner_(std::move(inner)), sim_(sim) {
    Sync();
  }
  int Write(std::string_view data) override {
    const int n = inner_->Write(data);
    if (data.find("PC ") != std::string_view::npos) valueSent_ = true;
    Sync();
    return n;
  }
  int Read(char* buffer, int length, int terminator) override {
    inner_->m_replyDeadline = m_replyDeadline;
    inner_->m_cancelled = m_cancelled;
    const int n = inner_->Read(buffer, length, terminator);
    Sync();
    return n;
  }
  void Flush() override { inner_->Flush(); }
  void PurgeInput() override {
    if (valueSent_) {
      valueSent_ = false;
      sim_.WaitForClosedConnections(1, 5s);
      std::this_thread::sleep_for(20ms);  // the close crosses loopback
    }
    inner_->PurgeInput();
    Sync();
  }
  std::string Describe(int address) const override { return inner_->Describe(address); }
  bool IsNetwork() const override { return true; }
  std::chrono::milliseconds ReadTimeout() const override { return inner_->ReadTimeout(); }
  void SetReadTimeout(std::chrono::milliseconds t) override { inner_->SetReadTimeout(t); }

 private:
  void Sync() {
    m_nState = inner_->m_nState;
    m_nStatus = inner_->m_nStatus;
    m_nSystemError = inner_->m_nSystemError;
  }
  std::unique_ptr<ComStream> inner_;
  SimulatedController& sim_;
  bool valueSent_ = false;
};

TEST_P(SessionFaults, ALevelThatCannotBeSentIsReportedLikeAValue) {
  if (GetParam() != LinkCase::Tcp) GTEST_SKIP() << "the link is dropped by closing the connection";
  LoadEveryCode("1");
  Connect();
  auto& link = *doc.m_pProtocol;
  link.m_pStream = std::make_unique<WaitForCloseAfterValue>(std::move(link.m_pStream), controller);
  DBParam* withLevel = nullptr;
  for (DBParam* r = doc.FirstRecord(); r && !withLevel; r = r->m_pNext)
    if (r->m_pDef->security_location != 0 && r->m_nInstance == 0) withLevel = r;
  ASSERT_NE(withLevel, nullptr);
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) r->m_bValid = r == withLevel;
  doc.SetSecurityLevel(*withLevel, 2);
  // The value is taken, then the connection closes before the level can go.
  controller.AddFaultFor("PC " + Code(*withLevel), Sim::ReplyThenDrop());
  doc.OnDumpAll();
  ASSERT_FALSE(messages.texts().empty());
  EXPECT_EQ(messages.texts().front(), "Error in transmission of " + std::string(withLevel->m_pDef->long_name));
  EXPECT_FALSE(ui.progress.back().waitedForClose);
}

TEST_P(SessionFaults, ARejectedTextReadStoresAnEmptyText) {
  LoadEveryCode("1");
  Connect();
  DBParam* text = nullptr;
  for (DBParam* r = doc.FirstRecord(); r && !text; r = r->m_pNext)
    if (r->m_pDef->type == kTypeText && r->m_nInstance == 0 && r->m_nFolder > 0 && r->m_nFolder < kFirstRecipeFolder)
      text = r;
  ASSERT_NE(text, nullptr);
  doc.m_nSelectedFolder = text->m_nFolder;
  controller.AddFaultFor("PV " + Code(*text), Sim::Reject(3));
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.FormatValue(*text).find_first_not_of(' '), std::string::npos);
}

// A controller that closed the connection since the last exchange (restarted, say) is
// reached again by the first Retry: the dead connection is found before a command is lost
// to it, and a new one is opened.
TEST_P(SessionFaults, RetryAfterTheControllerClosedTheConnectionReachesItAtOnce) {
  if (GetParam() != LinkCase::Tcp) GTEST_SKIP() << "only a network controller closes its end";
  controller.AddFaultFor("PC SY 111 1", Sim::ReplyThenDrop());
  Connect();
  ASSERT_EQ(doc.ConnectionState, 4);
  ASSERT_TRUE(controller.WaitForClosedConnections(1, 5s));
  std::this_thread::sleep_for(50ms);  // the close crosses loopback
  doc.OnRetryCommunications();
  EXPECT_EQ(doc.ConnectionState, 4);
  EXPECT_EQ(controller.Commands(), (std::vector<std::string>{"PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_TRUE(messages.texts().empty());
}

// A serial line replaced behind its path while idle (an adapter pulled and plugged back,
// a pseudo-terminal made anew) is reached by the first Retry: the dead or stale line is
// found before the check sends, and the path is opened afresh.
TEST_P(SessionFaults, RetryAfterTheSerialLineWasReplacedBehindItsPathReachesTheNewLineAtOnce) {
  if (GetParam() == LinkCase::Tcp) GTEST_SKIP() << "only a serial line has a device path";
  struct Case {
    const char* name;
    bool oldLineHangsUp;  // else it stays open, its controller still answering
  };
  for (const Case& c : {Case{"the old line hung up", true}, Case{"the old line still open", false}}) {
    SCOPED_TRACE(c.name);
    doc.DeleteProtocol();
    TempDir dir;
    const std::string path = dir.File("ttyController");
    profile_.WriteString(kCommSection, "COM3_Device", path);
    const auto startOn = [&](SimulatedController& sim) {
      sim.SetCode("SY", 111, "1");
      sim.SetAddress(7);
      const std::string tmp = dir.File("next");
      ASSERT_EQ(symlink(sim.StartPty().c_str(), tmp.c_str()), 0);
      ASSERT_EQ(rename(tmp.c_str(), path.c_str()), 0);
    };
    SimulatedController before, after;
    startOn(before);
    ASSERT_EQ(doc.CheckConnection(false), 4);
    // Stopped first, the old line's pseudo-terminal may lend its number to the new one.
    if (c.oldLineHangsUp) before.Stop();
    startOn(after);
    before.ClearCommands();
    messages.Clear();

    doc.OnRetryCommunications();
    EXPECT_EQ(doc.ConnectionState, 4);
    EXPECT_EQ(after.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));
    EXPECT_TRUE(before.Commands().empty());
    EXPECT_TRUE(messages.texts().empty());
    doc.DeleteProtocol();
  }
}

INSTANTIATE_TEST_SUITE_P(Links, SessionFaults,
                         ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini), LinkCaseName);

TEST(SessionLoad, ASerialUnitAddressAbove99IsSaid) {
  TempDir dir;
  ScopedProfile profile;
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  CTolvaneDoc doc;
  doc.m_nCommPort = 3;
  doc.m_dwAddress = 150;
  std::string error;
  profile.WriteString(kCommSection, "COM3_Device", dir.File("no-such-device"));
  ASSERT_TRUE(doc.OnSaveDocument(dir.File("a.cr"), &error)) << error;
  CTolvaneDoc loaded;
  ASSERT_TRUE(loaded.OnOpenDocument(dir.File("a.cr"), &error)) << error;
  ASSERT_FALSE(messages.texts().empty());
  EXPECT_NE(messages.texts()[0].find("unit address 150"), std::string::npos) << messages.texts()[0];
}

TEST(SessionLoad, APortOutside0To99IsSaidAndTheDocumentStaysOffline) {
  // COM100's device is a controller that answers: a link built from the file's port
  // would reach it.
  ScopedProfile profile;
  SimulatedController controller;
  controller.SetCode("SY", 111, "1");
  controller.SetAddress(7);
  profile.MapCom(100, controller.StartPty());
  profile.WriteString(kCommSection, CommPortKey(100), "38400,N,8,1");
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  TempDir dir;
  const struct {
    std::vector<uint8_t> port;
    const char* number;
  } cases[] = {{Bytes({0x64, 0, 0, 0}), "100"}, {Bytes({0, 0, 0, 0x80}), "-2147483648"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    messages.Clear();
    // The port, unit address 7 (10.0.1.7), then "232 Start after Stop Delay" = 300.
    std::vector<uint8_t> file = Header(kSig30521, kRev024);
    Append(file, c.port);
    Append(file, Bytes({0x07, 0x01, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0}));
    Append(file, kDelayRecord);
    Append(file, kEndMarker);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("port.cr"), file, &error)) << error;

    CTolvaneDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("port.cr"), &error)) << error;
    EXPECT_EQ(doc.FormatValue(*FindRecord(doc, "232 Start after Stop Delay")), "300");
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{std::string("The port number ") + c.number +
                                       " in this file is out of range (0 for TCP/IP, 1 - 99 for a COM port); the "
                                       "controller cannot be reached until a port is chosen in the communications "
                                       "options."});
    EXPECT_EQ(doc.ConnectionState, 1);  // offline
    doc.DeleteProtocol();
  }
  EXPECT_TRUE(controller.Commands().empty());
  controller.Stop();
}

}  // namespace
