// A command that waits keeps its window: a close, File > Close or Exit meanwhile is
// refused with a word on how to stop it; Escape typed into any window stops Read All once
// the reply in flight is handled; Cancel in the box of a rejected code ends the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/program_code_commands.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "foundation/file_io.h"
#include "foundation/profile.h"
#include "link/designer_transfer.h"
#include "support/doc_frames.h"
#include "support/open_progress.h"
#include "support/simulated_controller.h"
#include "widgets/doc_frame.h"
#include "widgets/progress_wnd.h"

namespace {

using namespace std::chrono_literals;

// Runs `step` from the event loop every few milliseconds while the command runs, which
// is how the user's keys and clicks reach a command that waits.
class WhileWaiting {
 public:
  explicit WhileWaiting(std::function<void()> step) {
    QObject::connect(&timer_, &QTimer::timeout, std::move(step));
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

// A designer's controller choice that the test answers: it stands for the list of
// controllers, during which the user tries to close the window; then no controller.
class ChoosingHost : public DesignerTransferHost {
 public:
  ChoosingHost() : previous_(GetDesignerTransferHost()) { SetDesignerTransferHost(this); }
  ~ChoosingHost() override { SetDesignerTransferHost(previous_); }
  ControllerChoice ChooseController(QWidget*) override {
    if (during) during();
    return {};
  }
  bool AskAccessCode(QWidget*, std::string*) override { return false; }
  std::function<void()> during;

 private:
  DesignerTransferHost* previous_;
};

class BusyCommand : public AppFixture {
 protected:
  void TearDown() override {
    if (doc) doc->DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
  }

  // The first configuration document, on a TCP link to the simulated controller, which
  // holds the first `known` records' codes and rejects the others as not used.
  void Connect(int known = 1 << 30) {
    ASSERT_TRUE(Start());
    doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
    frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    controller.SetFirmwareChecksum(0xC2041A43);  // revision 0.24: no message
    controller.SetCode("SY", 111, "1");
    int n = 0;
    for (DBParam* r = doc->FirstRecord(); r && n < known; r = r->m_pNext, ++n)
      controller.SetCode(GetCommandPrefix(*r), r->m_nCode, doc->FormatValue(*r), 1);
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    doc->m_nCommPort = 0;
    doc->m_dwAddress = 0x7F000001;
    doc->DeleteProtocol();
    ASSERT_EQ(doc->CheckConnection(false), 4);
    messages.Clear();
    controller.ClearCommands();
  }

  // The read command of the record at `index` in chain order; it must not be the
  // connection check's own probe.
  std::string ReadCommandOf(int index) {
    DBParam* r = doc->FirstRecord();
    for (int i = 0; i < index && r; ++i) r = r->m_pNext;
    EXPECT_NE(r, nullptr);
    const std::string command = ReadValueCommand(GetCommandPrefix(*r), r->m_nCode);
    EXPECT_NE(command, "PV SY 111");
    return command;
  }

  std::vector<std::string> After(const std::string& command) {
    const std::vector<std::string> sent = controller.Commands();
    auto it = std::find(sent.begin(), sent.end(), command);
    EXPECT_NE(it, sent.end()) << command << " was never sent";
    return it == sent.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, sent.end());
  }

  // Runs a command as its menu entry does; a transfer that reaches its end returns with
  // its window open, and the user closes it with its Close button.
  void Trigger(CDocFrame* f, int id) {
    f->UpdateCommands();
    ASSERT_TRUE(f->Action(id)->isEnabled()) << id;
    auto finished = [] {
      CProgressWnd* progress = OpenProgress();
      return progress && progress->TextLine()->text() == QStringLiteral("Transfer Complete!") ? progress : nullptr;
    };
    WhileWaiting close_at_end([&] {
      if (CProgressWnd* progress = finished()) progress->CancelButton()->click();
    });
    f->Action(id)->trigger();
    EXPECT_TRUE(ProcessUntil([&] { return !finished(); }, 5s));
  }

  // The three ways to close while a command runs; each is refused with the same words.
  void TryToClose(CDocFrame* f) {
    f->close();  // the close box, or Alt+F4
    Trigger(f, cmd::kFileClose);
    Trigger(f, cmd::kAppExit);
  }

  SimulatedController controller;
  CTolvaneDoc* doc = nullptr;
  CDocFrame* frame = nullptr;
};

// Typed into the document's frame or into the progress window: both count while Read
// All waits for a reply.
class EscapeDuringReadAll : public BusyCommand, public ::testing::WithParamInterface<bool> {};

TEST_P(EscapeDuringReadAll, StopsTheWalkOnceTheReplyInFlightIsHandled) {
  const bool into_progress = GetParam();
  Connect();
  const std::string slow = ReadCommandOf(5);
  controller.AddFaultFor(slow, SimulatedController::LateReply(1500ms));
  bool typed = false;
  WhileWaiting user([&] {
    if (typed || !OpenProgress()) return;
    const auto sent = controller.Commands();
    if (std::find(sent.begin(), sent.end(), slow) == sent.end()) return;
    typed = true;
    QWidget* target = into_progress ? static_cast<QWidget*>(OpenProgress()) : frame;
    QTest::keyClick(target, Qt::Key_Escape);
  });
  Trigger(frame, device_cmd::kReadAll);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(After(slow).empty()) << "a frame went out after the Escape";
  EXPECT_EQ(OpenProgress(), nullptr);  // no "Transfer Complete!" to close
  EXPECT_TRUE(doc->IsModified());     // the records read before it are kept
  EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Into, EscapeDuringReadAll, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ProgressWindow" : "Frame"); });

// The wait for a code's security level ends on Escape as the wait for its value does:
// the walk stops without a box, and nothing more is sent.
TEST_F(BusyCommand, EscapeWhileALevelIsAwaitedStopsReadAllAndDumpAllWithoutABox) {
  Connect();
  const std::string value = ReadCommandOf(5);
  struct Case {
    const char* name;
    int command;
    std::string slow;  // the level command of the record above
  };
  const Case cases[] = {
      {"Read All", device_cmd::kReadAll, "XV" + value.substr(2)},
      {"Dump All", device_cmd::kDumpAll, "XC" + value.substr(2) + " 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (DBParam* r = doc->FirstRecord(); r; r = r->m_pNext) {
      r->m_bValid = 1;
      doc->SetSecurityLevel(*r, 2);
    }
    messages.Clear();
    controller.ClearCommands();
    controller.AddFaultFor(c.slow, SimulatedController::LateReply(1500ms));
    bool typed = false;
    WhileWaiting user([&] {
      const auto sent = controller.Commands();
      if (typed || !OpenProgress() || std::find(sent.begin(), sent.end(), c.slow) == sent.end()) return;
      typed = true;
      QTest::keyClick(frame, Qt::Key_Escape);
    });
    Trigger(frame, c.command);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(After(c.slow).empty()) << "a frame went out after the Escape";
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_EQ(OpenProgress(), nullptr);
  }
}

// A log retrieval pumps modally: an Escape typed into its progress window while a
// transaction's first reply is awaited ends it before the transaction's next request.
TEST_F(BusyCommand, EscapeStopsALogRetrievalBeforeItsNextRequest) {
  Connect();
  GetProfile().WriteInt("Logging", "TransLogMode", 1);  // no save dialog
  GetProfile().WriteInt("Logging", "DisplayAfterRetrieval", 0);
  doc->SetPathName(dir.File("site.cr"));
  for (int i = 1; i <= 5; ++i) controller.Logs().AddTransaction({"sale " + std::to_string(i), "clerk", {"pump 1"}});
  controller.AddFaultFor("TR 4", SimulatedController::LateReply(800ms));
  bool typed = false;
  WhileWaiting user([&] {
    const auto sent = controller.Commands();
    if (typed || !OpenProgress() || std::find(sent.begin(), sent.end(), "TR 4") == sent.end()) return;
    typed = true;
    QTest::keyClick(OpenProgress(), Qt::Key_Escape);
  });
  Trigger(frame, device_cmd::kTransactionLog);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(After("TR 4").empty()) << "a request went out after the Escape";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(dir.File("site-TransLog.txt"), &bytes, &error)) << error;
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_NE(log.find("sale 5"), std::string::npos) << log;
  EXPECT_EQ(log.find("sale 4"), std::string::npos) << log;  // a transaction is written whole or not at all
}

TEST_F(BusyCommand, CancelInTheBoxOfARejectedCodeStopsReadAllAndKeepsWhatWasRead) {
  // The controller knows the first four codes; the fifth is "not used".
  Connect(4);
  const std::string rejected = ReadCommandOf(4);
  messages.Answer(MsgResult::Cancel);
  Trigger(frame, device_cmd::kReadAll);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_NE(messages.shown()[0].text.find("Unable to read"), std::string::npos) << messages.shown()[0].text;
  EXPECT_TRUE(After(rejected).empty()) << "the walk went on after Cancel";
  int i = 0;
  for (DBParam* r = doc->FirstRecord(); r && i < 6; r = r->m_pNext, ++i)
    EXPECT_EQ(r->m_bValid, i < 4 ? 1 : 0) << "record " << i;
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(OpenProgress(), nullptr);

  // OK goes on to the next code, which is rejected too and asked about again.
  messages.Clear();
  controller.ClearCommands();
  messages.Answer(MsgResult::Ok);
  messages.Answer(MsgResult::Cancel);
  Trigger(frame, device_cmd::kReadAll);
  EXPECT_EQ(messages.shown().size(), 2u);
  EXPECT_TRUE(After(ReadCommandOf(5)).empty());
}

TEST_F(BusyCommand, CloseFileCloseAndExitDuringReadAllAreRefusedWithAWord) {
  Connect();
  const std::string slow = ReadCommandOf(3);
  controller.AddFaultFor(slow, SimulatedController::LateReply(500ms));
  QPointer<CDocFrame> watched(frame);
  bool tried = false;
  WhileWaiting user([&] {
    const auto sent = controller.Commands();
    if (tried || std::find(sent.begin(), sent.end(), slow) == sent.end()) return;
    tried = true;
    TryToClose(frame);
  });
  Trigger(frame, device_cmd::kReadAll);
  ASSERT_TRUE(tried);
  ASSERT_FALSE(watched.isNull());
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(messages.texts(), std::vector<std::string>(3, BusyCloseText(doc->GetTitle())));
  EXPECT_GT(After(slow).size(), 100u);  // the walk went on to its end

  // Once it has ended the window closes as usual: its changes are asked about first.
  const std::string title = doc->GetTitle();
  messages.Clear();
  messages.Answer(MsgResult::No);
  frame->close();
  doc = nullptr;  // closed with its frame
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Save changes to " + title + "?"});
  EXPECT_EQ(exits, 1);
}

// Every kind of document: while one of its commands waits, its window stays.
TEST_F(BusyCommand, EveryKindOfDocumentRefusesToCloseWhileItsCommandWaits) {
  Connect();
  ChoosingHost host;
  struct Kind {
    const char* name;
    int new_command;  // 0: the configuration document itself
    int command;      // a command that waits
  };
  const Kind kinds[] = {
      {"configuration", 0, device_cmd::kRetryCommunications},
      {"terminal", device_cmd::kTerminalEmulator, device_cmd::kRetryCommunications},
      {"report", cmd::kFileNewReport, cmd::kReadAll},
      {"display", cmd::kFileNewDisplay, cmd::kReadAll},
      {"equation set", cmd::kFileNewEquationSet, cmd::kReadAll},
      {"translation", cmd::kFileNewTranslation, cmd::kReadAll},
      {"card database", cmd::kFileNewDatabase, cmd::kReadAll},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    messages.Clear();
    CDocFrame* target = frame;
    if (kind.new_command != 0) {
      const auto before = CDocFrame::AllFrames();
      Trigger(frame, kind.new_command);
      for (CDocFrame* f : CDocFrame::AllFrames())
        if (std::find(before.begin(), before.end(), f) == before.end()) target = f;
      ASSERT_NE(target, frame);
    }
    Document* target_doc = target->GetActiveDocument();
    ASSERT_NE(target_doc, nullptr);
    const std::string title = target_doc->GetTitle();
    QPointer<CDocFrame> watched(target);
    bool tried = false;
    auto try_once = [&] {
      if (tried) return;
      tried = true;
      TryToClose(target);
    };
    // A configuration command waits for the controller, a designer's for the choice of
    // controller.
    controller.AddFaultFor("PV SY 111", SimulatedController::LateReply(300ms));
    std::unique_ptr<WhileWaiting> user;
    if (kind.command == device_cmd::kRetryCommunications) {
      user = std::make_unique<WhileWaiting>([&] {
        const auto sent = controller.Commands();
        if (std::find(sent.begin(), sent.end(), "PV SY 111") != sent.end()) try_once();
      });
    } else {
      host.during = try_once;
    }
    Trigger(target, kind.command);
    user.reset();
    host.during = nullptr;
    controller.ClearCommands();
    ASSERT_TRUE(tried);
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>(3, BusyCloseText(title)));

    // Free again, a designer's window closes alone.
    if (kind.new_command != 0 && kind.new_command != device_cmd::kTerminalEmulator) {
      messages.Clear();
      target->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(watched.isNull());
      EXPECT_TRUE(messages.shown().empty());
    }
  }
}

}  // namespace
