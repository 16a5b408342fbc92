// The configuration document's Terminal Emulator command: Alt+F10 opens the document's
// terminal window, or brings the one it has forward; the terminal window and the main
// window each close alone while the other shows the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "app/main_frame.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "terminal/emulator_frame.h"
#include "terminal/emulator_view.h"
#include "widgets/progress_wnd.h"
#include "support/open_progress.h"
#include "widgets/doc_template.h"
#include "app_fixture.h"
#include "second_start.h"
#include "support/answer_box.h"
#include "support/simulated_controller.h"
#include "widgets/message_box_service.h"

namespace {

using namespace std::chrono_literals;
using TerminalCommand = AppFixture;

int TerminalFrames() {
  int n = 0;
  for (CDocFrame* f : CDocFrame::AllFrames())
    if (qobject_cast<CEmulatorFrame*>(f)) ++n;
  return n;
}

void PressAltF10(CDocFrame* frame) {
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  QTest::keyClick(frame, Qt::Key_F10, Qt::AltModifier);
}

// A macro file with these lines.
bool WriteMacro(const std::string& path, const char* lines) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fputs(lines, f) >= 0;
  return std::fclose(f) == 0 && written;
}

// A close from the window system, as the user's close box gives it.
void Close(QWidget* frame) {
  QCloseEvent close;
  QApplication::sendEvent(frame, &close);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TerminalCommand, OpensOneTerminalWindowPerDocument) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  QPointer<CDocFrame> main = CDocFrame::AllFrames().front();
  PressAltF10(main);
  QPointer<CEmulatorFrame> terminal = FindEmulatorFrame(*doc);
  ASSERT_FALSE(terminal.isNull());
  EXPECT_TRUE(terminal->isVisible());
  EXPECT_EQ(terminal->windowTitle(), QStringLiteral("Terminal Emulator - Corrant.net Config1"));
  // The terminal's panes show the document's state: no protocol for COM1 here.
  terminal->UpdateCommands();
  EXPECT_EQ(terminal->Pane(ID_INDICATOR_POSITION)->text(), QStringLiteral(" ? Comm "));
  EXPECT_EQ(terminal->Pane(ID_INDICATOR_PORT)->text(), QString());

  PressAltF10(main);
  EXPECT_EQ(FindEmulatorFrame(*doc), terminal.data());
  EXPECT_EQ(TerminalFrames(), 1);
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);  // the terminal is no document of its own

  // Closing the terminal leaves the document and asks nothing.
  doc->SetModifiedFlag();
  Close(terminal);
  EXPECT_TRUE(terminal.isNull());
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(exits, 0);

  // Closing the main window while the terminal shows the document leaves the terminal.
  PressAltF10(main);
  terminal = FindEmulatorFrame(*doc);
  ASSERT_FALSE(terminal.isNull());
  Close(main);
  EXPECT_TRUE(main.isNull());
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_TRUE(messages.shown().empty());
  // The last window of the document asks to save it and ends the program.
  messages.Answer(MsgResult::No);
  Close(terminal);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Save changes to Corrant.net Config1?"});
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
  EXPECT_EQ(exits, 1);
}


// While the terminal's macro waits in a DELAY, the document is busy: a close of its main
// window from the window system is refused with the word every busy window gives, not
// dropped, and the macro runs on until Escape stops it.
TEST_F(TerminalCommand, TheMainWindowRefusesACloseDuringTheTerminalsDelay) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  QPointer<CDocFrame> main = CDocFrame::AllFrames().front();
  PressAltF10(main);
  QPointer<CEmulatorFrame> terminal = FindEmulatorFrame(*doc);
  ASSERT_FALSE(terminal.isNull());
  const std::string macro = dir.File("RUN.MAC");
  ASSERT_TRUE(WriteMacro(macro, "DELAY 30\r\n"));
  bool closed = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CProgressWnd* p = OpenProgress();
    if (!p || main.isNull()) return;
    if (!closed) {
      closed = true;
      main->windowHandle()->close();  // as the window manager's close box asks
      return;
    }
    QTest::keyClick(p->CancelButton(), Qt::Key_Escape);
  });
  timer.start(20);
  terminal->activateWindow();
  QApplication::setActiveWindow(terminal);
  terminal->EmulatorView()->CommandBox()->setFocus();
  QTest::keyClicks(terminal->EmulatorView()->CommandBox(), QStringLiteral("PLAY ") + QString::fromStdString(macro));
  QTest::keyClick(terminal->EmulatorView()->CommandBox(), Qt::Key_Return);
  ASSERT_TRUE(ProcessUntil([&] { return !terminal->EmulatorView()->Terminal().MacroRunning(); }, 10s));
  EXPECT_TRUE(closed);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{BusyCloseText("Corrant.net Config1")});
  EXPECT_FALSE(main.isNull());
  EXPECT_FALSE(terminal.isNull());
  EXPECT_EQ(terminal->statusBar()->currentMessage(), QStringLiteral("Macro aborted by user"));
}

// What opens a box while the terminal's DELAY pumps: the window system closes the
// busy document's main window, or a second start hands over a file whose controller
// reports a revision the program does not know.
enum class BoxCause { CloseFromWindowSystem, HandOff };

class BoxDuringTheTerminalsDelay : public AppFixture,
                                   public ::testing::WithParamInterface<std::tuple<BoxCause, BoxAnswer>> {
 protected:
  void TearDown() override {
    for (Document* d : app ? app->m_pConfigTemplate->Documents() : std::vector<Document*>{})
      static_cast<CTolvaneDoc*>(d)->DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
    SetMessageService(&messages);
  }

  SimulatedController controller;
};

// The real box shows, and Enter, Escape or a click on OK answers it; the DELAY, paused
// under the box, goes on until Escape stops it.
TEST_P(BoxDuringTheTerminalsDelay, TheBoxTakesItsAnswer) {
  const auto [cause, answer] = GetParam();
  std::string handed;
  std::string expected = BusyCloseText("Corrant.net Config1");
  if (cause == BoxCause::HandOff) {
    controller.SetFirmwareChecksum(0x12345678);  // no revision the program knows
    controller.SetCode("SY", 111, "1");
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    ConfigDocument onTcp;
    onTcp.m_nCommPort = 0;
    onTcp.m_dwAddress = 0x7F000001;
    handed = dir.File("handed.cr");
    std::string error;
    ASSERT_TRUE(onTcp.SaveDataFile(handed, &error)) << error;
    expected = "Tolvane does not recognize the Corrant.net revision. \n"
               "Verify Tolvane is the correct version (Check Help|About)";
  }
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  QPointer<CDocFrame> main = CDocFrame::AllFrames().front();
  PressAltF10(main);
  QPointer<CEmulatorFrame> terminal = FindEmulatorFrame(*doc);
  ASSERT_FALSE(terminal.isNull());
  const std::string macro = dir.File("RUN.MAC");
  ASSERT_TRUE(WriteMacro(macro, "DELAY 30\r\n"));
  MessageBoxService real;
  SetMessageService(&real);
  SecondStart second(*this, dir.path());
  bool caused = false;
  bool shown = false;
  bool answered = false;
  QString text;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CProgressWnd* p = OpenProgress();
    if (!p || main.isNull()) return;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (shown) return;
      shown = true;
      text = box->text();
      answered = AnswerBox(*box, answer);
      return;
    }
    if (!caused) {
      caused = true;
      if (cause == BoxCause::CloseFromWindowSystem) {
        // As the close box gives it: delivered by the window system.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::instance()->notify(main, &close);
      } else {
        second.Start({QString::fromStdString(handed)});
      }
      return;
    }
    if (shown) QTest::keyClick(p->CancelButton(), Qt::Key_Escape);
  });
  timer.start(20);
  terminal->activateWindow();
  QApplication::setActiveWindow(terminal);
  terminal->EmulatorView()->CommandBox()->setFocus();
  QTest::keyClicks(terminal->EmulatorView()->CommandBox(), QStringLiteral("PLAY ") + QString::fromStdString(macro));
  QTest::keyClick(terminal->EmulatorView()->CommandBox(), Qt::Key_Return);
  ASSERT_TRUE(ProcessUntil([&] { return !terminal->EmulatorView()->Terminal().MacroRunning(); }, 20s));
  timer.stop();
  if (cause == BoxCause::HandOff) {
    EXPECT_TRUE(ProcessUntil([&] { return second.Finished(); }));
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(text, QString::fromStdString(expected));
  EXPECT_TRUE(answered) << "the box took no input";
  EXPECT_FALSE(main.isNull());
  EXPECT_EQ(terminal->statusBar()->currentMessage(), QStringLiteral("Macro aborted by user"));
}

INSTANTIATE_TEST_SUITE_P(
    CausesAndAnswers, BoxDuringTheTerminalsDelay,
    ::testing::Combine(::testing::Values(BoxCause::CloseFromWindowSystem, BoxCause::HandOff),
                       ::testing::Values(BoxAnswer::Enter, BoxAnswer::Escape, BoxAnswer::Click)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == BoxCause::HandOff ? "HandOff" : "CloseFromWindowSystem") +
             BoxAnswerName(std::get<1>(info.param));
    });

// The terminal's File > Close is the document's close: with another document open, the
// configuration document closes with all its windows (after its save question) and the
// program goes on.
TEST_F(TerminalCommand, FileCloseInTheTerminalClosesItsDocument) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  QPointer<CDocFrame> main = CDocFrame::AllFrames().front();
  QPointer<CDocFrame> report = nullptr;
  ASSERT_TRUE(main->RouteCommand(cmd::kFileNewReport));
  report = CDocFrame::AllFrames().back();
  ASSERT_EQ(app->GetOpenDocumentCount(), 2);
  PressAltF10(main);
  QPointer<CEmulatorFrame> terminal = FindEmulatorFrame(*doc);
  ASSERT_FALSE(terminal.isNull());

  doc->SetModifiedFlag();
  messages.Answer(MsgResult::No);
  terminal->activateWindow();
  QApplication::setActiveWindow(terminal);
  QTest::keyClick(terminal, Qt::Key_F, Qt::AltModifier);
  QWidget* file = QApplication::activePopupWidget();
  ASSERT_NE(file, nullptr);
  QTest::keyClick(file, Qt::Key_C);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Save changes to Corrant.net Config1?"});
  EXPECT_TRUE(app->m_pConfigTemplate->Documents().empty());
  EXPECT_TRUE(terminal.isNull());
  EXPECT_TRUE(main.isNull());
  EXPECT_FALSE(report.isNull());
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_EQ(exits, 0);
}

}  // namespace
