// The firmware upgrade wizard against the simulated controller and a real FTP server on
// loopback standing in for the controller's file server.
#include "config/firmware_upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/device_commands.h"
#include "config/device_revision.h"
#include "platform/internet_session.h"
#include "firmware_test_support.h"
#include "session_test_support.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

namespace {

// Writes the bytes to a path relative to the working directory, which the fixture points at a
// fresh temporary folder. A failed ASSERT here returns only from this helper, so the calling test
// goes on and fails on its own later checks.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Reads through ReadTextFile and copies the characters into bytes, so results compare directly
// with Bytes(...) and the image constants.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::string s = ReadTextFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Each test gets its own FTP server, working folder, profile, scripted UI and controller. Members
// are built in declaration order, not initializer order, so a member may only use members declared
// above it.
class FirmwareUpgrade : public ::testing::Test {
 protected:
  // The options reach only the FTP server; derived fixtures use them to script refused or delayed
  // deletes, late login refusals and refused or discarded stores.
  explicit FirmwareUpgrade(const FtpServerOptions& ftp_options = {}) : ftp(ftp_options), cd(work.path()) {
    SetProfile(&profile);
    session = InternetSession::Create({}, nullptr);
    SetInternetSession(session.get());
    // The scripted access-code prompt answers with the server's password, so the wizard's login
    // succeeds unless a test sets another code.
    ui.accessCode = ftp.password();
    // The server starts with a three-byte stale image, so a test can tell whether the upload
    // replaced it by reading it back.
    ftp.Put("CRANT.BIN", Bytes({'o', 'l', 'd'}));
    // The document has found its controller (program mode, revision 0.23) before the wizard.
    doc.CheckConnection(false);
    // The messages and commands produced by CheckConnection are dropped, so each test sees only
    // what the wizard shows and sends.
    messages.Clear();
    controller.ClearCommands();
  }
  // The destructor body runs before the members are destroyed, so the global session and profile
  // pointers are cleared while the objects still exist.
  ~FirmwareUpgrade() override {
    SetInternetSession(nullptr);
    SetProfile(nullptr);
  }
  // The server check is here because ASSERT cannot be used in a constructor; a server that did not
  // start reports its own error instead of a confusing later failure.
  void SetUp() override { ASSERT_TRUE(ftp.Running()) << ftp.Error(); }

  std::vector<std::string> Texts() const { return messages.texts(); }
  // The session's time-outs are back where they were.
  void ExpectTimeoutsRestored() {
    EXPECT_EQ(session->Settings().receive_timeout_ms, 3000);
    EXPECT_EQ(session->Settings().send_timeout_ms, 500);
  }

  // Declared first so it is built from the options before the working folder and the
  // current-directory guard.
  FtpServer ftp;
  TempDir work;
  // Needs work to exist already, which holds because work is declared just above. While the
  // fixture lives, relative names such as CRANT.BIN and APPINFO.DAT resolve inside that folder.
  ScopedCurrentDir cd;
  ScopedLinkTimeouts timeouts{ShortTimeouts()};
  MemoryProfile profile;
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  SimulatedController controller;
  TestSessionDoc doc;
  // Built from controller and doc, so it has to stay declared after both of them.
  FirmwareController link{controller, doc};
  std::unique_ptr<InternetSession> session;
};

}  // namespace

// An image the wizard does not recognise is refused only after the local descriptor has been
// written from it. It never reaches the controller, and the access code is never asked.
TEST_F(FirmwareUpgrade, UnrecognisedImageIsRefusedAfterItsDescriptorIsWritten) {
  WriteFile("CRANT.BIN", Bytes({'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  OnUpgradeFirmware(doc);
  // The descriptor on disk is the one derived from the nine-byte image, even though the upgrade
  // stops.
  EXPECT_EQ(ReadFile("APPINFO.DAT"), Bytes({0x00, 0x00, 0x00, 0x09, 0xCB, 0xF4, 0x39, 0x26}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirm, "This firmware image is unrecognized by Tolvane. Verify "
                                                         "you have the most recent version of Tolvane."}));
  // No controller traffic and no access-code question: the refusal comes from looking at the image
  // alone.
  EXPECT_TRUE(controller.Commands().empty());
  EXPECT_EQ(ui.accessCodeAsked, 0);
  ExpectTimeoutsRestored();
}

// The happy path: confirmation, access code, test login, UF, erase, both uploads and the restart,
// ending with the success message.
TEST_F(FirmwareUpgrade, WholeWizardStoresBothFiles) {
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirm, kDone}));
  EXPECT_EQ(messages.shown().back().caption, "Firmware Upgraded Successfully");
  // Both files arrive on the server, and the uploaded descriptor matches the one left in the
  // working folder.
  EXPECT_EQ(ftp.Get("APPINFO.DAT"), kAppInfo024);
  EXPECT_EQ(ftp.Get("CRANT.BIN"), kImage024);
  EXPECT_EQ(ReadFile("APPINFO.DAT"), kAppInfo024);
  std::vector<std::string> commands = controller.Commands();
  ASSERT_FALSE(commands.empty());
  // UF is the last command the controller sees; everything after it goes over FTP.
  EXPECT_EQ(commands.back(), "UF");
  // After the restart the document ends at the same state value the revision test sets to mark a
  // controller found again.
  EXPECT_EQ(doc.ConnectionState, 1);
  EXPECT_EQ(ui.accessCodeAsked, 1);
  // One progress dialog spans the whole wizard. Its text list records every step in order, and it
  // is closed at the end.
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "Firmware Upgrade Wizard");
  // From the erase on, each step says that Cancel no longer stops the wizard.
  EXPECT_EQ(ui.progress[0].texts,
            (std::vector<std::string>{"", "Image information processing complete...",
                                      "Preparing Corrant.net for upgrade process...",
                                      "Preparing Corrant.net for upgrade process...",
                                      "Allowing Corrant.net to reboot into RAM executive; please wait...",
                                      std::string("Erasing existing application memory (flash)...\n") + kCannotCancel,
                                      std::string("Initiating application image download...\n") + kCannotCancel,
                                      std::string("downloading image...\n") + kCannotCancel,
                                      "Allowing Corrant.net to restart with new image..."}));
  EXPECT_TRUE(ui.progress[0].closed);
  ExpectTimeoutsRestored();
}

// Three scenarios run in sequence on one fixture. The first one leaves the document at revision
// 0.24, which is what makes the second one's 0.23 image a downgrade.
TEST_F(FirmwareUpgrade, RevisionAndProgramModeChecks) {
  // The image already installed: refused before the access code.
  controller.SetFirmwareChecksum(0xC2041A43);
  doc.ConnectionState = 1;  // found again, with its new revision
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts().back(),
            "Upgrade aborted... the latest firmware image available is already installed in the Corrant.");
  EXPECT_EQ(ui.accessCodeAsked, 0);

  // Checked between the scenarios because the downgrade warning below depends on this revision.
  EXPECT_EQ(doc.m_fDeviceRevision, 0.24f);
  // An older image warns; Cancel ends there.
  messages.Clear();
  WriteFile("CRANT.BIN", kImage023);
  // Answers are used in order: Ok to the first confirmation, then Cancel to the downgrade warning.
  messages.Answer(MsgResult::Ok);
  messages.Answer(MsgResult::Cancel);
  OnUpgradeFirmware(doc);
  // Exactly two messages prove the wizard stops at the warning without showing anything further.
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].text, "WARNING... the existing firmware image is newer than the version you are "
                                      "attempting to download. Continue?");
  EXPECT_EQ(messages.shown()[1].caption, "Tolvane Firmware Upgrade Wizard");
  EXPECT_EQ(ui.accessCodeAsked, 0);

  // Without program-mode access nothing is sent.
  messages.Clear();
  doc.ConnectionState = 1;
  // With program-mode access denied, the stale server image must stay untouched.
  controller.SetProgramModeAccess(false);
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts().back(), "Upgrade aborted... Program Mode access via communications is required.");
  EXPECT_EQ(ftp.Get("CRANT.BIN"), Bytes({'o', 'l', 'd'}));
  ExpectTimeoutsRestored();
}

// Cancelling the first question writes no descriptor and opens no progress dialog. A send time-out
// the test changed beforehand survives, so the wizard restores the values it found rather than
// fixed defaults.
TEST_F(FirmwareUpgrade, CancelInTheFirstQuestionTouchesNothing) {
  WriteFile("CRANT.BIN", kImage024);
  messages.Answer(MsgResult::Cancel);
  session->SetSendTimeout(700);
  OnUpgradeFirmware(doc);
  EXPECT_FALSE(std::filesystem::exists("APPINFO.DAT"));
  EXPECT_TRUE(ui.progress.empty());
  EXPECT_EQ(session->Settings().send_timeout_ms, 700);
  EXPECT_EQ(session->Settings().receive_timeout_ms, 3000);
}

// The first progress pump already reports Cancel. The descriptor has been written by then, but no
// access code is asked and nothing is uploaded.
TEST_F(FirmwareUpgrade, CancelBeforeTheEraseEndsTheWizard) {
  WriteFile("CRANT.BIN", kImage024);
  ui.onPump = [](ScriptedProgress& p) { p.cancelled = true; };
  OnUpgradeFirmware(doc);
  EXPECT_EQ(ReadFile("APPINFO.DAT"), kAppInfo024);
  EXPECT_EQ(Texts(), std::vector<std::string>{kConfirm});
  EXPECT_EQ(ui.accessCodeAsked, 0);
  EXPECT_EQ(ftp.Get("CRANT.BIN"), Bytes({'o', 'l', 'd'}));
  ExpectTimeoutsRestored();
}

// The access code is checked by a test login before UF is sent, so a wrong code leaves the
// controller and the server image unchanged.
TEST_F(FirmwareUpgrade, WrongAccessCodeIsRefusedAtTheTestLogin) {
  WriteFile("CRANT.BIN", kImage024);
  ui.accessCode = "1111";
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts().back(), "Invalid access code... aborting operation");
  EXPECT_EQ(messages.shown().back().caption, "Error connecting to Corrant.net");
  std::vector<std::string> commands = controller.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "UF"), 0);
  EXPECT_EQ(ftp.Get("CRANT.BIN"), Bytes({'o', 'l', 'd'}));
}

// The controller rejects UF. The rejection is shown with Ok and Cancel, and then the wizard ends
// with the RAM-executive error.
TEST_F(FirmwareUpgrade, RejectedUfEndsTheWizard) {
  WriteFile("CRANT.BIN", kImage024);
  controller.AddFaultFor("UF", SimulatedController::Reject(12));
  OnUpgradeFirmware(doc);
  std::vector<std::string> texts = Texts();
  ASSERT_GE(texts.size(), 3u);
  // rfind(prefix, 0) == 0 is a prefix test; the rest of the text carries the controller's reply.
  EXPECT_EQ(texts[texts.size() - 2].rfind("Command Rejected - ", 0), 0u) << texts[texts.size() - 2];
  // Indexing shown() with a count taken from texts works because both lists come from the same
  // messages in the same order.
  EXPECT_EQ(messages.shown()[texts.size() - 2].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(texts.back(), "Error loading RAM executive - aborting.");
  EXPECT_EQ(ftp.Get("CRANT.BIN"), Bytes({'o', 'l', 'd'}));
}

// A stopped controller answers nothing, yet the upload still completes. No command is recorded, so
// the test login and UF are both skipped.
TEST_F(FirmwareUpgrade, SilentControllerIsUpgradedWithoutTheTestLoginOrUf) {
  WriteFile("CRANT.BIN", kImage024);
  controller.Stop();  // the controller runs its RAM executive and does not answer commands
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirm, kDone}));
  EXPECT_EQ(ftp.Get("CRANT.BIN"), kImage024);
  EXPECT_TRUE(controller.Commands().empty());
}

namespace {
// One DELE scenario: how the server answers the erase, the texts expected after the confirmation,
// and whether the descriptor ends up stored.
struct DeleCase {
  FtpServerOptions::Dele dele;
  std::vector<std::string> texts;  // after the confirmation
  bool stored;
};

// GetParam() can be called in the constructor, so each case's DELE behaviour reaches the server
// before it starts. Every case also gets a 2500 ms delete delay.
class FirmwareDelete : public FirmwareUpgrade, public ::testing::WithParamInterface<DeleCase> {
 protected:
  FirmwareDelete() : FirmwareUpgrade(FtpServerOptions{.dele = GetParam().dele, .dele_delay_ms = 2500}) {}
};
}  // namespace

TEST_P(FirmwareDelete, EachAnswerToTheErase) {
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  std::vector<std::string> want = {kConfirm};
  want.insert(want.end(), GetParam().texts.begin(), GetParam().texts.end());
  EXPECT_EQ(Texts(), want);
  // When stored is false, the wizard stopped after the erase and before the descriptor upload.
  EXPECT_EQ(ftp.Exists("APPINFO.DAT"), GetParam().stored);
  if (GetParam().stored) {
    EXPECT_EQ(ftp.Get("CRANT.BIN"), kImage024);
  }
  ExpectTimeoutsRestored();
}

// The four cases are: a slow delete that still succeeds, a refused delete, a dropped connection
// followed by a successful reconnect, and a dropped connection whose reconnect is refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, FirmwareDelete,
    ::testing::Values(
        DeleCase{FtpServerOptions::Dele::kDelayed, {kDone}, true},
        DeleCase{FtpServerOptions::Dele::kRefused,
                 {"Unable to erase existing image... aborting upgrade. \r\nPossible reasons: invalid file, unable to "
                  "unlock nonvolatile memory."},
                 false},
        DeleCase{FtpServerOptions::Dele::kCloseConnection,
                 {"Connection was closed by Corrant.net - erase process may have taken longer than expected.\r\n "
                  "Verify erase has completed then click OK.",
                  kDone},
                 true},
        DeleCase{FtpServerOptions::Dele::kCloseThenRefuse,
                 {"Connection was closed by Corrant.net - erase process may have taken longer than expected.\r\n "
                  "Verify erase has completed then click OK.",
                  "Unable to re-establish connection with Corrant.net... aborting"},
                 false}));

namespace {
// The server refuses every store, so the first upload, the descriptor, fails.
class FirmwareStoreRefused : public FirmwareUpgrade {
 protected:
  FirmwareStoreRefused() : FirmwareUpgrade(FtpServerOptions{.refuse_store = true}) {}
};
}  // namespace

TEST_F(FirmwareStoreRefused, AFailedUploadIsNotASuccess) {
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  std::vector<std::string> texts = Texts();
  // Only two texts appear: the confirmation and the store error, which ends with the server's own
  // reply line.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1],
            "Unable to send APPINFO.DAT to Corrant.net - the upgrade is not complete.\r\n553 Could not create file.");
  for (const ShownMessage& m : messages.shown()) EXPECT_NE(m.caption, "Firmware Upgraded Successfully");
  // The state stays at its found value, so a failed store is not treated like the restart after a
  // success.
  EXPECT_EQ(doc.ConnectionState, 1);
  ExpectTimeoutsRestored();
}

// Another image replaces CRANT.BIN while the access code is being asked. The upload still carries
// the image that was checked, so the wizard must not read the file a second time.
TEST_F(FirmwareUpgrade, TheImageCheckedIsTheImageSent) {
  WriteFile("CRANT.BIN", kImage024);
  // Another image takes its place while the access code is asked.
  ui.onAccessCode = [] { WriteFile("CRANT.BIN", Bytes({'o', 't', 'h', 'e', 'r'})); };
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirm, kDone}));
  EXPECT_EQ(ftp.Get("CRANT.BIN"), kImage024);
  EXPECT_EQ(ftp.Get("APPINFO.DAT"), kAppInfo024);
}

// With no image in the folder, the message names the absolute path that was searched.
TEST_F(FirmwareUpgrade, MissingImageNamesWhereItWasLookedFor) {
  OnUpgradeFirmware(doc);
  const std::string where = std::filesystem::absolute("CRANT.BIN").string();
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirm, "No new application image found at " + where + "... aborting"}));
  EXPECT_EQ(messages.shown().back().caption, "Corrant.net Upgrade Wizard");
}

// A symlink named APPINFO.DAT points at a file elsewhere. Writing the descriptor must replace the
// link itself, leaving the target's contents as they were.
TEST_F(FirmwareUpgrade, DescriptorReplacesALinkPlantedInItsPlace) {
  TempDir other;
  const std::string victim = other.File("victim");
  WriteFile(victim, Bytes({'k', 'e', 'e', 'p'}));
  std::filesystem::create_symlink(victim, "APPINFO.DAT");
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  EXPECT_EQ(ReadFile(victim), Bytes({'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(std::filesystem::is_symlink("APPINFO.DAT"));
  EXPECT_EQ(ReadFile("APPINFO.DAT"), kAppInfo024);
}

namespace {
// A controller that answers a wrong access code late, as servers do after a failed login.
class FirmwareLateRefusal : public FirmwareUpgrade {
 protected:
  // The server waits 2500 ms before refusing a wrong password.
  FirmwareLateRefusal() : FirmwareUpgrade(FtpServerOptions{.auth_failed_delay_ms = 2500}) {}
};
// One that answers 226 to a store and keeps nothing.
class FirmwareStoreDiscarded : public FirmwareUpgrade {
 protected:
  // The server reports the store as complete but keeps none of the data.
  FirmwareStoreDiscarded() : FirmwareUpgrade(FtpServerOptions{.store = FtpServerOptions::Store::kDiscard}) {}
};
}  // namespace

// A late refusal must still be reported as a wrong access code, not as a login time-out.
TEST_F(FirmwareLateRefusal, WrongAccessCodeIsStillAWrongAccessCode) {
  WriteFile("CRANT.BIN", kImage024);
  ui.accessCode = "1111";
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts().back(), "Invalid access code... aborting operation");

  // A controller slower than the login's wait: said so, once.
  InternetSessionSettings quick;
  // A 1000 ms login wait is shorter than the server's 2500 ms delay, so here the wizard gives up
  // first and says the controller did not answer.
  quick.login_timeout_ms = 1000;
  session = InternetSession::Create(quick, nullptr);
  // The new session has to be installed globally, or the wizard would keep using the previous one.
  SetInternetSession(session.get());
  messages.Clear();
  OnUpgradeFirmware(doc);
  EXPECT_EQ(Texts().back(),
            "Unable to establish FTP connection with Corrant.net\r\nThe controller did not answer the login.");
}

TEST_F(FirmwareStoreDiscarded, AnImageTheControllerDidNotKeepIsNoSuccess) {
  WriteFile("CRANT.BIN", kImage024);
  OnUpgradeFirmware(doc);
  std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // A prefix check, because the tail of the server's 550 reply may vary; the message still names
  // the descriptor and the failed store.
  EXPECT_EQ(texts[1].rfind("Unable to send APPINFO.DAT to Corrant.net - the upgrade is not complete.\r\nthe controller "
                           "did not store the whole image (550 ",
                           0),
            0u)
      << texts[1];
  for (const ShownMessage& m : messages.shown()) EXPECT_NE(m.caption, "Firmware Upgraded Successfully");
}
