// The update check against a real FTP server on loopback standing in for the maker's
// software server.
#include "config/update_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/internet_session.h"
#include "session_test_support.h"
#include "support/ftp_server.h"
#include "support/scoped_profile.h"
#include "support/temp_dir.h"

namespace {

// The message shown when the published revision is not newer than the running one.
const char kLatest[] = "You are currently running the latest revision of Tolvane for Corrant.net.";

class UpdateCheck : public ::testing::Test {
 protected:
  UpdateCheck() : ftp(FtpServerOptions{.anonymous = true}), cd(work.path()) {
    SetProfile(&profile);
    profile.WriteString(kUpdateServerSection, kUpdateServerKey, "127.0.0.1");
    session = InternetSession::Create({}, nullptr);
    SetInternetSession(session.get());
  }
  ~UpdateCheck() override {
    SetInternetSession(nullptr);
    SetProfile(nullptr);
  }
  // Checked in SetUp because a constructor cannot ASSERT. The server's error is printed when it
  // failed to start.
  void SetUp() override { ASSERT_TRUE(ftp.Running()) << ftp.Error(); }
  // Places the text as raw bytes at Tolvane/REV.TXT on the server.
  void Publish(const std::string& text) { ftp.Put("Tolvane/REV.TXT", std::vector<uint8_t>(text.begin(), text.end())); }

  FtpServer ftp;
  TempDir work;
  ScopedCurrentDir cd;
  MemoryProfile profile;
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  TestSessionDoc doc;
  std::unique_ptr<InternetSession> session;
};

}  // namespace

TEST_F(UpdateCheck, SameRevisionIsTheLatest) {
  // "0.2409" counts as the same revision as "0.24". In both cases the local copy keeps the exact
  // published text.
  for (const char* text : {"0.24", "0.2409"}) {
    messages.Clear();
    Publish(text);
    OnCheckForUpdates(doc);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kLatest}) << text;
    EXPECT_EQ(ReadTextFile("REV.TXT"), text);
  }
  EXPECT_TRUE(ui.urls.empty());
  EXPECT_EQ(ui.exitRequests, 0);
  ASSERT_FALSE(ui.progress.empty());
  // The fetch runs under a progress window with this title.
  EXPECT_EQ(ui.progress[0].title, "Firmware Upgrade Wizard");
}

TEST_F(UpdateCheck, NewerRevisionIsOfferedAndOkEndsTheProgramNormally) {
  Publish("0.25");
  messages.Answer(MsgResult::Cancel);
  OnCheckForUpdates(doc);
  ASSERT_EQ(messages.shown().size(), 1u);
  // The revision is shown as two-digit major and minor parts, so 0.25 becomes "00.25".
  EXPECT_EQ(messages.shown()[0].text, "A newer revision of Tolvane (revision 00.25) is now available. Upgrade now?");
  EXPECT_EQ(messages.shown()[0].caption, "Tolvane for Corrant.net Upgrade Wizard");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(ui.urls.empty());
  EXPECT_EQ(ui.exitRequests, 0);

  messages.Clear();
  // Clear dropped the scripted Cancel. This second prompt is expected to be taken as OK, which
  // opens the download URL built from the server name and then asks the program to exit.
  OnCheckForUpdates(doc);  // OK
  EXPECT_EQ(ui.urls, std::vector<std::string>{"http://127.0.0.1/Tolvane/dist/Tolvane for Corrant.net.msi"});
  EXPECT_EQ(ui.exitRequests, 1);
}

// A missing folder is silent. A folder without the file reports an error and leaves no local copy.
TEST_F(UpdateCheck, FailuresOnTheWay) {
  // No folder "Tolvane": nothing is said.
  OnCheckForUpdates(doc);
  EXPECT_TRUE(messages.shown().empty());
  // The folder without the file.
  std::filesystem::create_directories(ftp.PathOf("Tolvane"));
  OnCheckForUpdates(doc);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error retrieving revision information... aborting"});
  EXPECT_FALSE(std::filesystem::exists("REV.TXT"));
}

TEST_F(UpdateCheck, UnreachableServerLeavesNoStaleRevision) {
  // A copy left by an earlier check must not be taken for today's answer.
  FILE* f = std::fopen("REV.TXT", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("9.99", f);
  std::fclose(f);
  profile.WriteString(kUpdateServerSection, kUpdateServerKey, "127.0.0.1");
  // Port 1 makes the connection fail. It is restored afterwards for later tests in the process.
  // The failure uses a caption different from the upgrade prompt's.
  setenv("TOLVANE_FTP_PORT", "1", 1);  // nothing listens there
  OnCheckForUpdates(doc);
  setenv("TOLVANE_FTP_PORT", std::to_string(ftp.port()).c_str(), 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to open FTP connection to server via Internet");
  EXPECT_EQ(messages.shown()[0].caption, "Corrant.net Upgrade Wizard");
  // The stale copy is removed before the fetch, so a failed fetch leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists("REV.TXT"));
}

TEST_F(UpdateCheck, RevisionFileContentsAndWhatTheCheckSays) {
  const std::string kUnreadable =
      "The revision on the server could not be read: REV.TXT does not hold a revision number.";
  const auto offer = [](const char* revision) {
    return "A newer revision of Tolvane (revision " + std::string(revision) + ") is now available. Upgrade now?";
  };
  struct Case {
    std::string text;
    std::string message;
  };
  // From these cases, only a leading number counts, and trailing text is ignored: " 0.3x" reads as
  // 0.30, "1e3" reads as 1 (offered as 01.00), and "0x1p3" reads as 0, which is not newer. NaN,
  // infinity, a negative value, HTML or a leading word are reported as unreadable. Leading line
  // breaks are skipped.
  for (const Case& c : {Case{"0.25 beta", offer("00.25")}, Case{" 0.3x", offer("00.30")},
                        Case{"0.24 final\r\n", kLatest}, Case{"1e3", offer("01.00")}, Case{"0x1p3", kLatest},
                        Case{"abc", kUnreadable}, Case{"nan", kUnreadable}, Case{"inf", kUnreadable},
                        Case{"<html><body>Proxy</body></html>", kUnreadable}, Case{"-1", kUnreadable},
                        Case{"beta 0.25", kUnreadable}, Case{"\xEF\xBB\xBF" "0.25\r\n", offer("00.25")},
                        Case{"\r\n0.24", kLatest}}) {
    messages.Clear();
    messages.Answer(MsgResult::Cancel);
    Publish(c.text);
    OnCheckForUpdates(doc);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.text;
  }
  EXPECT_TRUE(ui.urls.empty());
  EXPECT_EQ(ui.exitRequests, 0);
}

TEST_F(UpdateCheck, NoBrowserForTheDownloadKeepsTheProgramRunning) {
  Publish("0.25");
  // When OpenUrl fails, the program is not asked to exit.
  ui.urlOpens = false;
  OnCheckForUpdates(doc);  // OK
  EXPECT_EQ(ui.urls.size(), 1u);
  EXPECT_EQ(ui.exitRequests, 0);
}

TEST_F(UpdateCheck, RevisionFileReplacesALinkPlantedInItsPlace) {
  // Someone else's file, named by a link where the check writes its copy.
  TempDir other;
  const std::string victim = other.File("victim");
  {
    FILE* f = std::fopen(victim.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("keep", f);
    std::fclose(f);
  }
  // The stale copy is removed first: plant the link as the fetch runs, through the pump.
  ui.onPump = [&](ScriptedProgress&) {
    std::error_code ec;
    if (!std::filesystem::is_symlink("REV.TXT", ec)) std::filesystem::create_symlink(victim, "REV.TXT", ec);
  };
  Publish("0.24");
  OnCheckForUpdates(doc);
  // The file the link named keeps its text, and REV.TXT becomes a regular file holding the fetched
  // revision.
  EXPECT_EQ(ReadTextFile(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink("REV.TXT"));
  EXPECT_EQ(ReadTextFile("REV.TXT"), "0.24");
}

// The server sends the file slowly. With a 1000 ms small-download deadline, the fetch ends with
// the retrieval error and leaves no partial copy.
TEST(UpdateCheckTrickle, ARevisionFileThatTricklesEndsAtTheDeadline) {
  FtpServer ftp(FtpServerOptions{.anonymous = true, .retr = FtpServerOptions::Retr::kTrickle});
  ASSERT_TRUE(ftp.Running()) << ftp.Error();
  ftp.Put("Tolvane/REV.TXT", {'0', '.', '2', '5', ' ', ' ', ' ', ' '});  // 4.5 s at 2 bytes a 1.5 s
  TempDir work;
  ScopedCurrentDir cd(work.path());
  ScopedProfile profile;
  profile.WriteString(kUpdateServerSection, kUpdateServerKey, "127.0.0.1");
  InternetSessionSettings quick;
  quick.small_download_deadline_ms = 1000;
  std::unique_ptr<InternetSession> session = InternetSession::Create(quick, nullptr);
  SetInternetSession(session.get());
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  TestSessionDoc doc;
  OnCheckForUpdates(doc);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error retrieving revision information... aborting"});
  EXPECT_FALSE(std::filesystem::exists("REV.TXT"));
  // Cleared before `session` is destroyed at scope end, so no dangling global remains.
  SetInternetSession(nullptr);
}
