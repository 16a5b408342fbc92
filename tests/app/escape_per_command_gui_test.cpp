// Two documents on two controllers, one command of each under way at once: the second
// started from the first's wait, or while the first's "Transfer Complete!" window waits
// to be closed. Each Escape stops one command: the one whose progress window it was
// typed into (a finished window only closes), else the innermost running one; the
// command paused under it goes on when the inner one ends, and completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
#include "support/doc_frames.h"
#include "support/simulated_controller.h"
#include "widgets/doc_frame.h"
#include "widgets/progress_wnd.h"

namespace {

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

    QPointer<CProgressWnd> outerWnd, innerWnd;
    bool innerStarted = false, innerEnded = false, typed = false;
    bool typedWindowHidden = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* p = qobject_cast<CProgressWnd*>(w);
        if (!p || !p->isVisible() || p == outerWnd || p == innerWnd) continue;
        (innerStarted ? innerWnd : outerWnd) = p;
      }
      if (!innerStarted && (c.outerFinished ? Complete(outerWnd) : Sent(outerCtl, outerSlow))) {
        innerStarted = true;
        // Its own timer: the inner command runs inside it until it ends.
        QTimer::singleShot(0, [&] {
          innerFrame->UpdateCommands();
          ASSERT_TRUE(innerFrame->Action(c.innerCommand)->isEnabled());
          innerFrame->Action(c.innerCommand)->trigger();
          innerEnded = true;
        });
      }
      if (innerStarted && !typed && innerWnd && Sent(innerCtl, innerSlow)) {
        typed = true;
        QWidget* target = c.into == Into::OuterWindow   ? static_cast<QWidget*>(outerWnd.data())
                          : c.into == Into::InnerWindow ? static_cast<QWidget*>(innerWnd.data())
                          : c.into == Into::OuterFrame  ? static_cast<QWidget*>(outerFrame)
                                                        : static_cast<QWidget*>(innerFrame);
        QTest::keyClick(target, Qt::Key_Escape);
        typedWindowHidden = c.into == Into::OuterWindow && c.outerFinished && !outerWnd->isVisible();
      }
      // The user closes a finished window once the test has no more use for it.
      if (Complete(innerWnd)) innerWnd->CancelButton()->click();
      if (innerEnded && Complete(outerWnd)) outerWnd->CancelButton()->click();
    });
    user.start(5);
    outerFrame->UpdateCommands();
    outerFrame->Action(device_cmd::kReadAll)->trigger();
    user.stop();

    ASSERT_TRUE(typed);
    ASSERT_TRUE(innerEnded);
    if (c.into == Into::OuterWindow && c.outerFinished) EXPECT_TRUE(typedWindowHidden) << "the finished window stayed";
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_FALSE(outer->IsBusy());
    EXPECT_FALSE(inner->IsBusy());
    // The outer Read All: its check's probe, then a value for each record and a level for
    // each that has one; stopped, nothing after the reply it waited for.
    if (c.outerStops) {
      EXPECT_TRUE(After(outerCtl, outerSlow).empty()) << "the outer command went on";
    } else {
      EXPECT_EQ(outerCtl.Commands().size(), static_cast<size_t>(1 + records + levels));
    }
    const Commands innerAfter = After(innerCtl, innerSlow);
    if (c.innerStops) {
      EXPECT_TRUE(innerAfter.empty()) << "the inner command went on: " << innerAfter.front();
    } else if (innerDumps) {
      EXPECT_EQ(innerAfter.empty() ? std::string() : innerAfter.back(), "LO");  // ended, and left program mode
    } else {
      EXPECT_EQ(innerCtl.Commands().size(), static_cast<size_t>(1 + records + levels));
    }
  }
}

}  // namespace
