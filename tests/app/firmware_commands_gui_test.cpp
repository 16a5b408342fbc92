// The configuration frame's firmware upgrade and update check commands: when they are
// enabled, the access code typed for them, and the program's normal end after the user
// takes a newer release.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app_fixture.h"
#include "config/device_commands.h"
#include "config/session_ui.h"
#include "config/tolvane_doc.h"
#include "config/update_check.h"
#include "foundation/profile.h"
#include "support/doc_frames.h"
#include "support/ftp_server.h"
#include "support/open_progress.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"

namespace {

// Catches the web addresses the program opens, so that no browser starts.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  std::vector<std::string> urls;
 public slots:
  void Open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

}  // namespace

using FirmwareCommands = AppFixture;

TEST_F(FirmwareCommands, EnabledOnANetworkLinkAndByTheUpdateFlag) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* frame = FrameOf(doc);
  ASSERT_NE(frame, nullptr);
  QAction* upgrade = frame->Action(device_cmd::kUpgradeFirmware);
  QAction* check = frame->Action(device_cmd::kCheckForUpdates);
  ASSERT_NE(upgrade, nullptr);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(upgrade->text(), QStringLiteral("&Upgrade Firmware..."));
  EXPECT_EQ(check->text(), QStringLiteral("&Check for Updates..."));
  frame->UpdateCommands();
  EXPECT_FALSE(upgrade->isEnabled());  // COM1
  EXPECT_FALSE(check->isEnabled());    // the flag is clear after start-up
  doc->m_nCommPort = 0;
  app->m_bUpdateCheck = true;
  frame->UpdateCommands();
  EXPECT_TRUE(upgrade->isEnabled());
  EXPECT_TRUE(check->isEnabled());
}

TEST_F(FirmwareCommands, AccessCodeIsTyped) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog) QApplication::setActiveWindow(dialog);  // as a shown modal dialog is
    QWidget* focus = dialog ? dialog->focusWidget() : nullptr;
    if (!focus) {
      ADD_FAILURE() << "no access code dialog with the focus";
      if (dialog) dialog->close();
      return;
    }
    QTest::keyClicks(focus, QStringLiteral("4321"));
    QTest::keyClick(focus, Qt::Key_Return);
  });
  std::string code;
  EXPECT_TRUE(GetSessionUi().AskAccessCode(*doc, &code));
  EXPECT_EQ(code, "4321");
}

TEST_F(FirmwareCommands, TakingANewerReleaseEndsTheProgramWithItsSavePrompts) {
  FtpServer server(FtpServerOptions{.anonymous = true});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("Tolvane/REV.TXT", {'0', '.', '2', '5'});
  ScopedCurrentDir cd(dir.path());
  UrlCatcher catcher;
  ASSERT_TRUE(Start());
  GetProfile().WriteString(kUpdateServerSection, kUpdateServerKey, "127.0.0.1");
  app->m_bUpdateCheck = true;
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  doc->SetModifiedFlag();
  CDocFrame* frame = FrameOf(doc);
  frame->UpdateCommands();

  // OK to the offer, Cancel to saving: the program goes on. While the wizard asks, its
  // progress window is shown, owned by the frame (the window system keeps it above it).
  messages.Answer(MsgResult::Ok);
  messages.Answer(MsgResult::Cancel);
  std::vector<std::pair<QWidget*, QWindow*>> owners;
  messages.on_show = [&](const ShownMessage&) {
    if (CProgressWnd* p = OpenProgress())
      owners.emplace_back(p->parentWidget(), p->windowHandle() ? p->windowHandle()->transientParent() : nullptr);
  };
  frame->Action(device_cmd::kCheckForUpdates)->trigger();
  ASSERT_TRUE(ProcessUntil([&] { return messages.shown().size() >= 2; }));
  messages.on_show = nullptr;
  ASSERT_FALSE(owners.empty());
  EXPECT_EQ(owners.front().first, frame);
  EXPECT_EQ(owners.front().second, frame->windowHandle());
  QTest::qWait(20);
  EXPECT_EQ(messages.texts(),
            (std::vector<std::string>{"A newer revision of Tolvane (revision 00.25) is now available. Upgrade now?",
                                      "Save changes to Corrant.net Config1?"}));
  EXPECT_EQ(catcher.urls, std::vector<std::string>{"http://127.0.0.1/Tolvane/dist/Tolvane for Corrant.net.msi"});
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);

  // OK, and No to saving: the program ends.
  messages.Clear();
  messages.Answer(MsgResult::Ok);
  messages.Answer(MsgResult::No);
  frame->Action(device_cmd::kCheckForUpdates)->trigger();
  EXPECT_TRUE(frame->Action(device_cmd::kCheckForUpdates)->isEnabled());
  ASSERT_TRUE(ProcessUntil([&] { return exits > 0; }, std::chrono::seconds(5))) << testing::PrintToString(messages.texts());
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

#include "firmware_commands_gui_test.moc"
