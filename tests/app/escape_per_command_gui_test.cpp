// Two documents on two controllers, one command of each under way at once: the second
// started from the first's wait, or while the first's "Transfer Complete!" window waits
// to be closed. Each Escape stops one command: the one whose progress window it was
// typed into (a finished window only closes), else the innermost running one; the
// command paused under it goes on when the inner one ends, and completes. A command that
// has ended returns at once and leaves its window open: it holds up no command beneath
// it, and its document stays busy until that window is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/program_code_commands.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "link/com_protocol.h"
#include "link/designer_transfer.h"
#include "support/doc_frames.h"
#include "support/open_progress.h"
#include "support/simulated_controller.h"
#include "terminal/emulator_view.h"
#include "views/param_list_view.h"
#include "views/program_code_edit.h"
#include "widgets/doc_frame.h"
#include "widgets/progress_wnd.h"

namespace {

// The user clicks the frame, then types Escape into its focused widget.
void TypeEscapeInto(QWidget* frame) {
  QApplication::setActiveWindow(frame);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused && focused->window() == frame);
  QTest::keyClick(focused, Qt::Key_Escape);
}

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

bool Complete(const CProgressWnd* w) {
  return w && w->isVisible() && w->TextLine()->text() == QStringLiteral("Transfer Complete!");
}

bool Sent(const SimulatedController& c, const std::string& command) {
  const Commands sent = c.Commands();
  return std::find(sent.begin(), sent.end(), command) != sent.end();
}

Commands After(const SimulatedController& c, const std::string& command) {
  const Commands sent = c.Commands();
  auto it = std::find(sent.begin(), sent.end(), command);
  EXPECT_NE(it, sent.end()) << command << " was never sent";
  return it == sent.end() ? Commands{} : Commands(it + 1, sent.end());
}

// The user clicks a command of a frame.
void Trigger(CDocFrame* frame, int command) {
  frame->UpdateCommands();
  frame->Action(command)->trigger();
}

// The user closes a window whose command has ended.
void CloseIfComplete(const QPointer<CProgressWnd>& w) {
  if (Complete(w)) w->CancelButton()->click();
}

// A command that the user starts while another one waits, from a timer of its own: it
// runs inside that wait until it ends.
struct InnerCommand {
  bool started = false;
  bool ended = false;
  // Starts `run` once `ready` holds.
  void StartWhen(bool ready, std::function<void()> run) {
    if (started || !ready) return;
    started = true;
    QTimer::singleShot(0, [this, run = std::move(run)] {
      run();
      ended = true;
    });
  }
};

// The progress windows of the outer command and of the inner one, as each opens.
struct TwoWindows {
  QPointer<CProgressWnd> outer, inner;
  void Look(const InnerCommand& innerCommand) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* p = qobject_cast<CProgressWnd*>(w);
      if (!p || !p->isVisible() || p == outer || p == inner) continue;
      (innerCommand.started ? inner : outer) = p;
    }
  }
};

// What the user does while a command runs: `tick` every 5 ms of the event loop, from
// before `start` (which returns once its command has returned) until `done` holds. False
// when that took longer than 20 s.
bool Meanwhile(const std::function<void()>& tick, const std::function<void()>& start,
               const std::function<bool()>& done) {
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, tick);
  user.start(5);
  start();
  const bool ended = AppFixture::ProcessUntil(done, 20s);
  user.stop();
  return ended;
}

class EscapePerCommand : public AppFixture {
 protected:
  // The first document ("outer") on the simulated controller over TCP, the second
  // ("inner") on another one behind COM1, a pseudo-terminal.
  void SetUp() override {
    for (SimulatedController* c : {&outerCtl, &innerCtl}) {
      c->SetFirmwareChecksum(0xC2041A43);  // the program's revision: no message
      c->SetCode("SY", 111, "1");
    }
    const std::string ini = "[Comm]\nCOM1_Device=" + innerCtl.StartPty() + "\nCOM1=38400,N,8,1\nCOM1_Protocol=0\n";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(options.settings_file.toStdString(), std::vector<uint8_t>(ini.begin(), ini.end()),
                                    &error))
        << error;
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(outerCtl.StartTcp()).c_str(), 1);
    ASSERT_TRUE(Start());
    inner = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
    ASSERT_EQ(inner->ConnectionState, 4);
    innerFrame = FrameOf(inner);
    ASSERT_NE(innerFrame, nullptr);
    innerFrame->UpdateCommands();
    innerFrame->Action(cmd::kFileNew)->trigger();
    for (Document* d : app->m_pConfigTemplate->Documents())
      if (d != inner) outer = static_cast<CTolvaneDoc*>(d);
    ASSERT_NE(outer, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return NewDocumentsChecked(); }, 5s));
    outer->m_nCommPort = 0;
    outer->m_dwAddress = 0x7F000001;
    outer->DeleteProtocol();
    ASSERT_EQ(outer->CheckConnection(false), 4);
    outerFrame = FrameOf(outer);
    ASSERT_NE(outerFrame, nullptr);
    // Both controllers hold every code; the inner document has a value for each to dump.
    for (DBParam* r = outer->FirstRecord(); r; r = r->m_pNext) {
      outerCtl.SetCode(GetCommandPrefix(*r), r->m_nCode, outer->FormatValue(*r), 1);
      ++records;
      if (r->m_pDef->security_location != 0 && (r->m_nInstance == 0 || r->m_nInstance == 1)) ++levels;
    }
    for (DBParam* r = inner->FirstRecord(); r; r = r->m_pNext) {
      innerCtl.SetCode(GetCommandPrefix(*r), r->m_nCode, inner->FormatValue(*r), 1);
      r->m_bValid = 1;
    }
    outerCtl.ClearCommands();
    innerCtl.ClearCommands();
    messages.Clear();
  }
  void TearDown() override {
    if (outer) outer->DeleteProtocol();
    if (inner) inner->DeleteProtocol();
    outerCtl.Stop();
    innerCtl.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
  }

  // How many frames a whole Read All of either document sends: its check's probe, a value
  // for each record and a level for each that has one.
  size_t WholeReadAll() const { return static_cast<size_t>(1 + records + levels); }

  // The read command of the record at `index` in chain order, never the check's probe.
  std::string ReadCommandOf(int index) {
    DBParam* r = outer->FirstRecord();
    for (int i = 0; i < index && r; ++i) r = r->m_pNext;
    EXPECT_NE(r, nullptr);
    const std::string command = ReadValueCommand(GetCommandPrefix(*r), r->m_nCode);
    EXPECT_NE(command, "PV SY 111");
    return command;
  }

  SimulatedController outerCtl;
  SimulatedController innerCtl;
  CTolvaneDoc* outer = nullptr;
  CTolvaneDoc* inner = nullptr;
  CDocFrame* outerFrame = nullptr;
  CDocFrame* innerFrame = nullptr;
  int records = 0;
  int levels = 0;  // records whose level Read All asks
};

enum class Into { OuterWindow, InnerWindow, OuterFrame, InnerFrame };

TEST_F(EscapePerCommand, StopsTheCommandOfItsWindowElseTheInnermostAndLetsThePausedOneComplete) {
  struct Case {
    const char* name;
    bool outerFinished;  // the inner command starts once the outer shows "Transfer Complete!"
    int innerCommand;
    Into into;
    bool outerStops;
    bool innerStops;
  };
  const Case cases[] = {
      {"finished window, Dump All under it, typed into the finished window", true, device_cmd::kDumpAll,
       Into::OuterWindow, false, false},
      {"finished window, Dump All under it, typed into the dump's frame", true, device_cmd::kDumpAll, Into::InnerFrame,
       false, true},
      {"finished window, Dump All under it, typed into the finished one's frame", true, device_cmd::kDumpAll,
       Into::OuterFrame, false, true},
      {"Read All inside a waiting Read All, typed into the inner window", false, device_cmd::kReadAll,
       Into::InnerWindow, false, true},
      {"Read All inside a waiting Read All, typed into the outer window", false, device_cmd::kReadAll,
       Into::OuterWindow, true, false},
      {"Read All inside a waiting Read All, typed into the outer frame", false, device_cmd::kReadAll,
       Into::OuterFrame, false, true},
  };
  const std::string outerSlow = ReadCommandOf(3);
  const std::string innerRead = ReadCommandOf(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outerCtl.ClearCommands();
    innerCtl.ClearCommands();
    messages.Clear();
    const bool innerDumps = c.innerCommand == device_cmd::kDumpAll;
    DBParam* slowRecord = inner->FirstRecord();
    for (int i = 0; i < 5; ++i) slowRecord = slowRecord->m_pNext;
    const std::string innerSlow =
        innerDumps ? WriteValueCommand(GetCommandPrefix(*slowRecord), slowRecord->m_nCode, inner->FormatValue(*slowRecord))
                   : innerRead;
    innerCtl.AddFaultFor(innerSlow, SimulatedController::LateReply(400ms));
    if (!c.outerFinished) outerCtl.AddFaultFor(outerSlow, SimulatedController::LateReply(300ms));

    TwoWindows wnd;
    InnerCommand innerCommand;
    bool typed = false;
    bool typedWindowHidden = false;
    const auto tick = [&] {
      wnd.Look(innerCommand);
      innerCommand.StartWhen(c.outerFinished ? Complete(wnd.outer) : Sent(outerCtl, outerSlow), [&] {
        innerFrame->UpdateCommands();
        ASSERT_TRUE(innerFrame->Action(c.innerCommand)->isEnabled());
        innerFrame->Action(c.innerCommand)->trigger();
      });
      if (innerCommand.started && !typed && wnd.inner && Sent(innerCtl, innerSlow)) {
        typed = true;
        QWidget* target = c.into == Into::OuterWindow   ? static_cast<QWidget*>(wnd.outer.data())
                          : c.into == Into::InnerWindow ? static_cast<QWidget*>(wnd.inner.data())
                          : c.into == Into::OuterFrame  ? static_cast<QWidget*>(outerFrame)
                                                        : static_cast<QWidget*>(innerFrame);
        QTest::keyClick(target, Qt::Key_Escape);
        typedWindowHidden = c.into == Into::OuterWindow && c.outerFinished && (!wnd.outer || !wnd.outer->isVisible());
      }
      // The user closes a finished window once the test has no more use for it.
      CloseIfComplete(wnd.inner);
      if (innerCommand.ended) CloseIfComplete(wnd.outer);
    };
    // A finished command has returned, its window left open until the user closes it.
    EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                          [&] { return innerCommand.ended && !wnd.outer && !wnd.inner; }));

    ASSERT_TRUE(typed);
    ASSERT_TRUE(innerCommand.ended);
    if (c.into == Into::OuterWindow && c.outerFinished) {
      EXPECT_TRUE(typedWindowHidden) << "the finished window stayed";
    }
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_FALSE(outer->IsBusy());
    EXPECT_FALSE(inner->IsBusy());
    // The outer Read All: its check's probe, then a value for each record and a level for
    // each that has one; stopped, nothing after the reply it waited for.
    if (c.outerStops) {
      EXPECT_TRUE(After(outerCtl, outerSlow).empty()) << "the outer command went on";
    } else {
      EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
    }
    const Commands innerAfter = After(innerCtl, innerSlow);
    if (c.innerStops) {
      EXPECT_TRUE(innerAfter.empty()) << "the inner command went on: " << innerAfter.front();
    } else if (innerDumps) {
      EXPECT_EQ(innerAfter.empty() ? std::string() : innerAfter.back(), "LO");  // ended, and left program mode
    } else {
      EXPECT_EQ(innerCtl.Commands().size(), WholeReadAll());
    }
  }
}

// A line typed into the terminal takes Escape by the same rule while it waits for its
// reply: the outer document's terminal sends "RS" to a controller that stays silent, and
// the inner document's Read All runs inside that wait, or the line is typed while the
// Read All waits. Escape typed into the terminal stops its command alone; typed into the
// Read All's window, the Read All alone; typed into another window, the innermost of the
// two, never the one paused under it.
TEST_F(EscapePerCommand, ATerminalLineTakesEscapeByTheSameRule) {
  enum class Where { TerminalBox, ReadAllWindow, OtherFrame };
  const struct {
    const char* name;
    bool terminalFirst;  // else the Read All runs, and the line is typed inside its wait
    Where into;
    bool terminalStops;
    bool readAllStops;
  } cases[] = {
      {"Read All inside the line's wait, typed into the terminal", true, Where::TerminalBox, true, false},
      {"Read All inside the line's wait, typed into the Read All's window", true, Where::ReadAllWindow, false, true},
      {"Read All inside the line's wait, typed into another frame", true, Where::OtherFrame, false, true},
      {"line inside the Read All's wait, typed into the Read All's window", false, Where::ReadAllWindow, false, true},
      {"line inside the Read All's wait, typed into another frame", false, Where::OtherFrame, true, false},
  };
  outerFrame->UpdateCommands();
  outerFrame->Action(device_cmd::kTerminalEmulator)->trigger();
  auto* terminal = FirstViewOf<CEmulatorView>(*outer);
  ASSERT_NE(terminal, nullptr);
  // Long enough that only an Escape ends the line's wait.
  outer->m_pProtocol->Stream()->SetReadTimeout(30s);
  const std::string innerSlow = ReadCommandOf(5);
  // The user clicks into the terminal's command box.
  auto clickTerminal = [&] {
    QApplication::setActiveWindow(terminal->window());
    QTest::mouseClick(terminal->CommandBox(), Qt::LeftButton);
  };
  auto escapeIntoTerminal = [&] {
    clickTerminal();
    ASSERT_EQ(QApplication::focusWidget(), terminal->CommandBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  };
  auto typeLine = [&] {
    clickTerminal();
    ASSERT_EQ(QApplication::focusWidget(), terminal->CommandBox());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rs"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // returns once the line has ended
  };
  auto readAll = [&] {
    innerFrame->UpdateCommands();
    ASSERT_TRUE(innerFrame->Action(device_cmd::kReadAll)->isEnabled());
    innerFrame->Action(device_cmd::kReadAll)->trigger();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outerCtl.ClearCommands();
    innerCtl.ClearCommands();
    messages.Clear();
    outerCtl.AddFaultFor("RS", SimulatedController::Silent());
    innerCtl.AddFaultFor(innerSlow, SimulatedController::LateReply(400ms));

    QPointer<CProgressWnd> readAllWnd;
    InnerCommand innerCommand;
    bool typed = false, stoppedLate = false;
    bool terminalStopped = false, readAllStopped = false;
    const auto tick = [&] {
      if (!readAllWnd) readAllWnd = OpenProgress();
      const bool lineWaits = terminal->InStep() && Sent(outerCtl, "RS");
      const bool readAllWaits = readAllWnd && Sent(innerCtl, innerSlow);
      innerCommand.StartWhen(c.terminalFirst ? lineWaits : readAllWaits, [&] {
        if (c.terminalFirst) readAll();
        else typeLine();
      });
      if (innerCommand.started && !typed && lineWaits && readAllWaits) {
        typed = true;
        if (c.into == Where::TerminalBox) {
          escapeIntoTerminal();
        } else if (c.into == Where::ReadAllWindow) {
          QTest::keyClick(readAllWnd, Qt::Key_Escape);
        } else {
          QApplication::setActiveWindow(innerFrame);  // the user clicks the frame first
          QWidget* focused = QApplication::focusWidget();
          ASSERT_TRUE(focused && focused->window() == innerFrame);
          QTest::keyClick(focused, Qt::Key_Escape);
        }
        terminalStopped = terminal->Terminal().StopRequested();
        readAllStopped = readAllWnd->Cancelled;
      }
      // The user closes the finished Read All's window, and stops the line that the
      // Escape left waiting once nothing runs inside it.
      CloseIfComplete(readAllWnd);
      if (typed && !stoppedLate && !terminal->Terminal().StopRequested() && terminal->InStep() &&
          (!c.terminalFirst || innerCommand.ended)) {
        stoppedLate = true;
        escapeIntoTerminal();
      }
    };
    const auto start = [&] {
      if (c.terminalFirst) typeLine();
      else readAll();
    };
    EXPECT_TRUE(Meanwhile(tick, start, [&] { return innerCommand.ended && !readAllWnd && !terminal->InStep(); }));

    ASSERT_TRUE(typed);
    ASSERT_TRUE(innerCommand.ended);
    EXPECT_EQ(terminalStopped, c.terminalStops);
    EXPECT_EQ(readAllStopped, c.readAllStops);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_FALSE(outer->IsBusy());
    EXPECT_FALSE(inner->IsBusy());
    // The line was stopped in the end, by the first Escape or by the one after; never
    // timed out.
    EXPECT_EQ(outerCtl.Commands(), Commands{"RS"});
    EXPECT_TRUE(terminal->OutputBox()->toPlainText().endsWith(QStringLiteral("01RS") + QString(38, QLatin1Char(' ')) +
                                                              QStringLiteral(" Command stopped by user")))
        << terminal->OutputBox()->toPlainText().toStdString();
    // The Read All: its check's probe, then a value for each record and a level for each
    // that has one; stopped, nothing after the reply it waited for.
    if (c.readAllStops) {
      const Commands after = After(innerCtl, innerSlow);
      EXPECT_TRUE(after.empty()) << "the Read All went on: " << after.front();
    } else {
      EXPECT_EQ(innerCtl.Commands().size(), WholeReadAll());
    }
  }
}

// A connection check waits for its probe with no progress window of its own; it is a
// running command all the same. The inner document's check (Retry Communications, the
// one that follows OK in Options for this Corrant, the one before the "LO" of a save in
// program mode), or the first check of a document
// that File > New makes, as one handed over by a second start is, runs inside the wait
// of the outer document's Read All and waits for a late probe reply. Escape typed into
// the checking document's frame, or into another while the check is the innermost command, stops the
// check at once and quietly: the document goes offline, nothing more is sent, no box
// shows; the Read All paused under it goes on and completes. Typed into the Read All's
// own window, it stops the Read All alone, and the check goes on to its end. A close of
// the checking document meanwhile advises Escape, which does stop its check; a close of
// the outer one names the check its command waits for. The check before a save's "LO"
// takes the Escape too, but stops for none: the "LO" goes out, so that the controller is
// not left in program mode, the Read All goes on, and the refusal advises no key.
TEST_F(EscapePerCommand, AConnectionCheckTakesEscapeByTheSameRule) {
  enum class Where { CheckingFrame, OtherFrame, ReadAllWindow };
  // What the Escape stops: the check, the Read All, or nothing (a save's logout).
  enum class Stops { Check, ReadAll, Nothing };
  const struct {
    const char* name;
    int command;  // of the inner document's frame; its check, or the new document's, waits
    Where into;
    Stops stops;
  } cases[] = {
      {"Retry Communications, typed into its frame", device_cmd::kRetryCommunications, Where::CheckingFrame,
       Stops::Check},
      {"Retry Communications, typed into the Read All's frame", device_cmd::kRetryCommunications, Where::OtherFrame,
       Stops::Check},
      {"Retry Communications, typed into the Read All's window", device_cmd::kRetryCommunications,
       Where::ReadAllWindow, Stops::ReadAll},
      {"File > Save in program mode, typed into its frame", cmd::kFileSave, Where::CheckingFrame, Stops::Nothing},
      {"Options for this Corrant, typed into its frame", device_cmd::kDeviceOptions, Where::CheckingFrame,
       Stops::Check},
      {"a new document's first check, typed into its frame", cmd::kFileNew, Where::CheckingFrame, Stops::Check},
      {"a new document's first check, typed into the Read All's frame", cmd::kFileNew, Where::OtherFrame,
       Stops::Check},
  };
  // Long enough that only an Escape ends the check's wait.
  inner->m_pProtocol->Stream()->SetReadTimeout(30s);
  const std::string outerSlow = ReadCommandOf(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outerCtl.ClearCommands();
    innerCtl.ClearCommands();
    messages.Clear();
    const int innerReplies = innerCtl.RepliesSent();
    outerCtl.AddFaultFor(outerSlow, SimulatedController::LateReply(300ms));
    innerCtl.AddFaultFor("PV SY 111", SimulatedController::LateReply(1500ms));

    QPointer<CProgressWnd> readAllWnd;
    CTolvaneDoc* checking = c.command == cmd::kFileNew ? nullptr : inner;
    InnerCommand innerCommand;
    bool typed = false, readAllStopped = false;
    std::vector<std::string> innerRefusal, outerRefusal;
    const auto tick = [&] {
      if (!readAllWnd) readAllWnd = OpenProgress();
      // The options dialog: the user keeps the port and address and clicks OK.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !qobject_cast<QDialog*>(w) || w->windowTitle() != "Corrant.net Communications Setup")
          continue;
        for (QPushButton* b : w->findChildren<QPushButton*>())
          if (b->text().remove('&') == QStringLiteral("OK")) b->click();
      }
      innerCommand.StartWhen(readAllWnd && Sent(outerCtl, outerSlow), [&] {
        if (c.command == cmd::kFileSave) {
          ASSERT_EQ(inner->ConnectionState, 4);
          inner->SetPathName(dir.File("B.cr"));  // saved once before: no file dialog
        }
        innerFrame->UpdateCommands();
        ASSERT_TRUE(innerFrame->Action(c.command)->isEnabled());
        innerFrame->Action(c.command)->trigger();
      });
      for (Document* d : app->m_pConfigTemplate->Documents())
        if (!checking && d != inner && d != outer) checking = static_cast<CTolvaneDoc*>(d);
      if (innerCommand.started && !typed && checking && Sent(innerCtl, "PV SY 111")) {
        typed = true;
        // The user tries to close each document first.
        for (auto [frame, refusal] :
             {std::pair{FrameOf(checking), &innerRefusal}, std::pair{outerFrame, &outerRefusal}}) {
          messages.Clear();
          frame->UpdateCommands();
          frame->Action(cmd::kFileClose)->trigger();
          *refusal = messages.texts();
        }
        messages.Clear();
        if (c.into == Where::CheckingFrame) TypeEscapeInto(FrameOf(checking));
        else if (c.into == Where::OtherFrame) TypeEscapeInto(outerFrame);
        else QTest::keyClick(readAllWnd, Qt::Key_Escape);
        readAllStopped = readAllWnd->Cancelled;
      }
      CloseIfComplete(readAllWnd);
    };
    EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                          [&] { return innerCommand.ended && !readAllWnd && checking && !checking->IsBusy(); }));
    // The probe's late reply has come, whatever the check made of it.
    EXPECT_TRUE(ProcessUntil([&] { return innerCtl.RepliesSent() - innerReplies >= int(innerCtl.Commands().size()); },
                             5s));

    ASSERT_TRUE(typed);
    ASSERT_TRUE(innerCommand.ended);
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(readAllStopped, c.stops == Stops::ReadAll);
    EXPECT_TRUE(messages.texts().empty()) << testing::PrintToString(messages.texts());
    EXPECT_EQ(innerRefusal, Commands{c.stops == Stops::Nothing ? LeavingProgramModeCloseText(checking->GetTitle())
                                                               : BusyCloseText(checking->GetTitle())});
    EXPECT_EQ(outerRefusal, Commands{PausedCloseText(outer->GetTitle(), checking->GetTitle())});
    EXPECT_FALSE(outer->IsBusy());
    EXPECT_FALSE(inner->IsBusy());
    EXPECT_FALSE(checking->IsBusy());
    EXPECT_EQ(app->m_pConfigTemplate->Documents().size(), checking == inner ? 2u : 3u);
    const int checkedState = checking->ConnectionState;
    // The new document goes: the next case makes its own.
    if (checking != inner) {
      FrameOf(checking)->close();
      EXPECT_TRUE(ProcessUntil([&] { return app->m_pConfigTemplate->Documents().size() == 2u; }, 5s));
    }
    if (c.stops == Stops::Nothing) {
      // The check went on, and the "LO" after it; so did the Read All.
      const Commands sent = innerCtl.Commands();
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.front(), "PV SY 111");
      EXPECT_EQ(sent.back(), "LO");
      EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
    } else if (c.stops == Stops::Check) {
      // Stopped while it waited for the probe: offline, and nothing sent after it.
      EXPECT_EQ(innerCtl.Commands(), Commands{"PV SY 111"});
      EXPECT_EQ(checkedState, 1);
      // The Read All: its check's probe, then a value for each record and a level for each
      // that has one.
      EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
    } else {
      // The whole check: the probe, the revision and the program-mode test.
      const Commands sent = innerCtl.Commands();
      ASSERT_EQ(sent.size(), 3u) << testing::PrintToString(sent);
      EXPECT_EQ(sent[0], "PV SY 111");
      EXPECT_EQ(sent[1], "GP");
      EXPECT_EQ(sent[2].rfind("PC SY 111 ", 0), 0u) << sent[2];
      EXPECT_EQ(checkedState, 4);
      const Commands after = After(outerCtl, outerSlow);
      EXPECT_TRUE(after.empty()) << "the Read All went on: " << after.front();
    }
  }
}

// The online edit of a value waits for the controller's answer with no progress window
// either: Escape typed into its document's frame while it waits stops it quietly (no box,
// the value not stored), and the outer Read All paused under it completes.
TEST_F(EscapePerCommand, AnOnlineEditTakesEscapeByTheSameRule) {
  struct Dialogs : ParamEditDialogs {
    bool Run(const DBParam&, ParamEditFields& fields) override {
      fields.new_value = "7.5";  // the user types the new value and clicks OK
      return true;
    }
  };
  auto* list = FirstViewOf<CParamListView>(*inner);
  ASSERT_NE(list, nullptr);
  list->SetEditDialogs(std::make_unique<Dialogs>());
  inner->m_pProtocol->Stream()->SetReadTimeout(30s);
  DBParam* edited = list->RecordOfRow(1);
  ASSERT_NE(edited, nullptr);
  const std::string before = inner->FormatValue(*edited);
  const std::string write = WriteValueCommand(GetCommandPrefix(*edited), edited->m_nCode, "7.5");
  const std::string outerSlow = ReadCommandOf(3);
  outerCtl.AddFaultFor(outerSlow, SimulatedController::LateReply(300ms));
  innerCtl.AddFaultFor(write, SimulatedController::LateReply(1500ms));

  QPointer<CProgressWnd> readAllWnd;
  InnerCommand edit;
  bool typed = false;
  std::vector<std::string> refusal;
  const auto tick = [&] {
    if (!readAllWnd) readAllWnd = OpenProgress();
    edit.StartWhen(readAllWnd && Sent(outerCtl, outerSlow), [&] {
      QApplication::setActiveWindow(innerFrame);
      list->setFocus();
      list->setCurrentItem(list->topLevelItem(1));
      QTest::keyClick(list, Qt::Key_Return);  // returns once the edit has ended
    });
    if (edit.started && !typed && Sent(innerCtl, write)) {
      typed = true;
      innerFrame->UpdateCommands();
      innerFrame->Action(cmd::kFileClose)->trigger();
      refusal = messages.texts();
      messages.Clear();
      TypeEscapeInto(innerFrame);
    }
    CloseIfComplete(readAllWnd);
  };
  EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                        [&] { return edit.ended && !readAllWnd; }));

  ASSERT_TRUE(typed);
  EXPECT_EQ(refusal, Commands{BusyCloseText(inner->GetTitle())});
  EXPECT_TRUE(messages.texts().empty()) << testing::PrintToString(messages.texts());
  EXPECT_EQ(innerCtl.Commands(), Commands{write});
  EXPECT_EQ(inner->FormatValue(*edited), before);
  EXPECT_EQ(inner->ConnectionState, 4);
  EXPECT_FALSE(inner->IsBusy());
  EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
}

// A designer's query of the firmware revision (the translation editor asks it before a
// dump) waits for the chosen controller with no progress window either: Escape typed into
// that document's frame stops it quietly (the designer goes no further, no box), and the
// other document's Read All paused under it completes.
TEST_F(EscapePerCommand, ARevisionQueryTakesEscapeByTheSameRule) {
  DesignerTransferHost* host = GetDesignerTransferHost();
  ASSERT_NE(host, nullptr);
  // The user picks the outer document, the one on a network link, from the list.
  app->row_chooser = [this](const std::vector<std::string>&) {
    const std::vector<Document*>& docs = app->m_pConfigTemplate->Documents();
    return static_cast<int>(std::find(docs.begin(), docs.end(), static_cast<Document*>(outer)) - docs.begin());
  };
  outer->m_pProtocol->Stream()->SetReadTimeout(30s);
  const std::string innerSlow = ReadCommandOf(5);
  innerCtl.AddFaultFor(innerSlow, SimulatedController::LateReply(300ms));
  outerCtl.AddFaultFor("GP", SimulatedController::LateReply(1500ms));

  QPointer<CProgressWnd> readAllWnd;
  InnerCommand query;
  bool typed = false;
  ControllerChoice::Result chosen = ControllerChoice::Result::kNone;
  std::optional<float> revision = 0.0f;
  const auto tick = [&] {
    if (!readAllWnd) readAllWnd = OpenProgress();
    query.StartWhen(readAllWnd && Sent(innerCtl, innerSlow), [&] {
      const ControllerChoice choice = host->ChooseController(nullptr);
      chosen = choice.result;
      if (choice.device_revision) revision = choice.device_revision();
    });
    if (query.started && !typed && Sent(outerCtl, "GP")) {
      typed = true;
      TypeEscapeInto(outerFrame);
    }
    CloseIfComplete(readAllWnd);
  };
  EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(innerFrame, device_cmd::kReadAll); },
                        [&] { return query.ended && !readAllWnd; }));

  ASSERT_TRUE(typed);
  EXPECT_EQ(chosen, ControllerChoice::Result::kChosen);
  EXPECT_FALSE(revision.has_value()) << *revision;
  EXPECT_TRUE(messages.texts().empty()) << testing::PrintToString(messages.texts());
  EXPECT_EQ(outerCtl.Commands(), Commands{"GP"});
  EXPECT_FALSE(outer->IsBusy());
  // The Read All: its check's probe, then a value for each record and a level for each
  // that has one.
  EXPECT_EQ(innerCtl.Commands().size(), WholeReadAll());
}

}  // namespace

namespace {

// The window of an ended command that the test leaves open: none, or one that does not
// show "Transfer Complete!", is no such window.
CProgressWnd* Finished(const QPointer<CProgressWnd>& w) { return Complete(w) ? w.data() : nullptr; }

bool Refused(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool AdvisesEscape(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (t.find("Escape") != std::string::npos) return true;
  return false;
}

class FinishedWindow : public EscapePerCommand {
 protected:
  // The user tries File > Close in `frame`; the refusal, when one shows, is recorded.
  void TryFileClose(CDocFrame* frame) {
    frame->UpdateCommands();
    ASSERT_TRUE(frame->Action(cmd::kFileClose)->isEnabled());
    frame->Action(cmd::kFileClose)->trigger();
  }

  // The frames a Dump All of the inner document sends when nothing else runs.
  Commands DumpAlone() {
    innerCtl.ClearCommands();
    EXPECT_TRUE(Meanwhile([] { CloseIfComplete(OpenProgress()); }, [&] { Trigger(innerFrame, device_cmd::kDumpAll); },
                          [&] { return !OpenProgress() && !inner->IsBusy(); }));
    const Commands sent = innerCtl.Commands();
    innerCtl.ClearCommands();
    return sent;
  }
};

// The inner document's Dump All runs inside the wait of the outer one's Read All and ends
// ("LO" sent, "Transfer Complete!" shown). Its window stays open, but its command has
// returned: the Read All goes on at once and completes while that window is still open.
// Meanwhile a close of the outer document names the command it waits for, and a close of
// the inner one says that its window is open; neither advises Escape.
TEST_F(FinishedWindow, AnEndedCommandsOpenWindowHoldsUpNoCommandBeneathIt) {
  const Commands dump = DumpAlone();
  ASSERT_FALSE(dump.empty());
  ASSERT_EQ(dump.back(), "LO");
  const std::string outerSlow = ReadCommandOf(3);
  const std::string innerSlow = dump[dump.size() / 2];
  outerCtl.AddFaultFor(outerSlow, SimulatedController::LateReply(300ms));
  innerCtl.AddFaultFor(innerSlow, SimulatedController::LateReply(300ms));
  messages.Clear();

  TwoWindows wnd;
  InnerCommand dumpAll;
  bool triedPaused = false, triedFinished = false;
  bool innerOpenWhenOuterDone = false, innerBusyWhenOuterDone = false, gaveUp = false;
  std::size_t outerSentAtInnerEnd = 0;
  std::chrono::steady_clock::time_point innerEnd{};
  const auto tick = [&] {
    wnd.Look(dumpAll);
    dumpAll.StartWhen(Sent(outerCtl, outerSlow), [&] { Trigger(innerFrame, device_cmd::kDumpAll); });
    // The outer command is paused under the running dump.
    if (!triedPaused && wnd.inner && Sent(innerCtl, innerSlow) && !Complete(wnd.inner)) {
      triedPaused = true;
      TryFileClose(outerFrame);
    }
    if (Complete(wnd.inner) && innerEnd == std::chrono::steady_clock::time_point{}) {
      innerEnd = std::chrono::steady_clock::now();
      outerSentAtInnerEnd = outerCtl.Commands().size();
    }
    if (Complete(wnd.inner) && !triedFinished) {
      triedFinished = true;
      TryFileClose(innerFrame);
    }
    if (Complete(wnd.outer)) {
      CProgressWnd* w = Finished(wnd.inner);
      if (!innerOpenWhenOuterDone && w) {
        innerOpenWhenOuterDone = w->isVisible();
        innerBusyWhenOuterDone = inner->IsBusy();
      }
      wnd.outer->CancelButton()->click();
      if (CProgressWnd* w = Finished(wnd.inner)) w->CancelButton()->click();
    }
    // A dump whose window holds up the Read All: the outer controller hears nothing more
    // while it stays open. The test gives up on it and closes it.
    if (!gaveUp && Finished(wnd.inner) && std::chrono::steady_clock::now() - innerEnd > 3s &&
        outerCtl.Commands().size() == outerSentAtInnerEnd) {
      gaveUp = true;
      wnd.inner->CancelButton()->click();
    }
  };
  EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                        [&] { return dumpAll.ended && !wnd.outer && !wnd.inner; }));

  ASSERT_TRUE(triedPaused);
  ASSERT_TRUE(triedFinished);
  EXPECT_FALSE(gaveUp) << "the Read All sent nothing while the dump's finished window was open";
  EXPECT_TRUE(innerOpenWhenOuterDone);
  EXPECT_TRUE(innerBusyWhenOuterDone);
  // The Read All: its check's probe, a value for each record and a level for each that
  // has one; the dump exactly as alone, "LO" last.
  EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
  EXPECT_EQ(innerCtl.Commands(), dump);
  const std::vector<std::string> texts = messages.texts();
  EXPECT_TRUE(Refused(texts, PausedCloseText(outer->GetTitle(), inner->GetTitle())))
      << testing::PrintToString(texts);
  EXPECT_TRUE(Refused(texts, FinishedWindowCloseText(inner->GetTitle()))) << testing::PrintToString(texts);
  EXPECT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  EXPECT_FALSE(AdvisesEscape(texts));
  EXPECT_FALSE(outer->IsBusy());
  EXPECT_FALSE(inner->IsBusy());
}

// The reverse: the outer Read All has ended and its window is open when the inner Dump
// All starts. Closed while the dump walks, that window frees its document at once: its
// commands show enabled again, though the dump still runs. A close of the outer document
// while its window is open says so, and advises no key that would stop the dump.
TEST_F(FinishedWindow, ClosingAnEndedCommandsWindowFreesItsDocumentAtOnce) {
  const Commands dump = DumpAlone();
  ASSERT_FALSE(dump.empty());
  const std::string innerSlow = dump[dump.size() / 2];
  innerCtl.AddFaultFor(innerSlow, SimulatedController::LateReply(1000ms));
  messages.Clear();

  TwoWindows wnd;
  InnerCommand dumpAll;
  bool triedClose = false, closedOuter = false, looked = false;
  bool outerBusyAfter = true, outerReadAllEnabled = false, dumpRanMeanwhile = false;
  std::vector<std::string> refusals;
  const auto tick = [&] {
    wnd.Look(dumpAll);
    dumpAll.StartWhen(Complete(wnd.outer), [&] { Trigger(innerFrame, device_cmd::kDumpAll); });
    const bool dumpWaits = wnd.inner && Sent(innerCtl, innerSlow) && !Complete(wnd.inner);
    if (!triedClose && dumpWaits) {
      triedClose = true;
      TryFileClose(outerFrame);
      refusals = messages.texts();
      wnd.outer->CancelButton()->click();  // Close
      closedOuter = true;
      return;
    }
    // A turn of the event loop later, while the dump still waits for its reply.
    if (closedOuter && !looked) {
      looked = true;
      outerBusyAfter = outer->IsBusy();
      outerReadAllEnabled = outerFrame->Action(device_cmd::kReadAll)->isEnabled();
      dumpRanMeanwhile = wnd.inner && !Complete(wnd.inner) && After(innerCtl, innerSlow).empty();
    }
    if (looked) CloseIfComplete(wnd.inner);
    // Old ways of holding the outer window open would stall here; the user closes it.
    if (looked) CloseIfComplete(wnd.outer);
  };
  EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                        [&] { return dumpAll.ended && looked && !wnd.outer && !wnd.inner; }));

  ASSERT_TRUE(closedOuter);
  ASSERT_TRUE(looked);
  EXPECT_TRUE(dumpRanMeanwhile);
  EXPECT_FALSE(outerBusyAfter);
  EXPECT_TRUE(outerReadAllEnabled);
  EXPECT_EQ(refusals, Commands{FinishedWindowCloseText(outer->GetTitle())});
  EXPECT_FALSE(AdvisesEscape(refusals));
  EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
  EXPECT_EQ(innerCtl.Commands(), dump);  // the dump went on to its end and "LO"
  EXPECT_FALSE(outer->IsBusy());
  EXPECT_FALSE(inner->IsBusy());
}

// A Read All that has ended returns with its window open: until it is closed, Exit and
// File > Close are refused with a word on that window, the document stays, and its
// commands are grey; once it is closed they are enabled again.
TEST_F(FinishedWindow, ExitAndCloseWaitForAnEndedCommandsWindow) {
  // A Read All that waited for its window to be closed is closed by the user, late.
  QTimer late;
  late.setSingleShot(true);
  QObject::connect(&late, &QTimer::timeout, [] {
    ADD_FAILURE() << "the Read All waited for its window to be closed";
    if (CProgressWnd* w = OpenProgress()) w->CancelButton()->click();
  });
  late.start(5s);
  outerFrame->UpdateCommands();
  outerFrame->Action(device_cmd::kReadAll)->trigger();
  late.stop();
  CProgressWnd* wnd = OpenProgress();
  ASSERT_TRUE(Complete(wnd));
  EXPECT_TRUE(outer->IsBusy());
  EXPECT_FALSE(outerFrame->Action(device_cmd::kReadAll)->isEnabled());
  TryFileClose(outerFrame);
  outerFrame->UpdateCommands();
  outerFrame->Action(cmd::kAppExit)->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(app->m_pConfigTemplate->Documents().size(), 2u);
  EXPECT_EQ(messages.texts(), Commands(2, FinishedWindowCloseText(outer->GetTitle())));
  ASSERT_TRUE(Complete(OpenProgress()));

  QTest::keyClick(wnd, Qt::Key_Escape);  // typed into the window: it closes
  EXPECT_TRUE(ProcessUntil([&] { return !OpenProgress() && !outer->IsBusy(); }, 5s));
  EXPECT_TRUE(outerFrame->Action(device_cmd::kReadAll)->isEnabled());
  EXPECT_EQ(outerCtl.Commands().size(), WholeReadAll());
}

// The progress window of a walk belongs to its frame: the window system keeps it above
// that frame, also while it does not pump modally.
TEST_F(FinishedWindow, AWalksProgressWindowIsOwnedByItsFrame) {
  bool seen = false;
  QWidget* parent = nullptr;
  QWindow* transientParent = nullptr;
  Qt::WindowType type = Qt::Widget;
  bool readAllEnabled = true;
  const auto tick = [&] {
    CProgressWnd* p = OpenProgress();
    if (!p) return;
    if (!seen) {
      seen = true;
      parent = p->parentWidget();
      transientParent = p->windowHandle() ? p->windowHandle()->transientParent() : nullptr;
      type = p->windowType();
      readAllEnabled = outerFrame->Action(device_cmd::kReadAll)->isEnabled();
    }
    CloseIfComplete(p);
  };
  EXPECT_TRUE(Meanwhile(tick, [&] { Trigger(outerFrame, device_cmd::kReadAll); },
                        [&] { return seen && !OpenProgress(); }));
  ASSERT_TRUE(seen);
  EXPECT_EQ(parent, outerFrame);
  ASSERT_NE(outerFrame->windowHandle(), nullptr);
  EXPECT_EQ(transientParent, outerFrame->windowHandle());
  // The kind of window whose owner X11 is told of (WM_TRANSIENT_FOR): a plain top-level
  // window is shown there as unowned, and falls behind its frame at a click.
  EXPECT_EQ(type, Qt::Dialog);
  // Its toolbar shows the document busy while the walk runs.
  EXPECT_FALSE(readAllEnabled);
}

}  // namespace
