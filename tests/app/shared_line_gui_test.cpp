// Two configuration documents on one serial line, as the technician makes them: while
// the first document's command waits for a slow reply, File > New (Ctrl+N) makes a second
// document on the same COM port and its Retry Communications is clicked. Nothing of the
// second goes out inside the first's exchange; its check runs once the line is free. A
// finished Read All frees the line while its window waits to be closed, and a save in
// program mode keeps its window, and its program mode, until its "LO" has gone out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/program_code_commands.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "link/line_hold.h"
#include "link/link_timeouts.h"
#include "support/doc_frames.h"
#include "support/open_progress.h"
#include "support/simulated_controller.h"
#include "terminal/emulator_view.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

// The refusal of a command while the first document's command has the line.
constexpr char kBusyWithFirst[] = "Corrant.net is busy with another command of Corrant.net Config1";

class AppSharedLine : public AppFixture {
 protected:
  AppSharedLine() {
    controller.SetCode("SY", 111, "1");
    // COM1, the port of every new document, is the simulated controller's line.
    const std::string ini = "[Comm]\nCOM1_Device=" + controller.StartPty() + "\nCOM1=38400,N,8,1\nCOM1_Protocol=0\n";
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(options.settings_file.toStdString(), std::vector<uint8_t>(ini.begin(), ini.end()),
                                    &error))
        << error;
  }
  ~AppSharedLine() override {
    app.reset();
    controller.Stop();
  }

  // The next probe ("PV SY 111", the start of every check) answers late, after the
  // commands and the messages so far are forgotten.
  void NextProbeAnswersLate() {
    controller.ClearCommands();
    messages.Clear();
    SimulatedController::Fault late = SimulatedController::LateReply(500ms);
    late.match = "PV SY 111";
    controller.AddFault(late);
  }

  // Runs `act` once, from the event loop, as soon as the controller has recorded
  // `command`: the exchange it begins is then under way. Stops with the returned timer.
  std::unique_ptr<QTimer> OnceSent(const std::string& command, std::function<void()> act) {
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [this, t = timer.get(), command, act = std::move(act)] {
      const Commands sent = controller.Commands();
      if (std::find(sent.begin(), sent.end(), command) == sent.end()) return;
      t->stop();
      act();
    });
    timer->start(5);
    return timer;
  }

  // The configuration document other than `first`; null when there is none yet.
  CTolvaneDoc* OtherDocument(const CTolvaneDoc* first) {
    for (Document* d : app->m_pConfigTemplate->Documents())
      if (d != first) return static_cast<CTolvaneDoc*>(d);
    return nullptr;
  }

  // File > New (Ctrl+N) typed into `frame`; the new document, null when none came.
  CTolvaneDoc* NewDocumentFrom(CDocFrame* frame, const CTolvaneDoc* first) {
    TypeShortcut(frame, Qt::Key_N);
    return OtherDocument(first);
  }
  // Ctrl with `key`, typed into `frame` made the active window, as its shortcuts need
  // (the user clicks it first).
  static void TypeShortcut(QWidget* frame, Qt::Key key) {
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, key, Qt::ControlModifier);
  }

  ScopedLinkTimeouts timeouts{LinkTimeouts{300ms, 1000ms, 1000ms}};
  SimulatedController controller;
};

TEST_F(AppSharedLine, ANewDocumentOnTheLineChecksItOnceTheCommandHasEnded) {
  ASSERT_TRUE(Start());
  auto* first = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  ASSERT_EQ(first->ConnectionState, 4);
  CDocFrame* firstFrame = FrameOf(first);
  ASSERT_NE(firstFrame, nullptr);
  // The first document's probe answers late.
  NextProbeAnswersLate();
  CTolvaneDoc* second = nullptr;
  QString secondStatus;
  int secondState = 0;
  size_t sentMeanwhile = 99;
  QTimer::singleShot(50ms, [&] {
    firstFrame->activateWindow();
    QTest::keyClick(firstFrame, Qt::Key_N, Qt::ControlModifier);  // File > New
  });
  QTimer::singleShot(300ms, [&] {
    second = OtherDocument(first);
    CDocFrame* frame = second ? FrameOf(second) : nullptr;
    if (!frame) return;
    secondStatus = frame->statusBar()->currentMessage();
    frame->UpdateCommands();
    frame->Action(device_cmd::kRetryCommunications)->trigger();
    secondState = second->ConnectionState;
    sentMeanwhile = controller.Commands().size();
  });
  firstFrame->UpdateCommands();
  firstFrame->Action(device_cmd::kRetryCommunications)->trigger();
  EXPECT_EQ(first->ConnectionState, 4);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(secondStatus, QString::fromLatin1(kLineBusyMessage));
  EXPECT_EQ(secondState, -1);
  EXPECT_EQ(sentMeanwhile, 1u);  // the first document's probe, still unanswered
  EXPECT_EQ(messages.texts(), Commands{kBusyWithFirst});
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));

  ASSERT_TRUE(ProcessUntil([&] { return second->ConnectionState >= 0; }, 5s));
  EXPECT_EQ(second->ConnectionState, 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1", "PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_EQ(messages.texts(), Commands{kBusyWithFirst});
}

// A line typed into the terminal of a second document on the line while the first's
// command waits is not sent; the user is told why, and the line stays to be sent again.
TEST_F(AppSharedLine, ATerminalLineOfAnotherDocumentSaysTheLineIsBusy) {
  ASSERT_TRUE(Start());
  auto* first = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* firstFrame = FrameOf(first);
  ASSERT_NE(firstFrame, nullptr);
  firstFrame->UpdateCommands();
  firstFrame->Action(cmd::kFileNew)->trigger();
  CTolvaneDoc* second = OtherDocument(first);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return second->ConnectionState >= 0; }, 5s));
  CDocFrame* secondFrame = FrameOf(second);
  ASSERT_NE(secondFrame, nullptr);
  secondFrame->UpdateCommands();
  secondFrame->Action(device_cmd::kTerminalEmulator)->trigger();
  auto* terminal = FirstViewOf<CEmulatorView>(*second);
  ASSERT_NE(terminal, nullptr);
  NextProbeAnswersLate();
  QString left;
  QTimer::singleShot(100ms, [&] {
    QLineEdit* box = terminal->CommandBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("es"));
    QTest::keyClick(box, Qt::Key_Return);
    left = box->text();
  });
  firstFrame->UpdateCommands();
  firstFrame->Action(device_cmd::kRetryCommunications)->trigger();
  EXPECT_EQ(messages.texts(), Commands{kBusyWithFirst});
  EXPECT_EQ(left, QStringLiteral("ES"));
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));  // the first's check alone
}

// Read All has had its last reply and shows "Transfer Complete!": until that window is
// closed its document stays busy, but the line is free, so a new document on it checks
// its link at once and its Retry Communications runs.
TEST_F(AppSharedLine, AFinishedReadAllFreesTheLineWhileItsWindowWaitsToBeClosed) {
  ASSERT_TRUE(Start());
  auto* first = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  ASSERT_EQ(first->ConnectionState, 4);
  CDocFrame* firstFrame = FrameOf(first);
  ASSERT_NE(firstFrame, nullptr);
  for (DBParam* r = first->FirstRecord(); r; r = r->m_pNext)
    controller.SetCode(GetCommandPrefix(*r), r->m_nCode, first->FormatValue(*r), 1);
  controller.SetCode("SY", 111, "1");  // the probe's code, with a value to write back
  controller.ClearCommands();
  messages.Clear();

  CTolvaneDoc* second = nullptr;
  bool asked = false, retried = false, firstBusy = false;
  int secondState = 0;
  Commands walk, meanwhile;
  std::chrono::steady_clock::time_point shown{};
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    CProgressWnd* window = OpenProgress();
    if (!window || window->TextLine()->text() != QStringLiteral("Transfer Complete!")) return;
    if (!asked) {
      asked = true;
      shown = std::chrono::steady_clock::now();
      walk = controller.Commands();
      second = NewDocumentFrom(firstFrame, first);
      return;
    }
    // Its check would wait for the line while the window is open; the test gives up on it.
    const bool late = std::chrono::steady_clock::now() - shown > 3s;
    if (!second) second = OtherDocument(first);
    if (!retried && ((second && second->ConnectionState >= 0 && !second->IsBusy()) || late)) {
      retried = true;
      if (CDocFrame* frame = second ? FrameOf(second) : nullptr) {
        secondState = second->ConnectionState;
        frame->UpdateCommands();
        frame->Action(device_cmd::kRetryCommunications)->trigger();
      }
      firstBusy = first->IsBusy();
      meanwhile = controller.Commands();
      window->CancelButton()->click();  // Close
    }
  });
  user.start(5);
  firstFrame->UpdateCommands();
  firstFrame->Action(device_cmd::kReadAll)->trigger();
  // The Read All has returned; its window stays until the user closes it, and the
  // document is free once the loop has handled that close.
  EXPECT_TRUE(ProcessUntil([&] { return retried && !OpenProgress() && !first->IsBusy(); }, 10s));
  user.stop();

  ASSERT_TRUE(asked);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(retried);
  EXPECT_EQ(secondState, 4);
  EXPECT_TRUE(firstBusy);  // the window still open
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  EXPECT_GT(walk.size(), 406u);  // the whole walk: a value for each record, and levels
  ASSERT_GE(meanwhile.size(), walk.size());
  // The new document's check, then its retry, while the finished window was still open.
  EXPECT_EQ(Commands(meanwhile.begin() + static_cast<long>(walk.size()), meanwhile.end()),
            (Commands{"PV SY 111", "GP", "PC SY 111 1", "PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_FALSE(first->IsBusy());
}

// A second document in program mode is saved (Ctrl+S) while the first's command has the
// line, so its "LO" waits; the first's command ends and the user at once closes the
// second, by its close box, by File > Close or by Exit. The close is refused with a word
// until the "LO" has gone out; then it closes as usual.
TEST_F(AppSharedLine, ASaveInProgramModeKeepsItsWindowUntilItsLogoutHasGoneOut) {
  ASSERT_TRUE(Start());
  auto* first = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* firstFrame = FrameOf(first);
  ASSERT_NE(firstFrame, nullptr);
  enum class Way { CloseBox, FileClose, Exit };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"close box", Way::CloseBox}, {"File > Close", Way::FileClose}, {"Exit", Way::Exit}};  // Exit last
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    CTolvaneDoc* second = NewDocumentFrom(firstFrame, first);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return second->ConnectionState >= 0; }, 5s));
    ASSERT_EQ(second->ConnectionState, 4);
    second->SetPathName(dir.File(std::string("second-") + std::to_string(static_cast<int>(way.way)) + ".cr"));
    QPointer<CDocFrame> secondFrame(FrameOf(second));
    ASSERT_FALSE(secondFrame.isNull());
    NextProbeAnswersLate();
    // File > Save, once the first's probe is out and its reply awaited.
    bool saved = false;
    const auto save = OnceSent("PV SY 111", [&] {
      TypeShortcut(secondFrame, Qt::Key_S);
      saved = true;
    });
    firstFrame->UpdateCommands();
    firstFrame->Action(device_cmd::kRetryCommunications)->trigger();
    ASSERT_TRUE(saved);
    // The first's command has just ended; the second's "LO" is still to go.
    const Commands checkAlone{"PV SY 111", "GP", "PC SY 111 1"};
    EXPECT_EQ(controller.Commands(), checkAlone);
    auto closeSecond = [&] {
      secondFrame->UpdateCommands();
      if (way.way == Way::CloseBox) secondFrame->close();
      else secondFrame->Action(way.way == Way::FileClose ? cmd::kFileClose : cmd::kAppExit)->trigger();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const std::string title = second->GetTitle();
    closeSecond();
    ASSERT_FALSE(secondFrame.isNull()) << "closed with its logout still to go";
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(messages.texts(), Commands{LogoutPendingCloseText(title)});

    ASSERT_TRUE(ProcessUntil([&] { return controller.Commands().size() > checkAlone.size(); }, 5s));
    ASSERT_TRUE(ProcessUntil([&] { return !second->IsBusy(); }, 5s));
    Commands expected = checkAlone;
    expected.insert(expected.end(), {"PV SY 111", "PC SY 111 1", "LO"});  // the logout's own check first
    EXPECT_EQ(controller.Commands(), expected);

    messages.Clear();
    closeSecond();
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    if (way.way == Way::Exit) EXPECT_EQ(exits, 1);
    else EXPECT_TRUE(secondFrame.isNull());
  }
}

// The same wait for the line, and Go Offline chosen meanwhile from the second's menu: it
// is refused with a word, for offline the "LO" would never go out and the controller
// would stay in program mode. Once the "LO" has gone out, Go Offline works as usual.
TEST_F(AppSharedLine, GoOfflineWaitsForASavesLogout) {
  ASSERT_TRUE(Start());
  auto* first = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* firstFrame = FrameOf(first);
  ASSERT_NE(firstFrame, nullptr);
  CTolvaneDoc* second = NewDocumentFrom(firstFrame, first);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return second->ConnectionState >= 0; }, 5s));
  ASSERT_EQ(second->ConnectionState, 4);
  second->SetPathName(dir.File("second.cr"));
  CDocFrame* secondFrame = FrameOf(second);
  ASSERT_NE(secondFrame, nullptr);
  NextProbeAnswersLate();
  // File > Save, once the first's probe is out and its reply awaited.
  bool saved = false;
  const auto save = OnceSent("PV SY 111", [&] {
    TypeShortcut(secondFrame, Qt::Key_S);
    saved = true;
  });
  firstFrame->UpdateCommands();
  firstFrame->Action(device_cmd::kRetryCommunications)->trigger();
  ASSERT_TRUE(saved);
  const Commands checkAlone{"PV SY 111", "GP", "PC SY 111 1"};
  ASSERT_EQ(controller.Commands(), checkAlone);  // the "LO" still waits

  auto goOffline = [&] {
    secondFrame->UpdateCommands();
    QAction* offline = secondFrame->Action(device_cmd::kGoOffline);
    EXPECT_TRUE(offline->isEnabled());
    offline->trigger();
  };
  goOffline();
  EXPECT_EQ(messages.texts(), Commands{LogoutPendingOfflineText(second->GetTitle())});
  EXPECT_EQ(second->ConnectionState, 4);

  ASSERT_TRUE(ProcessUntil([&] { return !second->IsBusy(); }, 5s));
  Commands expected = checkAlone;
  expected.insert(expected.end(), {"PV SY 111", "PC SY 111 1", "LO"});
  EXPECT_EQ(controller.Commands(), expected);

  messages.Clear();
  goOffline();
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  EXPECT_EQ(second->ConnectionState, 1);
  EXPECT_EQ(controller.Commands(), expected);  // going offline sends nothing
}

}  // namespace
