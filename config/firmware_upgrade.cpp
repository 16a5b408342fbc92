#include "config/firmware_upgrade.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/device_revision.h"
#include "config/device_session.h"
#include "config/firmware_image.h"
#include "config/session_ui.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"
#include "link/com_protocol.h"
#include "link/ip_address.h"
#include "link/message_pump.h"
#include "link/port_status.h"
#include "platform/ftp_connection.h"
#include "platform/internet_session.h"

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds g_reboot_wait{3000};

constexpr char kImageFile[] = "CRANT.BIN";
constexpr char kAppInfoFile[] = "APPINFO.DAT";
constexpr char kUser[] = "Tolvane";
constexpr long kPrepareReceiveTimeoutMs = 1500;
constexpr long kTransferReceiveTimeoutMs = 65335;

// Puts the session's time-outs back, each to its own value, however the wizard ends.
class SessionTimeouts {
 public:
  explicit SessionTimeouts(InternetSession& s)
      : s_(s), receive_(s.Settings().receive_timeout_ms), send_(s.Settings().send_timeout_ms) {}
  ~SessionTimeouts() {
    s_.SetReceiveTimeout(receive_);
    s_.SetSendTimeout(send_);
  }

 private:
  InternetSession& s_;
  long receive_;
  long send_;
};

// Pumps the progress window; true when the user cancelled.
bool PumpCancelled(ProgressSink& progress, const char* text = nullptr) {
  if (text) progress.SetText(text);
  progress.Pump(false);
  return progress.Cancelled();
}

// The largest firmware image read: far above any controller's flash.
constexpr std::size_t kMaxImageSize = 64u << 20;

// From the erase on, the controller's image is being replaced: Cancel no longer stops the
// wizard, and the progress window says so under each step.
constexpr char kCannotCancel[] = "Cancel has no effect now: the firmware is being replaced.";

void ShowStepThatCannotCancel(ProgressSink& progress, const char* text) {
  progress.SetText(std::string(text) + "\n" + kCannotCancel);
  progress.Pump(false);
}

// Every step on the controller's file server waits on the network, the erase and the puts
// for as long as the controller takes: each runs on a thread of its own while the windows
// stay drawn and answer.
bool OpenAside(FtpConnection& ftp, const FtpSettings& login, FtpError* e) {
  return RunWithMessagePump([&] { return ftp.Open(login, e); });
}

void CloseAside(FtpConnection& ftp) {
  RunWithMessagePump([&] { ftp.Close(); });
}

// Sends bytes already in memory under `name`, and checks that the controller holds them
// all; false with what the controller answered in *error. Runs off the window's thread.
bool SendBytes(FtpConnection& ftp, const char* name, std::span<const uint8_t> bytes, std::string* error) {
  FtpError e;
  std::size_t at = 0;
  bool sent = ftp.Put(name, bytes.size(), [&](uint8_t* buffer, std::size_t size) {
    std::size_t n = std::min(size, bytes.size() - at);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n),
              buffer);
    at += n;
    return static_cast<long>(n);
  }, &e);
  if (sent && ServerStoredWhole(ftp, name, bytes.size(), error)) return true;
  if (!sent) *error = e.response.empty() ? e.message : ReplyLine(e.response);
  return false;
}

// Sends the bytes as above; on failure the user is told what the controller answered.
bool PutBytes(FtpConnection& ftp, const char* name, std::span<const uint8_t> bytes) {
  std::string error;
  if (RunWithMessagePump([&] { return SendBytes(ftp, name, bytes, &error); })) return true;
  ShowMessage(std::string("Unable to send ") + name + " to Corrant.net - the upgrade is not complete.\r\n" + error,
              MsgButtons::Ok, MsgIcon::Error);
  return false;
}

// What to add to a failed login's message when the controller greeted and then left the
// login unanswered, so that it is not taken for a dead line or a wrong access code.
std::string UnansweredLogin(const FtpError& e) {
  return e.at_login ? "\r\nThe controller did not answer the login." : std::string();
}

// Restarts the controller into its RAM executive; false when the wizard ends.
bool LoadRamExecutive(DeviceSession& doc, ProgressSink& progress) {
  ComProtocol* protocol = doc.m_pProtocol.get();
  if (!protocol || !protocol->SendCommand("UF")) return true;  // no link to ask: go on
  std::string reply;
  if (protocol->ReadResponse(reply) == port_status::kRejected) {
    doc.m_pProtocol->ReportError(std::nullopt, MsgButtons::OkCancel);
    ShowMessage("Error loading RAM executive - aborting.");
    return false;
  }
  // A good reply or none (the controller is restarting): give it time to come back.
  progress.SetText("Allowing Corrant.net to reboot into RAM executive; please wait...");
  const Clock::time_point until = Clock::now() + g_reboot_wait;
  do {
    if (PumpCancelled(progress)) return false;
  } while (Clock::now() < until);
  return true;
}

}  // namespace

std::chrono::milliseconds FirmwareRebootWait() { return g_reboot_wait; }

void SetFirmwareRebootWait(std::chrono::milliseconds wait) { g_reboot_wait = wait; }

void OnUpgradeFirmware(DeviceSession& doc) {
  if (Messages().Show("This process will erase ALL nonvolatile memory in the Corrant (configuration, reports, "
                      "equations, etc.)... continue?",
                      "Firmware Upgrade Wizard", MsgButtons::OkCancel, MsgIcon::Warning) != MsgResult::Ok)
    return;
  SessionUi& ui = GetSessionUi();
  // Its window's Cancel and Escape stop it, its connection check included.
  const DeviceSession::ProgressCommand ownStop(doc);
  std::unique_ptr<ProgressSink> progress = ui.CreateProgress(doc, "Firmware Upgrade Wizard", "");
  WaitCursor wait;
  InternetSession* session = GetInternetSession();
  if (!session) {
    ShowMessage("Error initializing network connection", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  SessionTimeouts restore(*session);
  session->SetReceiveTimeout(kPrepareReceiveTimeoutMs);

  // The image is read once: what is checked below is what is sent, whatever happens to
  // the file while the wizard asks its questions.
  std::vector<uint8_t> image_bytes;
  std::string error;
  if (!ReadWholeFile(kImageFile, &image_bytes, &error, kMaxImageSize)) {
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(kImageFile, ec);
    Messages().Show("No new application image found at " + (ec ? std::string(kImageFile) : where.string()) +
                        "... aborting",
                    "Corrant.net Upgrade Wizard", MsgButtons::Ok, MsgIcon::None);
    return;
  }
  const FirmwareImageInfo image = FirmwareImageInfoOf(image_bytes);
  const std::array<uint8_t, 8> appinfo = AppInfoBytes(image);
  if (!WriteFileAtomically(kAppInfoFile, appinfo, &error, LinkPolicy::kReplaceLink)) {
    ShowMessage("Error generating APPINFO.DAT... no write access or disk full?");
    return;
  }
  if (PumpCancelled(*progress, "Image information processing complete...")) return;

  std::optional<float> revision = LookupRevision(image.crc);
  if (!revision) {
    ShowMessage("This firmware image is unrecognized by Tolvane. Verify you have the most recent version of Tolvane.");
    return;
  }
  doc.CheckConnection(false);
  if (doc.ConnectionState == 2) {
    ShowMessage("Upgrade aborted... Program Mode access via communications is required.");
    return;
  }
  if (doc.ConnectionState == 4) {
    if (*revision == doc.m_fDeviceRevision) {
      ShowMessage("Upgrade aborted... the latest firmware image available is already installed in the Corrant.");
      return;
    }
    if (doc.m_fDeviceRevision > *revision &&
        Messages().Show("WARNING... the existing firmware image is newer than the version you are attempting to "
                        "download. Continue?",
                        "Tolvane Firmware Upgrade Wizard", MsgButtons::OkCancel, MsgIcon::Warning) != MsgResult::Ok)
      return;
  }
  std::string code;
  if (!ui.AskAccessCode(doc, &code)) return;
  if (PumpCancelled(*progress, "Preparing Corrant.net for upgrade process...")) return;
  const std::string server = DottedAddress(doc.m_dwAddress);
  // The transfer library is set up here, before a step runs it on a thread of its own.
  PrepareFileTransfers(nullptr);

  // A controller that answers is asked to restart into its RAM executive, after a test
  // of the access code. One that does not may already run it.
  if (doc.ConnectionState > 1) {
    FtpConnection test;
    FtpError e;
    if (!OpenAside(test, FtpLoginSettings(*session, server, kUser, code), &e)) {
      if (e.code == internet_error::kIncorrectPassword)
        Messages().Show("Invalid access code... aborting operation", "Error connecting to Corrant.net",
                        MsgButtons::Ok, MsgIcon::None);
      else
        ShowMessage(std::string("Unable to establish FTP connection with Corrant.net") + UnansweredLogin(e));
      return;
    }
    CloseAside(test);
    if (PumpCancelled(*progress, "Preparing Corrant.net for upgrade process...")) return;
    if (!LoadRamExecutive(doc, *progress)) return;
  }

  session->SetReceiveTimeout(kTransferReceiveTimeoutMs);
  const FtpSettings login = FtpLoginSettings(*session, server, kUser, code);
  FtpConnection ftp;
  FtpError e;
  if (!OpenAside(ftp, login, &e)) {
    ShowMessage("Unable to establish connection with Corrant.net" + UnansweredLogin(e));
    return;
  }
  ShowStepThatCannotCancel(*progress, "Erasing existing application memory (flash)...");
  if (!RunWithMessagePump([&] { return ftp.Remove(kImageFile, &e); })) {
    if (e.code == internet_error::kExtendedError) {
      CloseAside(ftp);
      ShowMessage("Unable to erase existing image... aborting upgrade. \r\nPossible reasons: invalid file, unable "
                  "to unlock nonvolatile memory.");
      return;
    }
    ShowMessage("Connection was closed by Corrant.net - erase process may have taken longer than expected.\r\n "
                "Verify erase has completed then click OK.");
    if (!OpenAside(ftp, login, &e)) {
      ShowMessage("Unable to re-establish connection with Corrant.net... aborting");
      return;
    }
  }
  ShowStepThatCannotCancel(*progress, "Initiating application image download...");
  bool sent = PutBytes(ftp, kAppInfoFile, appinfo);
  if (sent) {
    ShowStepThatCannotCancel(*progress, "downloading image...");
    sent = PutBytes(ftp, kImageFile, image_bytes);
  }
  CloseAside(ftp);
  // The old image is gone either way: the controller restarts and must be found again.
  doc.ConnectionState = 1;
  if (!sent) return;
  progress->SetText("Allowing Corrant.net to restart with new image...");
  Messages().Show("Transfer completed. The Corrant will be factory initialized. ", "Firmware Upgraded Successfully",
                  MsgButtons::Ok, MsgIcon::None);
}
