// The session's windows: a transfer under a real progress window, closed by its Close
// button once the transfer is complete and has returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "foundation/profile.h"
#include "widgets/progress_ctrl.h"
#include "widgets/progress_wnd.h"
#include "config/tolvane_doc.h"
#include "config/qt_session_ui.h"
#include "link/link_timeouts.h"
#include "support/open_progress.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"

namespace {

using namespace std::chrono_literals;

class SessionWindows : public ::testing::Test {
 protected:
  // The constructor installs the profile and the Qt session UI before the controller starts, so
  // progress windows are real widgets. The controller's TCP port goes into the environment, where
  // the document's link looks it up. Port 0 with an address selects that TCP path.
  SessionWindows() {
    SetProfile(&profile);
    InstallQtSessionUi();
    // Without this answer for code 111 under "SY", CheckConnection cannot reach state 4, which
    // every test below asserts first.
    controller.SetCode("SY", 111, "1");
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    doc.m_nCommPort = 0;
    doc.m_dwAddress = 0x7F000001;
  }
  // Teardown runs in reverse order. The protocol is deleted while the controller still runs, and
  // the global UI and profile pointers are cleared before the members they point at are destroyed.
  ~SessionWindows() override {
    doc.DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
    SetSessionUi(nullptr);
    SetProfile(nullptr);
  }
  MemoryProfile profile;
  ScopedLinkTimeouts timeouts{LinkTimeouts{300ms, 250ms, 250ms}};
  SimulatedController controller;
  ScriptedMessages messages;
  CTolvaneDoc doc;
};

// A complete transfer returns with its window open: the document stays busy until the
// user closes it.
TEST_F(SessionWindows, CompleteTransferLeavesItsWindowOpenUntilClosed) {
  // Gives the controller each record's current formatted value, so a read finds an answer for
  // every code.
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    controller.SetCode(GetCommandPrefix(*r), r->m_nCode, doc.FormatValue(*r));
  ASSERT_EQ(doc.CheckConnection(false), 4);
  doc.SetTitle("site.cr");
  doc.m_nSelectedFolder = 16;

  QString title, text, button;
  bool wasDefault = false;
  int maximum = 0, position = 0;
  QTimer timer;
  timer.setInterval(5);
  // Polls every 5 ms. Nothing is touched until the text line reads "Transfer Complete!". At that
  // point the window's title, button, default flag, range and position are captured, and the
  // button is clicked as the user's Close.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CProgressWnd* p = OpenProgress();
    if (!p || p->TextLine()->text() != QStringLiteral("Transfer Complete!")) return;
    title = p->Title();
    button = p->CancelButton()->text();
    wasDefault = p->CancelButton()->isDefault();
    maximum = p->Bar()->maximum();
    position = p->Position();
    p->CancelButton()->click();
  });
  // OnCommand returns with the window still open. The document stays busy until the window is
  // closed inside the event loop below.
  EXPECT_TRUE(doc.OnCommand(150));
  ASSERT_NE(OpenProgress(), nullptr);
  EXPECT_TRUE(doc.IsDeviceBusy());
  EXPECT_TRUE(doc.IsBusy());
  timer.start();
  // Events are pumped until the window is gone and the document is idle. The 5 s cap turns a
  // window that never closes into failed expectations instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while ((OpenProgress() || doc.IsBusy()) && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  timer.stop();
  EXPECT_FALSE(doc.IsBusy());
  EXPECT_EQ(title, QStringLiteral("Reading Corrant.net..."));
  EXPECT_EQ(button, QStringLiteral("&Close"));
  EXPECT_TRUE(wasDefault);
  // A finished transfer leaves the bar at its end: a range of 10, with the position at 10.
  EXPECT_EQ(maximum, 10);
  EXPECT_EQ(position, 10);
  EXPECT_EQ(OpenProgress(), nullptr);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(SessionWindows, CancelStopsTheTransfer) {
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    controller.SetCode(GetCommandPrefix(*r), r->m_nCode, doc.FormatValue(*r));
  // Marking every record valid makes command 153 walk all of them. The slowed "PC" handler then
  // leaves room for Cancel in the middle of that walk.
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) r->m_bValid = 1;
  // Writes take a while, so that Cancel comes in the middle of the walk.
  controller.SetHandler("PC", [](const std::string& command) -> std::optional<std::string> {
    std::this_thread::sleep_for(1ms);
    return command;
  });
  ASSERT_EQ(doc.CheckConnection(false), 4);
  // Cleared so that only the commands of 153 are counted.
  controller.ClearCommands();
  QTimer timer;
  timer.setInterval(1);
  bool clicked = false;
  // Clicks as soon as any window exists. `clicked` is true only when the click came before the
  // completion text, so it was a real Cancel and not a Close.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CProgressWnd* p = OpenProgress();
    if (!p) return;
    clicked = p->TextLine()->text() != QStringLiteral("Transfer Complete!");
    p->CancelButton()->click();
  });
  timer.start();
  // The timer can only fire while OnCommand is running, so the ASSERT on `clicked` also proves
  // that the command pumps events.
  EXPECT_TRUE(doc.OnCommand(153));
  timer.stop();
  ASSERT_TRUE(clicked);
  const auto sent = controller.Commands();
  // Fewer than 406 commands shows the walk stopped early, and no "LO" was sent after the cancel.
  EXPECT_LT(sent.size(), 406u);
  EXPECT_TRUE(std::find(sent.begin(), sent.end(), "LO") == sent.end());
  EXPECT_EQ(OpenProgress(), nullptr);
}

}  // namespace

// The device commands in the program's own frame follow the document's connection state.
#include "app/app_fixture.h"
#include "widgets/doc_template.h"
#include "app/main_frame.h"

namespace {

using SessionFrame = AppFixture;

TEST_F(SessionFrame, DeviceCommandsFollowTheConnectionState) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* frame = QtSessionUi::FrameOf(*doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(doc->ConnectionState, 0);  // the fixture's COM1 names no protocol
  for (int id : {150, 151, 152, 153, 145, 167}) EXPECT_FALSE(frame->RouteUpdate(id).enabled) << id;
  // These three ids stay enabled even with no connection.
  for (int id : {143, 144, 168}) EXPECT_TRUE(frame->RouteUpdate(id).enabled) << id;

  // Setting the state directly, with no probe, tests only the routing.
  doc->ConnectionState = 4;
  for (int id : {150, 151, 152, 153, 145, 167}) EXPECT_TRUE(frame->RouteUpdate(id).enabled) << id;
  EXPECT_TRUE(frame->RouteCommand(145));  // Go Offline
  EXPECT_EQ(doc->ConnectionState, 1);
  // The actions themselves are checked, not just RouteUpdate. Going offline must have refreshed
  // the frame's enabled states.
  EXPECT_FALSE(frame->Action(151)->isEnabled());  // the frame's commands were refreshed
  EXPECT_FALSE(frame->Action(153)->isEnabled());
}


// The offscreen desktop opens nothing: Browse Corrant says so instead of doing nothing.
TEST_F(SessionWindows, ABrowserThatCannotStartIsReported) {
  ASSERT_EQ(doc.CheckConnection(false), 4);
  // Under the offscreen desktop no browser starts, so 167 reports a message built from the
  // document's address.
  EXPECT_TRUE(doc.OnCommand(167));
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Unable to open http://127.0.0.1: no web browser or viewer could be started."});
}

}  // namespace
