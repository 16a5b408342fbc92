// A command stopped by the user's Escape while its reply is still on its way leaves that
// reply owed on the line. Whatever the stopped command was (a line typed into the
// terminal, a connection check, an online edit of a value, a query of the firmware
// revision) and whatever comes next (GP, WAITFOR's "EQ" polls, LO, a PC), every command
// after it gets its own reply, the first one included: over TCP/IP and over a serial line
// in both framings. The next commands are typed into the terminal, whose output shows
// each reply beside its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/program_code_commands.h"
#include "config/tolvane_doc.h"
#include "link/com_protocol.h"
#include "link/designer_transfer.h"
#include "support/doc_frames.h"
#include "support/simulated_controller.h"
#include "support/typed_value_dialogs.h"
#include "terminal/emulator_view.h"
#include "views/param_list_view.h"
#include "widgets/doc_frame.h"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

enum class Stopped { TypedLine, Check, OnlineEdit, RevisionQuery };
enum class Next { Gp, WaitFor, Lo, Pc };
enum class Link { Tcp, PtyTerminal, PtyMini };

std::string LinkName(Link link) {
  static const char* const kNames[] = {"Tcp", "PtyTerminal", "PtyMini"};
  return kNames[static_cast<int>(link)];
}

// How late the stopped command's reply comes: long enough that the next command is typed
// before it arrives.
constexpr auto kLate = 400ms;

// The user activates the window and types Escape into its focused widget.
void TypeEscape(QWidget* window) {
  QApplication::setActiveWindow(window);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused && focused->window() == window);
  QTest::keyClick(focused, Qt::Key_Escape);
}

// A line of the terminal's output: the unit address, the command in 40 columns, the reply.
std::string DeviceLine(const std::string& command, const std::string& reply) {
  std::string line = "01" + command;
  line.resize(42, ' ');
  return line + " " + reply;
}

// The program with one document on the simulated controller, and its terminal window.
class LinkedApp : public AppFixture {
 protected:
  void Open(Link link) {
    controller.SetFirmwareChecksum(0xC2041A43);  // the program's revision: no message
    controller.SetCode("SY", 111, "1");
    controller.SetCode("SY", 112, "3");
    if (link == Link::Tcp) {
      setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    } else {
      const std::string ini = "[Comm]\nCOM1_Device=" + controller.StartPty() + "\nCOM1=38400,N,8,1\nCOM1_Protocol=" +
                              (link == Link::PtyMini ? "1" : "0") + "\n";
      std::string error;
      ASSERT_TRUE(WriteFileAtomically(options.settings_file.toStdString(),
                                      std::vector<uint8_t>(ini.begin(), ini.end()), &error))
          << error;
    }
    ASSERT_TRUE(Start());
    doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
    if (link == Link::Tcp) {
      doc->m_nCommPort = 0;
      doc->m_dwAddress = 0x7F000001;
      doc->DeleteProtocol();
      doc->CheckConnection(false);
    }
    ASSERT_EQ(doc->ConnectionState, 4);
    frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->UpdateCommands();
    frame->Action(device_cmd::kTerminalEmulator)->trigger();
    terminal = FirstViewOf<CEmulatorView>(*doc);
    ASSERT_NE(terminal, nullptr);
    controller.ClearCommands();
    messages.Clear();
  }
  void TearDown() override {
    if (doc) doc->DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
  }

  // The user clicks into the terminal's command box and types the line and Enter, which
  // returns once the line has ended.
  void Type(const std::string& line) {
    QApplication::setActiveWindow(terminal->window());
    QTest::mouseClick(terminal->CommandBox(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), terminal->CommandBox());
    QTest::keyClicks(terminal->CommandBox(), QString::fromStdString(line));
    QTest::keyClick(terminal->CommandBox(), Qt::Key_Return);
  }

  // The last `count` lines of the terminal's output.
  std::vector<std::string> LastLines(int count) const {
    const QStringList lines = terminal->OutputBox()->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> last;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - count); i < lines.size(); ++i)
      last.push_back(lines[i].toStdString());
    return last;
  }

  bool Sent(const std::string& command) const {
    const Commands sent = controller.Commands();
    return std::find(sent.begin(), sent.end(), command) != sent.end();
  }

  // Starts the command from the event loop (`run` returns once it has ended), types Escape
  // into `window` once `waiting` says that it waits, and runs events until it has ended.
  void StopWhile(const std::function<bool()>& waiting, QWidget* window, const std::function<void()>& run) {
    bool ended = false, typed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (typed || !waiting()) return;
      typed = true;
      TypeEscape(window);
    });
    user.start(5);
    QTimer::singleShot(0, [&] {
      run();
      ended = true;
    });
    ASSERT_TRUE(ProcessUntil([&] { return ended; }, 20s));
    ASSERT_TRUE(typed);
  }
  // The same, once `awaited` has reached the controller.
  void StopWhileAwaited(const std::string& awaited, QWidget* window, const std::function<void()>& run) {
    StopWhile([&] { return Sent(awaited); }, window, run);
  }

  SimulatedController controller;
  CTolvaneDoc* doc = nullptr;
  CDocFrame* frame = nullptr;
  CEmulatorView* terminal = nullptr;
};

class StoppedReply : public LinkedApp, public ::testing::WithParamInterface<std::tuple<Stopped, Next, Link>> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(std::get<2>(GetParam()))); }
};

TEST_P(StoppedReply, EveryLaterCommandGetsItsOwnReply) {
  const auto [stopped, next, link] = GetParam();
  // The stopped command's reply comes late. A command whose reply is matched against what
  // it sent only takes a stale reply that is a rejection, and a GP's own reply repeats a
  // stopped GP's: before those the late reply is a rejection.
  const bool rejected = next == Next::Pc || (next == Next::Gp && stopped == Stopped::RevisionQuery);
  auto late = [rejected] {
    return rejected ? SimulatedController::Reject(5, kLate) : SimulatedController::LateReply(kLate);
  };

  // The stopped command, and the commands it sent. It ended quietly, as a stop ends it.
  Commands sentByStopped;
  switch (stopped) {
    case Stopped::TypedLine:
      controller.AddFaultFor("PV SY 111", late());
      StopWhileAwaited("PV SY 111", terminal->window(), [&] { Type("pv sy 111"); });
      sentByStopped = {"PV SY 111"};
      EXPECT_EQ(LastLines(1).front(), DeviceLine("PV SY 111", "Command stopped by user"));
      break;
    case Stopped::Check:
      controller.AddFaultFor("PV SY 111", late());
      StopWhileAwaited("PV SY 111", frame, [&] {
        frame->UpdateCommands();
        frame->Action(device_cmd::kRetryCommunications)->trigger();
      });
      sentByStopped = {"PV SY 111"};
      EXPECT_EQ(doc->ConnectionState, 1);  // offline, as a check that got no answer
      break;
    case Stopped::OnlineEdit: {
      auto* list = FirstViewOf<CParamListView>(*doc);
      ASSERT_NE(list, nullptr);
      list->SetEditDialogs(std::make_unique<TypedValueDialogs>("7.5"));
      DBParam* edited = list->RecordOfRow(1);
      ASSERT_NE(edited, nullptr);
      const std::string before = doc->FormatValue(*edited);
      controller.SetCode(GetCommandPrefix(*edited), edited->m_nCode, before);
      const std::string write = WriteValueCommand(GetCommandPrefix(*edited), edited->m_nCode, "7.5");
      controller.AddFaultFor(write, late());
      StopWhileAwaited(write, frame, [&] {
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
      });
      sentByStopped = {write};
      EXPECT_EQ(doc->FormatValue(*edited), before);
      break;
    }
    case Stopped::RevisionQuery:
      controller.AddFaultFor("GP", late());
      if (link == Link::Tcp) {
        // A designer asks the chosen document's controller.
        app->row_chooser = [](const std::vector<std::string>&) { return 0; };
        std::optional<float> revision = 0.0f;
        StopWhileAwaited("GP", frame, [&] {
          const ControllerChoice choice = GetDesignerTransferHost()->ChooseController(nullptr);
          ASSERT_EQ(choice.result, ControllerChoice::Result::kChosen);
          revision = choice.device_revision();
        });
        sentByStopped = {"GP"};
        EXPECT_FALSE(revision.has_value());  // the designer goes no further
      } else {
        // The designers take a network link only: on a line the revision is asked by the
        // check that finds the controller answering again.
        StopWhileAwaited("GP", frame, [&] {
          frame->UpdateCommands();
          frame->Action(device_cmd::kRetryCommunications)->trigger();
        });
        sentByStopped = {"PV SY 111", "GP"};
        EXPECT_EQ(doc->ConnectionState, 1);
      }
      break;
  }
  if (HasFatalFailure()) return;
  EXPECT_EQ(controller.Commands(), sentByStopped);

  // The next command, typed at once, what it sends and the line it shows; then two more.
  const struct {
    const char* typed;
    Commands sent;
    std::string line;
  } nexts[] = {
      {"gp", {"GP"}, DeviceLine("GP", "GP C2041A43")},
      {"waitfor !AL", {"EQ", "EQ"}, "WAITFOR !AL" + std::string(31, ' ') + " "},
      {"lo", {"LO"}, DeviceLine("LO", "LO")},
      {"pc sy 112 4", {"PC SY 112 4"}, DeviceLine("PC SY 112 4", "PC SY 112 4")},
  };
  const auto& nextCommand = nexts[static_cast<int>(next)];
  if (next == Next::WaitFor) {
    // The controller's flag AL is set, and clears at its second poll; a stale reply
    // (its third character a blank) would show it clear at once.
    controller.SetStatusFlags(2, 1, true);
    controller.ScheduleStatusFlags(2, 2, 1, false);
  }
  Type(nextCommand.typed);
  Type("pv sy 112");
  Type("gp");

  Commands expected = sentByStopped;
  expected.insert(expected.end(), nextCommand.sent.begin(), nextCommand.sent.end());
  expected.insert(expected.end(), {"PV SY 112", "GP"});
  EXPECT_EQ(controller.Commands(), expected);
  const std::string value = next == Next::Pc ? "4" : "3";
  EXPECT_EQ(LastLines(3), (std::vector<std::string>{nextCommand.line, DeviceLine("PV SY 112", "PV SY 112 " + value),
                                                    DeviceLine("GP", "GP C2041A43")}));
  EXPECT_TRUE(messages.texts().empty()) << testing::PrintToString(messages.texts());
  EXPECT_FALSE(doc->IsDeviceBusy());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Stopped, Next, Link>>& info) {
  static const char* const kStopped[] = {"TypedLine", "Check", "OnlineEdit", "RevisionQuery"};
  static const char* const kNext[] = {"Gp", "WaitFor", "Lo", "Pc"};
  const auto [stopped, next, link] = info.param;
  return std::string(kStopped[static_cast<int>(stopped)]) + "_Then" + kNext[static_cast<int>(next)] + "_" +
         LinkName(link);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedReply,
    ::testing::Combine(::testing::Values(Stopped::TypedLine, Stopped::Check, Stopped::OnlineEdit,
                                         Stopped::RevisionQuery),
                       ::testing::Values(Next::Gp, Next::WaitFor, Next::Lo, Next::Pc),
                       ::testing::Values(Link::Tcp, Link::PtyTerminal, Link::PtyMini)),
    CaseName);

}  // namespace

namespace {

class OwedReply : public LinkedApp, public ::testing::WithParamInterface<Link> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam())); }
};

// The next command waits for the reply that a stopped one still owes. Escape typed into
// the terminal meanwhile stops that command too, and it is not sent; the command after it
// drops the owed reply and gets its own.
TEST_P(OwedReply, EscapeStopsTheWaitForIt) {
  doc->m_pProtocol->Stream()->SetReadTimeout(30s);  // only an Escape ends a wait
  controller.AddFaultFor("PV SY 111", SimulatedController::LateReply(1500ms));
  StopWhileAwaited("PV SY 111", terminal->window(), [&] { Type("pv sy 111"); });
  if (HasFatalFailure()) return;
  StopWhile([&] { return terminal->InStep(); }, terminal->window(), [&] { Type("gp"); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(controller.Commands(), Commands{"PV SY 111"});
  Type("gp");
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "GP"}));
  EXPECT_EQ(LastLines(3), (std::vector<std::string>{DeviceLine("PV SY 111", "Command stopped by user"),
                                                    DeviceLine("GP", "Command stopped by user"),
                                                    DeviceLine("GP", "GP C2041A43")}));
  EXPECT_TRUE(messages.texts().empty()) << testing::PrintToString(messages.texts());
}

INSTANTIATE_TEST_SUITE_P(Links, OwedReply, ::testing::Values(Link::Tcp, Link::PtyTerminal, Link::PtyMini),
                         [](const ::testing::TestParamInfo<Link>& info) { return LinkName(info.param); });

}  // namespace
