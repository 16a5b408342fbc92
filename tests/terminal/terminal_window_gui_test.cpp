// The terminal window as the user meets it: typing into the command box, Enter, F4 and the
// "&Commands" menu, the output box, a document update, the status panes, edit commands,
// a macro run beside the user's typing, and closing the window in the middle of a run.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QStatusBar>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "config/qt_session_ui.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "foundation/profile.h"
#include "link/com_protocol.h"
#include "link/event_loop_wait.h"
#include "link/link_wait.h"
#include "support/modal_dialogs.h"
#include "support/open_progress.h"
#include "support/scripted_messages.h"
#include "support/short_timeouts.h"
#include "support/simulated_controller.h"
#include "support/temp_dir.h"
#include "terminal/emulator_frame.h"
#include "terminal/emulator_view.h"
#include "terminal/terminal_log.h"
#include "terminal_test_support.h"
#include "widgets/char_set_text.h"
#include "widgets/doc_template.h"
#include "widgets/progress_wnd.h"

namespace {

using namespace std::chrono_literals;

// The program's session windows, except that opening a file is only recorded.
class RecordingSessionUi : public QtSessionUi {
 public:
  void OpenFile(ConfigDocument&, const std::string& path) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

bool ProcessUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

class TerminalWindow : public ::testing::Test {
 protected:
  TerminalWindow() : timeouts_(ShortTimeouts()), folder_(dir.path()) {
    SetProfile(&profile_);
    SetSessionUi(&ui);
    controller.SetCode("SY", 111, "1");
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    doc.m_nCommPort = 0;
    doc.m_dwAddress = 0x7F000001;
    doc.SetTitle("site.cr");
    EXPECT_EQ(doc.CheckConnection(false), 4);
    controller.ClearCommands();
    OpenTerminal();
  }
  // Opens the document's terminal window, active, its command box focused.
  void OpenTerminal() {
    frame = qobject_cast<CEmulatorFrame*>(terminals_.CreateNewFrame(doc));
    frame->InitialUpdateFrame(true);
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    view = frame->EmulatorView();
    ProcessUntil([&] { return QApplication::focusWidget() == view->CommandBox(); }, 2s);
  }
  ~TerminalWindow() override {
    delete frame.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseLogFile();
    doc.DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
    SetSessionUi(nullptr);
    SetProfile(nullptr);
  }

  // Where the user's keys go.
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QString Command() const { return view->CommandBox()->text(); }
  QString Output() const { return view->OutputBox()->toPlainText(); }
  QString Pane(int id) const { return frame->Pane(id)->text(); }

  MemoryProfile profile_;
  ScopedLinkTimeouts timeouts_;
  SimulatedController controller;
  ScriptedMessages messages;
  RecordingSessionUi ui;
  TempDir dir;
  ScopedCurrentFolder folder_;
  CTolvaneDoc doc;
  CMultiDocTemplate terminals_{6, "\nTerminal\n", nullptr,
                               [](CMultiDocTemplate& t, Document& d) -> CDocFrame* { return new CEmulatorFrame(t, d); },
                               false};
  QPointer<CEmulatorFrame> frame;
  CEmulatorView* view = nullptr;
};

const QString kBlanks38(38, QLatin1Char(' '));

TEST_F(TerminalWindow, OpensOnTheDocument) {
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Terminal Emulator - site.cr"));
  EXPECT_EQ(Focused(), view->CommandBox());
  EXPECT_EQ(view->ArmBox()->currentText(), QStringLiteral("Arm 1"));
  EXPECT_FALSE(view->ArmBox()->isEnabled());
  EXPECT_FALSE(frame->ToolBar()->isVisible());
  frame->UpdateCommands();
  EXPECT_EQ(Pane(ID_INDICATOR_POSITION), QStringLiteral(" *ONLINE* "));
  EXPECT_TRUE(Pane(ID_INDICATOR_PORT).startsWith(QStringLiteral("TCP/IP: 127.0.0.1 : ")));
  doc.DeleteProtocol();
  frame->UpdateCommands();
  EXPECT_EQ(Pane(ID_INDICATOR_PORT), QString());
}

TEST_F(TerminalWindow, TypedLettersAreUpperCasedAndEnterSends) {
  QTest::keyClicks(Focused(), QStringLiteral("eq"));
  EXPECT_EQ(Command(), QStringLiteral("EQ"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});
  EXPECT_EQ(Command(), QString());
  EXPECT_EQ(Output(), QStringLiteral("01EQ") + kBlanks38 + QStringLiteral(" 000000"));

  // A single character is never sent and stays in the box.
  QTest::keyClicks(Focused(), QStringLiteral("g"));
  QTest::keyClick(Focused(), Qt::Key_Enter);
  EXPECT_EQ(Command(), QStringLiteral("G"));
  EXPECT_EQ(controller.Commands().size(), 1u);

  // Once the line is 8 characters long, the rest keeps its case.
  QTest::keyClick(Focused(), Qt::Key_Backspace);
  QTest::keyClicks(Focused(), QStringLiteral("xv sy 111 ab"));
  EXPECT_EQ(Command(), QStringLiteral("XV SY 111 ab"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(controller.Commands().back(), "XV SY 111 ab");
}

// What the user types or pastes that no frame can carry goes nowhere, and a box says why:
// the line shows in the output with the reason, or stays in the box to be mended.
TEST_F(TerminalWindow, WhatCannotBeSentIsNamedAndNotSent) {
  const std::string kBreakTail = ", which cannot be sent in a frame.";
  struct Case {
    QString typed;  // then Enter
    bool pasted;
    std::string message;
    bool staysInTheBox;  // else it shows in the output, on one line
    QString shown = {};  // how the output line begins, when it names the command
  };
  const Case cases[] = {
      {QStringLiteral("address 300"), false, "The unit address 300 is out of range (0 - 99).", false},
      // Named as typed, beyond what an int holds too.
      {QStringLiteral("address 4294967297"), false, "The unit address 4294967297 is out of range (0 - 99).", false},
      {QStringLiteral("EQ") + QChar(0x02) + QStringLiteral("01LO"), true,
       "The command holds a start-of-text character (STX)" + kBreakTail, false, QStringLiteral("01EQ<STX>01LO ")},
      // A pasted line break with more after it is a byte of the command, as in a macro
      // line: the line is neither cut there nor sent.
      {QStringLiteral("EQ\rX"), true, "The command holds a carriage return (CR)" + kBreakTail, false,
       QStringLiteral("01EQ<CR>X ")},
      {QStringLiteral("EQ\nX"), true, "The command holds a line feed (LF)" + kBreakTail, false,
       QStringLiteral("01EQ<LF>X ")},
      {QStringLiteral("EQ\r\nGP\r\n"), true, "The command holds a carriage return (CR)" + kBreakTail, false,
       QStringLiteral("01EQ<CR><LF>GP<CR><LF> ")},
      // A letter the page cannot hold, invisible or not: nothing went out.
      {QStringLiteral("EQ") + QChar(0x2028) + QStringLiteral("X"), true,
       "The character U+2028 cannot be written in code page 852, which the controller uses for this text. "
       "Nothing was sent.",
       true},
      // The file name keeps its case, though the line is short as its first letters come.
      {QStringLiteral("log nosuchdir/x.log"), false,
       "Unable to create the log file \"nosuchdir/x.log\": No such file or directory.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.Clear();
    if (c.pasted) {
      QApplication::clipboard()->setText(c.typed);
      QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(Focused(), c.typed);
    }
    const QString line = Command();
    const qsizetype linesBefore = Output().isEmpty() ? 0 : Output().count(QLatin1Char('\n')) + 1;
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(messages.texts(), Commands{c.message});
    if (c.staysInTheBox) {
      EXPECT_EQ(Command(), line);
      QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(Focused(), Qt::Key_Backspace);
    } else {
      EXPECT_EQ(Command(), QString());
      EXPECT_TRUE(Output().endsWith(QLatin1Char(' ') + QString::fromStdString(c.message))) << Output().toStdString();
      EXPECT_EQ(Output().count(QLatin1Char('\n')) + 1, linesBefore + 1) << Output().toStdString();
      EXPECT_TRUE(Output().section(QLatin1Char('\n'), -1).startsWith(c.shown)) << Output().toStdString();
    }
  }
  EXPECT_TRUE(controller.Commands().empty());
  EXPECT_FALSE(IsTerminalLogOpen());
}

// A line pasted with a break at its end only runs as if Enter finished it; the file name
// of a typed PLAY or LOG line keeps the case it was typed in.
TEST_F(TerminalWindow, APastedLineRunsAndAFileNameKeepsItsCase) {
  for (const QString& pasted : {QStringLiteral("EQ\r\n"), QStringLiteral("GP\n"), QStringLiteral("RS\r")}) {
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Command(), QString());
  }
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "GP", "RS"}));

  QTest::keyClicks(Focused(), QStringLiteral("log ab.log"));
  EXPECT_EQ(Command(), QStringLiteral("LOG ab.log"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_TRUE(IsTerminalLogOpen());
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir.File("ab.log"))));
  QTest::keyClicks(Focused(), QStringLiteral("log"));
  EXPECT_EQ(Command(), QStringLiteral("LOG"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_FALSE(IsTerminalLogOpen());
  // The keyword's letters are upper-cased still, the name's are not.
  QTest::keyClicks(Focused(), QStringLiteral("logfile"));
  EXPECT_EQ(Command(), QStringLiteral("LOGfile"));
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Focused(), QStringLiteral("play x"));
  EXPECT_EQ(Command(), QStringLiteral("PLAY x"));
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
}

TEST_F(TerminalWindow, F4AndTheCommandsMenu) {
  QTest::keyClick(Focused(), Qt::Key_F4);
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});

  // Alt+C, D (System Data), V: "P&V - Program Code Value".
  QTest::keyClick(frame, Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }, 2s));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
  ASSERT_TRUE(ProcessUntil([] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->title() == QStringLiteral("System &Data");
  }, 2s));
  auto* data = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_EQ(data->actions().at(1)->text(), QStringLiteral("P&V - Program Code Value"));
  QTest::keyClick(data, Qt::Key_V);
  ASSERT_TRUE(ProcessUntil([&] { return Command() == QStringLiteral("PV "); }, 2s));
  EXPECT_EQ(view->CommandBox()->cursorPosition(), 3);
  EXPECT_EQ(Focused(), view->CommandBox());
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});  // nothing more is sent
}

TEST_F(TerminalWindow, ADocumentUpdateClearsTheBoxButNotTheOutput) {
  QTest::keyClicks(Focused(), QStringLiteral("gp"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  QTest::keyClicks(Focused(), QStringLiteral("ab"));
  const QString before = Output();
  doc.UpdateAllViews(nullptr);
  EXPECT_EQ(Command(), QString());
  EXPECT_EQ(Output(), before);
  EXPECT_FALSE(before.isEmpty());
}

TEST_F(TerminalWindow, EditCommandsFollowTheFocus) {
  QTest::keyClicks(Focused(), QStringLiteral("pv sy"));
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(frame->RouteUpdate(cmd::kEditCut).enabled);
  EXPECT_TRUE(frame->RouteUpdate(cmd::kEditCopy).enabled);
  EXPECT_TRUE(frame->RouteUpdate(cmd::kEditUndo).enabled);
  QTest::keyClick(Focused(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Command(), QString());
  QTest::keyClick(Focused(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Command(), QStringLiteral("PV SY"));

  // The output box is read-only: copy, but no cut or paste.
  QTest::keyClick(Focused(), Qt::Key_Return);
  view->OutputBox()->setFocus();
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(frame->RouteUpdate(cmd::kEditCopy).enabled);
  EXPECT_FALSE(frame->RouteUpdate(cmd::kEditCut).enabled);
  EXPECT_FALSE(frame->RouteUpdate(cmd::kEditPaste).enabled);
  // The terminal prints nothing.
  EXPECT_FALSE(frame->RouteUpdate(cmd::kFilePrint).enabled);
  EXPECT_FALSE(frame->RouteUpdate(cmd::kViewToolbar).enabled);
}

TEST_F(TerminalWindow, AMacroRunsWhileTheUserTypes) {
  WriteFile("RUN.MAC", "EQ\r\nWAITFOR AU\r\nGP\r\n");
  controller.ScheduleStatusFlags(8, 0, 1, true);
  QTest::keyClicks(Focused(), QStringLiteral("play run"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  // Between macro lines the user types, presses Enter (which waits while the macro runs)
  // and the document tells its views of a change: the macro's next line is its own.
  ASSERT_TRUE(ProcessUntil([&] { return !controller.Commands().empty(); }));
  QTest::keyClicks(Focused(), QStringLiteral("rs"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  doc.UpdateAllViews(nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }));
  const auto sent = controller.Commands();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent.back(), "GP");
  EXPECT_TRUE(std::count(sent.begin(), sent.end(), "RS") == 0);
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Macro complete"));
  EXPECT_EQ(OpenProgress(), nullptr);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TerminalWindow, ClosingInTheMiddleOfAWaitEndsTheRun) {
  WriteFile("WAIT.MAC", "WAITFOR PF\r\nGP\r\n");  // never set
  QTest::keyClicks(Focused(), QStringLiteral("play wait"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  // The wait pumps events; the window's close comes in one of them once the polls run.
  bool closing = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (closing || controller.StatusPolls() < 3 || frame.isNull()) return;
    closing = true;
    EXPECT_TRUE(view->InStep());
    QCloseEvent close;
    QApplication::sendEvent(frame, &close);
    EXPECT_FALSE(close.isAccepted());  // not while the wait holds the document
  });
  timer.start(5);
  ASSERT_TRUE(ProcessUntil([&] { return frame.isNull(); }));
  EXPECT_TRUE(closing);
  EXPECT_EQ(OpenProgress(), nullptr);
  EXPECT_TRUE(doc.GetViews().empty());
  EXPECT_FALSE(doc.IsDeviceBusy());
  const auto sent = controller.Commands();
  EXPECT_TRUE(std::find(sent.begin(), sent.end(), "GP") == sent.end());
}

// One rule for a close while the terminal works: what runs stops, as Cancel stops it, and
// the window then closes, with no word, and no time-out for the stop. The close comes
// from the window system in the middle of a typed command's wait for its reply, of a
// macro's DELAY and of a macro's wait for a reply.
TEST_F(TerminalWindow, ClosingWhileItWorksStopsThenCloses) {
  // The ports wait in the event loop, as in the program.
  EventLoopWait wait;
  ScopedLinkWait waits(&wait);
  const struct {
    const char* name;
    const char* typed;
    const char* macro;
    std::size_t sent;  // commands sent before the close, and none after it
  } cases[] = {
      {"typed command", "GP", "", 1},
      {"DELAY", "PLAY RUN", "DELAY 30\r\nGP\r\n", 0},
      {"macro's reply", "PLAY RUN", "RS\r\nGP\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!frame) {
      OpenTerminal();
      ASSERT_EQ(Focused(), view->CommandBox());
    }
    WriteFile("RUN.MAC", c.macro);
    ASSERT_EQ(OpenLogFile("close.log"), 1);
    // A link of its own: the old one still owes the reply that the last case stopped
    // waiting for, and the next command would wait for it first.
    doc.DeleteProtocol();
    ASSERT_EQ(doc.CheckConnection(false), 4);
    controller.ClearCommands();
    messages.Clear();
    messages.Answer(MsgResult::No);  // PLAY: keep the log open
    // Long enough that only the close ends the wait.
    doc.m_pProtocol->Stream()->SetReadTimeout(30s);
    if (c.sent) controller.AddFault(SimulatedController::Silent());
    bool closed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // The wait is under way.
      if (closed || !view->InStep() || (c.sent ? controller.Commands().size() < c.sent : !OpenProgress())) return;
      closed = true;
      frame->windowHandle()->close();  // as the window manager's close box asks
    });
    timer.start(5);
    QTest::keyClicks(Focused(), QString::fromLatin1(c.typed));
    QTest::keyClick(Focused(), Qt::Key_Return);
    // Well before the reply's time-out.
    ASSERT_TRUE(ProcessUntil([&] { return frame.isNull(); }, 5s));
    EXPECT_TRUE(closed);
    const std::vector<std::string> shown = messages.texts();
    EXPECT_EQ(shown.size(), c.macro[0] ? 1u : 0u) << (shown.empty() ? std::string() : shown.back());  // the log question alone
    EXPECT_EQ(controller.Commands().size(), c.sent);
    EXPECT_EQ(OpenProgress(), nullptr);
    EXPECT_FALSE(doc.IsDeviceBusy());
    EXPECT_FALSE(IsTerminalLogOpen());  // the window took the log with it
    // The stopped command's line says so.
    const std::string log = ReadTextFile("close.log");
    EXPECT_EQ(log.find("Timeout"), std::string::npos) << log;
    EXPECT_EQ(log.find("Command stopped by user") != std::string::npos, c.sent == 1) << log;
  }
}

// Kills the processes named in `pidFile` and all they started, should the test's own
// stop not come within `after`: a SHELL that held the program would otherwise hang the
// test for the command's whole run.
class ShellWatchdog {
 public:
  ShellWatchdog(std::string pidFile, std::chrono::seconds after)
      : thread_([this, pidFile, after] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_cv_.wait_for(lock, after, [this] { return done_; })) return;
          // Before the kills: a wait that blocks the program returns as soon as they
          // land, and the test must find the watchdog fired then.
          fired = true;
          for (int pid : ReadNumbers(pidFile)) KillTree(pid);
        }) {}
  ~ShellWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }
  std::atomic<bool> fired{false};

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// A macro's SHELL waits for its command with the program alive: Escape typed into the
// "Executing macro...." window, or the window's close, ends the command with everything
// it started (the shell and a command it runs in the background) and stops the run
// before its next line; a command that ends by itself lets the run go on.
TEST_F(TerminalWindow, ShellWaitsForItsCommandWithTheProgramAlive) {
  enum class Stop { Escape, Close, None };
  const struct {
    const char* name;
    const char* macro;
    Stop stop;
  } cases[] = {
      {"Escape", "ECHO start\r\nSHELL echo $$ > pids; sleep 100 & echo $! >> pids; wait\r\nGP\r\n", Stop::Escape},
      {"close", "ECHO start\r\nSHELL echo $$ > pids; sh -c 'sleep 100 & wait' & echo $! >> pids; wait\r\nGP\r\n", Stop::Close},
      {"ends", "ECHO start\r\nSHELL sleep 0.2; echo $$ > pids; echo $$ >> pids\r\nGP\r\n", Stop::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!frame) OpenTerminal();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    view->CommandBox()->setFocus();
    ASSERT_TRUE(ProcessUntil([&] { return Focused() == view->CommandBox(); }, 2s));
    WriteFile("RUN.MAC", c.macro);
    std::remove("pids");
    controller.ClearCommands();
    ShellWatchdog watchdog("pids", 10s);
    bool stopped = false;
    int passes = 0;  // timer events while the command runs: the program is alive
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      CProgressWnd* p = OpenProgress();
      if (!p || frame.isNull() || ReadNumbers("pids").size() < 2) return;
      ++passes;
      if (stopped || c.stop == Stop::None) return;
      stopped = true;
      EXPECT_EQ(p->windowTitle(), QStringLiteral("Executing macro...."));
      if (c.stop == Stop::Escape) QTest::keyClick(p->CancelButton(), Qt::Key_Escape);
      else frame->windowHandle()->close();  // as the window manager's close box asks
    });
    timer.start(5);
    QTest::keyClicks(Focused(), QStringLiteral("PLAY RUN.MAC"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return frame.isNull() || !view->Terminal().MacroRunning(); }));
    EXPECT_FALSE(watchdog.fired) << "the command held the program";
    const std::vector<int> pids = ReadNumbers("pids");
    ASSERT_EQ(pids.size(), 2u);
    const std::vector<std::string> sent = controller.Commands();
    if (c.stop == Stop::None) {
      EXPECT_EQ(sent, std::vector<std::string>{"GP"});
      EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Macro complete"));
      continue;
    }
    EXPECT_TRUE(stopped);
    EXPECT_GT(passes, 0);
    EXPECT_TRUE(AllEnded(pids));
    EXPECT_TRUE(sent.empty()) << sent.front();
    EXPECT_EQ(OpenProgress(), nullptr);
    if (c.stop == Stop::Escape) {
      EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Macro aborted by user"));
    } else {
      EXPECT_TRUE(ProcessUntil([&] { return frame.isNull(); }));
      EXPECT_FALSE(doc.IsDeviceBusy());
    }
  }
}

// Escape typed into the terminal while its typed command waits for the reply stops that
// wait at once, as the busy message promises: from the command box, the output box or the
// frame itself. The line says the user stopped it, never that it timed out.
TEST_F(TerminalWindow, EscapeStopsATypedCommandWaitingForItsReply) {
  EventLoopWait wait;
  ScopedLinkWait waits(&wait);
  enum class Into { CommandBox, OutputBox, Frame };
  const struct {
    const char* name;
    Into into;
  } cases[] = {{"command box", Into::CommandBox}, {"output box", Into::OutputBox}, {"frame", Into::Frame}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller.ClearCommands();
    messages.Clear();
    // Long enough that only the Escape ends the wait.
    doc.m_pProtocol->Stream()->SetReadTimeout(30s);
    controller.AddFault(SimulatedController::Silent());
    bool typed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (typed || !view->InStep() || controller.Commands().empty()) return;
      typed = true;
      if (c.into == Into::OutputBox) QTest::mouseClick(view->OutputBox()->viewport(), Qt::LeftButton);
      QWidget* into = c.into == Into::Frame ? static_cast<QWidget*>(frame) : Focused();
      ASSERT_NE(into, nullptr);
      EXPECT_EQ(into, c.into == Into::CommandBox  ? static_cast<QWidget*>(view->CommandBox())
                      : c.into == Into::OutputBox ? static_cast<QWidget*>(view->OutputBox())
                                                  : static_cast<QWidget*>(frame));
      QTest::keyClick(into, Qt::Key_Escape);
    });
    user.start(5);
    view->CommandBox()->setFocus();
    QTest::keyClicks(Focused(), QStringLiteral("rs"));
    QTest::keyClick(Focused(), Qt::Key_Return);  // returns once the command has ended
    user.stop();
    ASSERT_TRUE(typed);
    EXPECT_FALSE(view->InStep());
    EXPECT_EQ(controller.Commands(), Commands{"RS"});
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    const QString last = Output().section(QLatin1Char('\n'), -1);
    EXPECT_EQ(last.toStdString(), "01RS" + std::string(38, ' ') + " Command stopped by user");
    EXPECT_FALSE(frame.isNull());
    // The terminal takes the next line as usual.
    QTest::mouseClick(view->CommandBox(), Qt::LeftButton);
    ASSERT_EQ(Focused(), view->CommandBox());
    QTest::keyClicks(Focused(), QStringLiteral("eq"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(controller.Commands(), (Commands{"RS", "EQ"}));
  }
}

// A line finished while the terminal's own command waits for its reply runs next, on its
// own: never joined to what is typed after it. The box shows it and takes nothing more
// meanwhile; a second Enter adds nothing. After Escape stops the command, the line stays in
// the box, unsent and editable.
TEST_F(TerminalWindow, ALineTypedAheadRunsAloneOnceTheCommandEnds) {
  EventLoopWait wait;
  ScopedLinkWait waits(&wait);
  const struct {
    const char* name;
    bool escape;
  } cases[] = {{"answered", false}, {"stopped by Escape", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.DeleteProtocol();  // a fresh link: a stopped command's reply is still owed on the old one
    ASSERT_EQ(doc.CheckConnection(false), 4);
    doc.m_pProtocol->Stream()->SetReadTimeout(30s);
    controller.ClearCommands();
    messages.Clear();
    view->Terminal().m_strOutput.clear();
    view->OutputBox()->clear();
    controller.AddFaultFor("PV SY 111", SimulatedController::LateReply(c.escape ? 1500ms : 400ms));
    bool typed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (typed || !view->InStep() || controller.Commands().empty()) return;
      typed = true;
      ASSERT_EQ(Focused(), view->CommandBox());
      QTest::keyClicks(Focused(), QStringLiteral("eq"));
      QTest::keyClick(Focused(), Qt::Key_Return);
      QTest::keyClicks(Focused(), QStringLiteral("gp"));
      QTest::keyClick(Focused(), Qt::Key_Return);
      EXPECT_EQ(Command(), QStringLiteral("EQ"));
      EXPECT_TRUE(view->CommandBox()->isReadOnly());
      EXPECT_EQ(controller.Commands(), Commands{"PV SY 111"});
      if (c.escape) QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    user.start(5);
    QTest::keyClicks(Focused(), QStringLiteral("pv sy 111"));
    QTest::keyClick(Focused(), Qt::Key_Return);  // returns once the command has ended
    user.stop();
    ASSERT_TRUE(typed);
    EXPECT_FALSE(view->InStep());
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_FALSE(view->CommandBox()->isReadOnly());
    const QStringList lines = Output().split(QLatin1Char('\n'));
    if (c.escape) {
      EXPECT_EQ(controller.Commands(), Commands{"PV SY 111"});
      EXPECT_EQ(Command(), QStringLiteral("EQ"));
      EXPECT_EQ(lines.size(), 1) << Output().toStdString();
      // The user sends it when it suits.
      QTest::keyClick(Focused(), Qt::Key_Return);
      EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "EQ"}));
    } else {
      EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "EQ"}));
      EXPECT_EQ(Command(), QString());
      ASSERT_EQ(lines.size(), 2) << Output().toStdString();
      EXPECT_TRUE(lines[0].startsWith(QStringLiteral("01PV SY 111 "))) << lines[0].toStdString();
      EXPECT_EQ(lines[1], QStringLiteral("01EQ") + kBlanks38 + QStringLiteral(" 000000"));
    }
    EXPECT_TRUE(Output().endsWith(QStringLiteral("01EQ") + kBlanks38 + QStringLiteral(" 000000")))
        << Output().toStdString();
  }
}

TEST_F(TerminalWindow, EscapeInTheProgressWindowEndsTheMacro) {
  WriteFile("LOOP.MAC", "LOOP:\r\nWAITFOR PF\r\nGOTO LOOP\r\n");
  QTest::keyClicks(Focused(), QStringLiteral("play loop"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CProgressWnd* p = OpenProgress();
    if (p && controller.StatusPolls() >= 3) QTest::keyClick(p->CancelButton(), Qt::Key_Escape);
  });
  timer.start(5);
  ASSERT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }));
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Macro aborted by user"));
  EXPECT_EQ(OpenProgress(), nullptr);
  EXPECT_FALSE(frame.isNull());
}

// One Escape, typed while the loop runs and no pump is under way, ends the run.
TEST_F(TerminalWindow, OneEscapeAlwaysStopsALoop) {
  const struct {
    const char* name;
    const char* macro;
    std::size_t commands;  // sent before the loop is well under way
  } cases[] = {
      // The label line goes to the controller once; then GOTO jumps to itself.
      {"tight GOTO loop", "LOOP:\r\nGOTO LOOP\r\n", 1},
      {"EQ and GOTO", "LOOP:\r\nEQ\r\nGOTO LOOP\r\n", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("LOOP.MAC", c.macro);
    controller.ClearCommands();
    QTest::keyClicks(Focused(), QStringLiteral("play loop"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return controller.Commands().size() >= c.commands; }));
    ProcessUntil([] { return false; }, 100ms);  // the loop goes round
    ASSERT_TRUE(view->Terminal().MacroRunning());
    ASSERT_NE(Focused(), nullptr);
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }, 3s));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Macro aborted by user"));
    EXPECT_EQ(OpenProgress(), nullptr);
    // Back to typing in the command box.
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    view->CommandBox()->setFocus();
    ASSERT_TRUE(ProcessUntil([&] { return Focused() == view->CommandBox(); }, 1s));
  }
}

// A report that trickles for long: the capture shows its progress window, and Escape
// stops it, or closing the terminal does, which then closes.
class TrickledReport : public TerminalWindow {
 protected:
  void CaptureAndStop(bool closing) {
    controller.SetReportOutput(std::string(200, 'x'), 40ms);
    bool stopped = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      CProgressWnd* p = OpenProgress();
      if (stopped || !p || p->Title() != QStringLiteral("Capturing report....")) return;
      stopped = true;
      if (closing) {
        QCloseEvent close;
        QApplication::sendEvent(frame, &close);
        EXPECT_FALSE(close.isAccepted());  // not while the capture holds the document
      } else {
        QTest::keyClick(Focused() ? Focused() : p, Qt::Key_Escape);
      }
    });
    timer.start(100);
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClicks(Focused(), QStringLiteral("pt"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_TRUE(stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_LT(ReadTextFile("REPORT.TXT").size(), 200u);
    EXPECT_TRUE(ui.opened.empty());  // a report cut short is not opened as if whole
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(OpenProgress(), nullptr);
    EXPECT_FALSE(doc.IsDeviceBusy());
    controller.Stop();
  }
};

TEST_F(TrickledReport, EscapeStopsTheCapture) { CaptureAndStop(false); }

TEST_F(TrickledReport, ClosingTheTerminalStopsTheCaptureAndCloses) {
  CaptureAndStop(true);
  EXPECT_TRUE(ProcessUntil([&] { return frame.isNull(); }, 2s));
}

// The command box upper-cases the first characters of a line as they are typed, so the
// first folder of a typed path loses its case; PLAY and LOG still find the folders.
TEST_F(TerminalWindow, PlayAndLogTakeATypedFolderPath) {
  ASSERT_EQ(dir.path().front(), '/');
  WriteFile("m.MAC", "GP\r\n");
  QTest::keyClicks(Focused(), QStringLiteral("play ") + QString::fromStdString(dir.File("m.MAC")));
  ASSERT_NE(Command(), QStringLiteral("play ") + QString::fromStdString(dir.File("m.MAC")));  // cased
  QTest::keyClick(Focused(), Qt::Key_Return);
  ASSERT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }));
  EXPECT_EQ(controller.Commands(), std::vector<std::string>{"GP"});
  EXPECT_TRUE(messages.shown().empty());

  // Back to the command box once the macro's progress window has gone.
  QApplication::setActiveWindow(frame);
  view->CommandBox()->setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return Focused() == view->CommandBox(); }, 1s));
  QTest::keyClicks(Focused(), QStringLiteral("log ") + QString::fromStdString(dir.File("t.log")));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_TRUE(IsTerminalLogOpen());
  EXPECT_TRUE(messages.shown().empty());
  CloseLogFile();
  EXPECT_EQ(ReadTextFile(dir.File("t.log")).rfind("Log started ", 0), 0u);
}

// File names are no controller text: the names of typed PLAY and LOG lines go to the file
// system as typed, whatever the code page, even one that lacks their letters. The line
// shows in the output through the page, a letter it lacks as its code point.
TEST_F(TerminalWindow, PlayAndLogTakeNationalFileNamesAsTyped) {
  const std::string macro = "P\xC5\x99\xC3\xADkaz.MAC";                        // Příkaz.MAC
  const std::string log = "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.log";  // Журнал.log
  WriteFile(macro, "GP\r\n");
  const struct {
    int char_set;
    const char16_t* shown;  // the PLAY line in the output
  } cases[] = {{0, u"PLAY P\u0159\u00EDkaz"}, {1, u"PLAY P<U+0159><U+00ED>kaz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.char_set);
    profile_.WriteInt("ParamView", "TextCharSet", c.char_set);
    controller.ClearCommands();
    messages.Clear();
    TypeLetters(*Focused(), QString::fromUtf16(u"PLAY P\u0159\u00EDkaz"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }));
    EXPECT_EQ(controller.Commands(), Commands{"GP"});
    EXPECT_TRUE(Output().contains(QString::fromUtf16(c.shown))) << Output().toStdString();

    QApplication::setActiveWindow(frame);
    view->CommandBox()->setFocus();
    ASSERT_TRUE(ProcessUntil([&] { return Focused() == view->CommandBox(); }, 1s));
    TypeLetters(*Focused(), QString::fromUtf16(u"LOG \u0416\u0443\u0440\u043D\u0430\u043B.log"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_TRUE(IsTerminalLogOpen());
    CloseLogFile();
    EXPECT_EQ(ReadTextFile(log).rfind("Log started ", 0), 0u);
    EXPECT_TRUE(messages.texts().empty());
    std::remove(log.c_str());
  }
}

// The controller's texts are bytes in the code page of the general options: typed letters
// go out as its bytes and replies show through it; a macro's bytes go out as they are.
TEST_F(TerminalWindow, NationalLettersTravelInTheOptionsCodePage) {
  controller.SetCode("SY", 112, "");
  struct Case {
    int char_set;
    const char16_t* typed;
    const char* sent;
  } cases[] = {
      {0, u"PC SY 112 \u00E4\u010D\u0159", "PC SY 112 \x84\x9F\xFD"},  // 852: a-umlaut, c-caron, r-caron
      {1, u"PC SY 112 \u0416\u0401\u041B", "PC SY 112 \x86\xF0\x8B"},  // 866: Zhe, Io, El
      {1, u"PC SY 112 L/m", "PC SY 112 L/m"},
      {0, u"PC SY 112 \u00ACZ\u030C", "PC SY 112 \xAA\xA6"},  // 852: not sign, Z and a combining caron
      {1, u"PC SY 112 \u0418\u0306", "PC SY 112 \x89"},        // 866: I and a combining breve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    profile_.WriteInt("ParamView", "TextCharSet", c.char_set);
    controller.ClearCommands();
    TypeLetters(*Focused(), QString::fromUtf16(c.typed));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(controller.Commands(), Commands{c.sent});
    EXPECT_EQ(controller.GetCode("SY", 112)->value, std::string(c.sent).substr(10));
    // The reply repeats the command, its letters composed.
    EXPECT_TRUE(Output().endsWith(QString::fromUtf16(c.typed).mid(3).normalized(QString::NormalizationForm_C)));
  }
  EXPECT_TRUE(messages.texts().empty());

  // A reply shows through the page, and the box is drawn anew when the options change it.
  controller.SetCode("SY", 112, "\x86\xF1\x8B");
  QTest::keyClicks(Focused(), QStringLiteral("PV SY 112"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_TRUE(Output().endsWith(QString::fromUtf16(u" \u0416\u0451\u041B"))) << Output().right(20).toStdString();
  profile_.WriteInt("ParamView", "TextCharSet", 0);
  doc.UpdateAllViews(nullptr);
  EXPECT_TRUE(Output().endsWith(QString::fromUtf16(u" \u0107\u02DD\u0151"))) << Output().right(20).toStdString();

  // A letter the page lacks is refused by name and page; nothing is sent and the line
  // stays to be mended.
  profile_.WriteInt("ParamView", "TextCharSet", 1);
  controller.ClearCommands();
  const QString refused = QString::fromUtf16(u"PC SY 112 \u00E4");
  TypeLetters(*Focused(), refused);
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{CharSetRefusalMessage(1, QString::fromUtf16(u"\u00E4"), "Nothing was sent.")});
  EXPECT_NE(messages.texts().at(0).find("(U+00E4) cannot be written in code page 866"), std::string::npos);
  EXPECT_TRUE(controller.Commands().empty());
  EXPECT_EQ(Command(), refused);
  EXPECT_EQ(controller.GetCode("SY", 112)->value, "\x86\xF1\x8B");

  // A macro holds the controller's bytes already: they go out unchanged, and its words in
  // the progress window show through the page.
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Focused(), Qt::Key_Backspace);
  WriteFile("BYTES.MAC", "PC SY 112 \x84\x9F\xFD\r\nWAITFOR AU \x86\xF1\x8B\r\n");
  controller.ScheduleStatusFlags(10, 0, 1, true);
  QString shown;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (CProgressWnd* p = OpenProgress(); p && !p->TextLine()->text().isEmpty()) shown = p->TextLine()->text();
  });
  timer.start(1);
  QTest::keyClicks(Focused(), QStringLiteral("PLAY BYTES"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  ASSERT_TRUE(ProcessUntil([&] { return !view->Terminal().MacroRunning(); }));
  EXPECT_EQ(controller.Commands().front(), "PC SY 112 \x84\x9F\xFD");
  EXPECT_EQ(shown, QString::fromUtf16(u"\u0416\u0451\u041B"));
}

// PROMPT shows its text with the letters it was typed in, through the options' code page.
TEST_F(TerminalWindow, PromptShowsItsLettersInTheOptionsCodePage) {
  struct Case {
    int char_set;
    const char16_t* typed;
  } cases[] = {{0, u"\u010D\u0159\u00E1d"}, {1, u"\u0416\u0451\u043B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.char_set);
    profile_.WriteInt("ParamView", "TextCharSet", c.char_set);
    messages.Clear();
    TypeLetters(*Focused(), QStringLiteral("PROMPT ") + QString::fromUtf16(c.typed));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{QString::fromUtf16(c.typed).toStdString()});
    EXPECT_TRUE(Output().contains(QString::fromUtf16(c.typed)));
  }
  EXPECT_TRUE(controller.Commands().empty());
}

TEST_F(TerminalWindow, ExitClosesTheWindow) {
  QTest::keyClicks(Focused(), QStringLiteral("exit"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_TRUE(ProcessUntil([&] { return frame.isNull(); }));
  EXPECT_TRUE(controller.Commands().empty());
}

}  // namespace
