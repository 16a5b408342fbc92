// Two documents on one line (one controller's TCP address, or units of a multidrop line
// on one serial device reached through another name): while one document's command
// waits for a slow reply, the other's probe and commands send nothing into its exchange;
// the probe runs once the line is free, and a command is refused with the busy message.
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "config/device_commands.h"
#include "config/tolvane_doc.h"
#include "link/line_hold.h"
#include "link/link_wait.h"
#include "session_test_support.h"
#include "support/temp_dir.h"

namespace {

using Commands = std::vector<std::string>;

class CallLaterUi : public ScriptedSessionUi {
 public:
  void CallLater(std::chrono::milliseconds delay, std::function<void()> call) override {
    delays.push_back(delay);
    calls.push_back(std::move(call));
  }
  // Runs what was posted so far, as the event loop would.
  void RunPosted() {
    std::vector<std::function<void()>> due;
    due.swap(calls);
    for (auto& call : due) call();
  }
  std::vector<std::chrono::milliseconds> delays;
  std::vector<std::function<void()>> calls;
};

class SharedLine : public SessionFixture {
 protected:
  SharedLine() {
    LoadEveryCode();
    controller.SetAddress(-1);  // every unit of the line answers
  }

  // A new document on the line of `doc`: the same TCP address, or another COM number
  // whose device is a link to the same serial device, at unit 8.
  void PlaceOnTheLine(CTolvaneDoc& other) {
    if (GetParam() == LinkCase::Tcp) {
      other.m_nCommPort = 0;
      other.m_dwAddress = doc.m_dwAddress;
      return;
    }
    const std::string byId = dir_.File("usb-Corrant_line-if00");
    ASSERT_EQ(symlink(GetProfile().GetString(kCommSection, "COM3_Device", "").c_str(), byId.c_str()), 0);
    GetProfile().WriteString(kCommSection, "COM5_Device", byId);
    GetProfile().WriteString(kCommSection, CommPortKey(5), "38400,N,8,1");
    GetProfile().WriteInt(kCommSection, CommProtocolKey(5), GetParam() == LinkCase::PtyMini ? 1 : 0);
    other.m_nCommPort = 5;
    other.m_dwAddress = 8;
  }

  // What a read of folder 6 sends when it has the line to itself; the record is cleared.
  Commands ReadAlone() {
    Connect();
    doc.m_nSelectedFolder = 6;
    EXPECT_TRUE(doc.RunDeviceCommand(device_cmd::kReadSelectedFolder));
    const Commands alone = controller.Commands();
    EXPECT_GT(alone.size(), 2u);
    controller.ClearCommands();
    return alone;
  }

  // Reads folder 6 again with its first code answered late (`alone` as ReadAlone gave
  // it); `meanwhile` runs once while the read waits for that reply. Whether it ran.
  bool ReadWithLateFirstCode(const Commands& alone, const std::function<void()>& meanwhile) {
    SimulatedController::Fault late = SimulatedController::LateReply(150ms);
    late.match = alone[1];
    controller.AddFault(late);
    bool ran = false;
    PollWait wait([&] {
      if (ran) return;
      ran = true;
      meanwhile();
    });
    ScopedLinkWait scoped(&wait);
    EXPECT_TRUE(doc.RunDeviceCommand(device_cmd::kReadSelectedFolder));
    return ran;
  }

  TempDir dir_;
};

TEST_P(SharedLine, NothingOfASecondDocumentFallsInsideACommand) {
  const Commands alone = ReadAlone();
  ASSERT_GT(alone.size(), 2u);

  CallLaterUi laterUi;  // replaces the fixture's for this test
  CTolvaneDoc other;
  ASSERT_TRUE(other.OnNewDocument());
  PlaceOnTheLine(other);
  // The read's first code answers late; meanwhile the other document is shown, asks to
  // retry its link, leaves program mode after a save and asks the revision.
  int otherState = 0;
  float otherRevision = 0;
  bool otherLoggedOut = true;
  ASSERT_TRUE(ReadWithLateFirstCode(alone, [&] {
    other.OnFrameShown();
    other.OnCommand(device_cmd::kRetryCommunications);
    otherLoggedOut = other.SendLoCommand();
    otherRevision = other.GetDeviceRevision();
    otherState = other.ConnectionState;
  }));
  EXPECT_EQ(controller.Commands(), alone);  // the read went on undisturbed
  // The retry, which names the document whose command has the line, and nothing of the read.
  EXPECT_EQ(messages.texts(), Commands{"Corrant.net is busy with another command of site.cr"});
  EXPECT_EQ(otherState, -1);
  EXPECT_FALSE(otherLoggedOut);
  EXPECT_EQ(otherRevision, -1.0f);
  EXPECT_EQ(laterUi.delays, std::vector<std::chrono::milliseconds>{kLineBusyRetry});

  // Once the read has ended, the new document's check runs in full.
  laterUi.RunPosted();
  EXPECT_EQ(other.ConnectionState, 4);
  Commands expected = alone;
  expected.insert(expected.end(), {"PV SY 111", "GP", "PC SY 111 " + controller.GetCode("SY", 111)->value.substr(0, 1)});
  EXPECT_EQ(controller.Commands(), expected);
  EXPECT_TRUE(laterUi.calls.empty());
  other.DeleteProtocol();
}

TEST_P(SharedLine, TheCheckLooksAgainUntilTheLineIsFree) {
  Connect();
  CallLaterUi laterUi;
  auto other = std::make_unique<CTolvaneDoc>();
  ASSERT_TRUE(other->OnNewDocument());
  PlaceOnTheLine(*other);
  {
    DeviceBusyScope held(&doc);  // a command of the first document has the line
    other->OnFrameShown();
    other->OnFrameShown();  // a second frame posts no second check
    ASSERT_EQ(laterUi.calls.size(), 1u);
    laterUi.RunPosted();
    ASSERT_EQ(laterUi.calls.size(), 1u);  // still busy: posted again
    EXPECT_EQ(laterUi.status.back(), kLineBusyMessage);
  }
  EXPECT_TRUE(controller.Commands().empty());
  // A document closed while its check waits is left alone.
  other.reset();
  laterUi.RunPosted();
  EXPECT_TRUE(controller.Commands().empty());
}

// A save in program mode while another document's command has the line leaves program
// mode once the line is free, not never.
TEST_P(SharedLine, ASavesLogoutGoesOnceTheLineIsFree) {
  Connect();
  CallLaterUi laterUi;
  auto other = std::make_unique<CTolvaneDoc>();
  PlaceOnTheLine(*other);
  ASSERT_EQ(other->CheckConnection(false), 4);
  controller.ClearCommands();
  std::string error;
  {
    DeviceBusyScope held(&doc);  // a command of the first document has the line
    other->SetModifiedFlag(true);
    ASSERT_TRUE(other->OnSaveDocument(dir_.File("other.cr"), &error)) << error;
    EXPECT_EQ(laterUi.status.back(), kLineBusyMessage);
    ASSERT_EQ(laterUi.calls.size(), 1u);
    laterUi.RunPosted();  // still busy: posted again, nothing sent
    ASSERT_EQ(laterUi.calls.size(), 1u);
    EXPECT_TRUE(controller.Commands().empty());
  }
  laterUi.RunPosted();  // the logout's own check, then "LO"
  EXPECT_EQ(controller.Commands(),
            (Commands{"PV SY 111", "PC SY 111 " + controller.GetCode("SY", 111)->value.substr(0, 1), "LO"}));
  EXPECT_TRUE(laterUi.calls.empty());

  // While its logout waits the document counts as busy, so no close takes it away with
  // its "LO"; one destroyed all the same is left alone.
  ASSERT_EQ(other->CheckConnection(false), 4);
  controller.ClearCommands();
  {
    DeviceBusyScope held(&doc);
    ASSERT_TRUE(other->OnSaveDocument(dir_.File("other.cr"), &error)) << error;
    EXPECT_TRUE(other->IsBusy());
    other.reset();
  }
  laterUi.RunPosted();
  EXPECT_TRUE(controller.Commands().empty());
}

// Options for this Corrant, in a document on another line, move it onto the line while
// a command of the first document waits for a reply; the check that follows sends
// nothing into that exchange.
TEST_P(SharedLine, OptionsThatMoveADocumentOntoABusyLineSendNothingIntoItsExchange) {
  const Commands alone = ReadAlone();
  ASSERT_GT(alone.size(), 2u);

  CTolvaneDoc onTheLine;
  PlaceOnTheLine(onTheLine);
  CTolvaneDoc other;
  ASSERT_TRUE(other.OnNewDocument());
  other.m_nCommPort = 0;
  other.m_dwAddress = 0x7F000002;  // another controller's address
  ui.acceptSettings = true;        // the options dialog's OK, with the first document's line
  ui.newPort = onTheLine.m_nCommPort;
  ui.newAddress = onTheLine.m_dwAddress;
  int otherState = 0;
  ASSERT_TRUE(ReadWithLateFirstCode(alone, [&] {
    other.OnCommand(device_cmd::kDeviceOptions);
    otherState = other.ConnectionState;
  }));
  EXPECT_EQ(other.m_nCommPort, onTheLine.m_nCommPort);
  EXPECT_EQ(controller.Commands(), alone);  // the read went on undisturbed
  EXPECT_EQ(otherState, 1);
  EXPECT_EQ(ui.status.back(), kLineBusyMessage);
  other.DeleteProtocol();
}

INSTANTIATE_TEST_SUITE_P(Links, SharedLine, ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini),
                         LinkCaseName);

}  // namespace
