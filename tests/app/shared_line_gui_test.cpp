// Two configuration documents on one serial line, as the technician makes them: while
// the first document's command waits for a slow reply, File > New (Ctrl+N) makes a second
// document on the same COM port and its Retry Communications is clicked. Nothing of the
// second goes out inside the first's exchange; its check runs once the line is free.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "link/line_hold.h"
#include "link/link_timeouts.h"
#include "support/doc_frames.h"
#include "support/simulated_controller.h"
#include "terminal/emulator_view.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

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

  // The configuration document other than `first`; null when there is none yet.
  CTolvaneDoc* OtherDocument(const CTolvaneDoc* first) {
    for (Document* d : app->m_pConfigTemplate->Documents())
      if (d != first) return static_cast<CTolvaneDoc*>(d);
    return nullptr;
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
  EXPECT_EQ(messages.texts(), Commands{kLineBusyMessage});
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));

  ASSERT_TRUE(ProcessUntil([&] { return second->ConnectionState >= 0; }, 5s));
  EXPECT_EQ(second->ConnectionState, 4);
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1", "PV SY 111", "GP", "PC SY 111 1"}));
  EXPECT_EQ(messages.texts(), Commands{kLineBusyMessage});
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
  EXPECT_EQ(messages.texts(), Commands{kLineBusyMessage});
  EXPECT_EQ(left, QStringLiteral("ES"));
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP", "PC SY 111 1"}));  // the first's check alone
}

}  // namespace
