// The log commands in the program's own frame: reached by their menu mnemonics, the event
// log's save dialog answered by typing, the transaction log handed to the program that
// opens it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/app_fixture.h"
#include "widgets/doc_template.h"
#include "widgets/doc_frame.h"
#include "foundation/profile.h"
#include "config/tolvane_doc.h"
#include "config/qt_session_ui.h"
#include "link/link_timeouts.h"
#include "support/short_timeouts.h"
#include "support/simulated_controller.h"

// Receives what the program hands to the desktop's file opener.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  // Every file URL handed to the desktop opener, in the order received.
  QList<QUrl> urls;
 public slots:
  // Reached by name: setUrlHandler below passes "open", so renaming this slot silently breaks the
  // routing.
  void open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// Runs the real application frame against a simulated controller over TCP, so each menu path can
// be exercised by keystrokes.
class LogCommands : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
    frame = QtSessionUi::FrameOf(*doc);
    ASSERT_NE(frame, nullptr);
    controller.SetCode("SY", 111, "1");
    controller.SetMacAddress("00-1B-2C-3D-4E-5F");
    // The controller listens on a port it picks itself. The port reaches the program through the
    // environment, and it must be set before CheckConnection runs.
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    doc->m_nCommPort = 0;
    doc->m_dwAddress = 0x7F000001;
    // The document's protocol is dropped so that the connection check below uses the new comm port
    // and address.
    doc->DeleteProtocol();
    ASSERT_EQ(doc->CheckConnection(false), 4);
    doc->SetPathName(dir.File("site.cr"));
    // File URLs go to opened instead of a real viewer, so tests can see which log would have been
    // opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    frame->activateWindow();
    // The frame must be the active window for Alt+C and the later keystrokes to reach its menu
    // bar.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  // The URL handler is removed before the fixture's objects go away, so nothing routes to a
  // destroyed receiver.
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (doc) doc->DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
  }

  // Opens the device menu with Alt+C and picks a command by its mnemonic.
  void PickFromDeviceMenu(Qt::Key mnemonic) {
    // The popup appears through the event loop, so the code polls for up to five seconds before
    // sending the mnemonic to it.
    QTest::keyClick(frame, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(ProcessUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                             std::chrono::seconds(5)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QTest::keyClick(menu, mnemonic);
  }

  ScopedLinkTimeouts timeouts{ShortTimeouts()};
  SimulatedController controller;
  CTolvaneDoc* doc = nullptr;
  CDocFrame* frame = nullptr;
  OpenedFiles opened;
};

TEST_F(LogCommands, EventLogThroughTheMenuAndTheSaveDialog) {
  controller.Logs().SetEvents({"first event", "second event"});
  const std::string path = dir.File("events.txt");
  QString dialogTitle, offered;
  // The save dialog is modal and blocks the test, so a 10 ms timer running inside the dialog's own
  // event loop types the answer.
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The dialog puts the focus on its file name once it has shown itself.
    if (!name) return;
    // The timer is stopped first, so the path is typed only once even if the dialog stays open a
    // moment longer.
    timer.stop();
    dialogTitle = dialog->windowTitle();
    offered = name->text();
    // Ctrl+A selects the offered name, so the typed path replaces it instead of being appended.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
  });
  timer.start();
  PickFromDeviceMenu(Qt::Key_E);
  // The wait ends once the file has content, because the log is written after the dialog closes.
  ASSERT_TRUE(ProcessUntil([&] { return !ReadTextFile(path).empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(dialogTitle, QStringLiteral("Select file to store event log data"));
  EXPECT_EQ(offered, QStringLiteral("site-EventLog.txt"));
  EXPECT_EQ(ReadTextFile(path), "second event\r\nfirst event\r\n");
  // The event log is never handed to the opener.
  EXPECT_TRUE(opened.urls.isEmpty());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LogCommands, TransactionLogIsOpenedAfterRetrieval) {
  controller.Logs().AddTransaction({"T1", "U1", {"B1"}});
  // Mode 3 with display after retrieval makes the program write the transaction log next to the
  // document and then open it.
  GetProfile().WriteInt("Logging", "TransLogMode", 3);
  GetProfile().WriteInt("Logging", "DisplayAfterRetrieval", 1);
  PickFromDeviceMenu(Qt::Key_T);
  ASSERT_TRUE(ProcessUntil([&] { return !opened.urls.isEmpty(); }, std::chrono::seconds(10)));
  const std::string log = dir.File("site-TransLog.txt");
  EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(log))}));
  EXPECT_EQ(ReadTextFile(log), "T1,U1\r\nB1\r\n");
  // The last transaction read is remembered under the controller's MAC address.
  EXPECT_EQ(GetProfile().GetString("TransLogSequenceNumbers", "00-1B-2C-3D-4E-5F", ""), "1");
  EXPECT_TRUE(messages.shown().empty());
}

// Without an answering controller the three commands are disabled.
TEST_F(LogCommands, DisabledWhileTheControllerDoesNotAnswer) {
  // All three commands start enabled while the controller answers, and each one is disabled after
  // Go Offline.
  for (int id : {162, 163, 164}) EXPECT_TRUE(frame->RouteUpdate(id).enabled) << id;
  EXPECT_TRUE(frame->RouteCommand(145));  // Go Offline
  for (int id : {162, 163, 164}) EXPECT_FALSE(frame->RouteUpdate(id).enabled) << id;
}

}  // namespace

#include "log_retrieval_gui_test.moc"
