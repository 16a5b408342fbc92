// The firmware upgrade and the update check in the program's windows, against a file
// server that is slow to erase and to take the files: the windows go on answering while
// each step waits, the progress window shows the step, and from the erase on it says that
// Cancel no longer stops the upgrade, which then has no effect.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "config/device_commands.h"
#include "config/qt_session_ui.h"
#include "config/tolvane_doc.h"
#include "config/update_check.h"
#include "firmware_test_support.h"
#include "foundation/profile.h"
#include "link/link_timeouts.h"
#include "platform/internet_session.h"
#include "support/ftp_server.h"
#include "support/open_progress.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"
#include "support/temp_dir.h"
#include "widgets/progress_wnd.h"

namespace {

using namespace std::chrono_literals;

// What a timer on the window's thread saw while a command ran: how often it was answered
// while each text showed in the progress window, and whether the window was drawn then.
class Pinger : public QObject {
 public:
  Pinger() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  // Runs on each tick with the progress window shown.
  std::function<void(CProgressWnd&)> on_tick;
  std::map<QString, int> ticks;   // by the text shown
  std::map<QString, int> paints;  // drawings of the progress window, by the text shown

 protected:
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() == QEvent::Paint && target == watched_ && watched_) ++paints[watched_->TextLine()->text()];
    return false;
  }

 private:
  void Tick() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<CProgressWnd*>(modal))
      TypeAccessCode(modal);
    CProgressWnd* p = OpenProgress();
    if (!p) return;
    if (p != watched_) {
      watched_ = p;
      p->installEventFilter(this);
    }
    ++ticks[p->TextLine()->text()];
    if (on_tick) on_tick(*p);
  }
  // The access code dialog, as the user types into it.
  static void TypeAccessCode(QWidget* dialog) {
    QApplication::setActiveWindow(dialog);
    QWidget* focus = dialog->focusWidget();
    if (!focus) return;
    QTest::keyClicks(focus, QStringLiteral("4321"));
    QTest::keyClick(focus, Qt::Key_Return);
  }

  QTimer timer_;
  QPointer<CProgressWnd> watched_;
};

QString WithCannotCancel(const char* step) { return QString::fromLatin1(step) + '\n' + kCannotCancel; }

// Enough answers to tell a window that waits in its event loop from one that is frozen
// for the step (which answers once at most, as the step ends).
constexpr int kAnswered = 5;

class SlowFileServer : public ::testing::Test {
 protected:
  explicit SlowFileServer(const FtpServerOptions& options) : ftp(options), cd(work.path()) {
    SetProfile(&profile);
    InstallQtSessionUi();
    session = InternetSession::Create({}, nullptr);
    SetInternetSession(session.get());
  }
  ~SlowFileServer() override {
    SetInternetSession(nullptr);
    SetSessionUi(nullptr);
    SetProfile(nullptr);
  }
  void SetUp() override { ASSERT_TRUE(ftp.Running()) << ftp.Error(); }

  MemoryProfile profile;
  FtpServer ftp;
  TempDir work;
  ScopedCurrentDir cd;
  ScriptedMessages messages;
  std::unique_ptr<InternetSession> session;
};

// A controller whose flash takes 1.5 s to erase and whose file server takes 10 bytes a
// second: the descriptor takes about a second, the image two.
class FirmwareWindows : public SlowFileServer {
 protected:
  FirmwareWindows()
      : SlowFileServer(FtpServerOptions{.throttle_bytes_per_second = 10,
                                        .dele = FtpServerOptions::Dele::kDelayed,
                                        .dele_delay_ms = 1500}) {
    SetSessionCommand(device_cmd::kUpgradeFirmware, {[](DeviceSession& d) { OnUpgradeFirmware(d); }, nullptr});
    ftp.Put("CRANT.BIN", Bytes({'o', 'l', 'd'}));
  }
  ~FirmwareWindows() override { SetSessionCommand(device_cmd::kUpgradeFirmware, {}); }

  ScopedLinkTimeouts timeouts{LinkTimeouts{300ms, 250ms, 250ms}};
  SimulatedController controller;
  CTolvaneDoc doc;
  FirmwareController link{controller, doc};
};

}  // namespace

TEST_F(FirmwareWindows, TheWindowsAnswerWhileTheFilesGoAndCancelWaitsForTheEnd) {
  {
    std::ofstream image("CRANT.BIN", std::ios::binary);
    image.write(reinterpret_cast<const char*>(kImage024.data()), static_cast<std::streamsize>(kImage024.size()));
  }
  ASSERT_EQ(doc.CheckConnection(false), 4);
  messages.Clear();

  const QString erasing = WithCannotCancel("Erasing existing application memory (flash)...");
  const QString appinfo = WithCannotCancel("Initiating application image download...");
  const QString image = WithCannotCancel("downloading image...");
  bool clicked = false, escaped = false, taken = false;
  Pinger pinger;
  pinger.on_tick = [&](CProgressWnd& p) {
    // Cancel clicked during the erase, Escape typed during the image: neither stops it.
    if (!clicked && p.TextLine()->text() == erasing) {
      clicked = true;
      QTest::mouseClick(p.CancelButton(), Qt::LeftButton);
      taken = p.Cancelled;
    }
    if (!escaped && p.TextLine()->text() == image) {
      escaped = true;
      QTest::keyClick(&p, Qt::Key_Escape);
    }
  };
  EXPECT_TRUE(doc.OnCommand(device_cmd::kUpgradeFirmware));

  EXPECT_TRUE(clicked);
  EXPECT_TRUE(taken) << "the window heard the click";
  EXPECT_TRUE(escaped);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{kConfirm, kDone}));
  EXPECT_EQ(ftp.Get("APPINFO.DAT"), kAppInfo024);
  EXPECT_EQ(ftp.Get("CRANT.BIN"), kImage024);
  for (const QString& step : {erasing, appinfo, image}) {
    EXPECT_GE(pinger.ticks[step], kAnswered) << step.toStdString();
    EXPECT_GE(pinger.paints[step], 1) << step.toStdString();
  }
  EXPECT_EQ(OpenProgress(), nullptr);
}

namespace {

// A software server that sends the revision file at 2 bytes a second.
class UpdateCheckWindows : public SlowFileServer {
 protected:
  UpdateCheckWindows() : SlowFileServer(FtpServerOptions{.anonymous = true, .throttle_bytes_per_second = 2}) {
    GetProfile().WriteString(kUpdateServerSection, kUpdateServerKey, "127.0.0.1");
    ftp.Put("Tolvane/REV.TXT", {'0', '.', '2', '5'});
  }
  CTolvaneDoc doc;
};

}  // namespace

TEST_F(UpdateCheckWindows, TheWindowsAnswerWhileTheRevisionComes) {
  messages.Answer(MsgResult::Cancel);  // not now
  Pinger pinger;
  OnCheckForUpdates(doc);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"A newer revision of Tolvane (revision 00.25) is now available. Upgrade now?"});
  EXPECT_GE(pinger.ticks[QStringLiteral("Getting latest release information...")], kAnswered);
}
