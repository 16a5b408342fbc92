#include "config/update_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "config/device_revision.h"
#include "config/device_session.h"
#include "config/firmware_image.h"
#include "config/session_ui.h"
#include "dictionary/c_locale.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "link/message_pump.h"
#include "platform/ftp_connection.h"
#include "platform/internet_session.h"

namespace {

// One name for the local copy: on a case-sensitive file system the stale copy of an
// earlier check is the file that is removed.
constexpr char kRevisionFile[] = "REV.TXT";
constexpr char kUpdateFolder[] = "Tolvane";
constexpr char kAnonymousPassword[] = "tolvane@corrant.net";
constexpr char kUpgradeCaption[] = "Corrant.net Upgrade Wizard";

// Fetches the revision file into the working folder; a failure leaves no file behind.
void FetchRevisionFile(ProgressSink& progress) {
  InternetSession* session = GetInternetSession();
  if (!session) {
    Messages().Show("Unable to open FTP connection to server via Internet", kUpgradeCaption, MsgButtons::Ok,
                    MsgIcon::None);
    return;
  }
  // The steps on the server wait on the network: each runs on a thread of its own while
  // the windows stay drawn and answer.
  PrepareFileTransfers(nullptr);
  FtpConnection ftp;
  FtpError e;
  FtpSettings login = FtpLoginSettings(*session, UpdateServerHost(), "anonymous", kAnonymousPassword);
  login.transfer_deadline_ms = session->Settings().small_download_deadline_ms;
  if (!RunWithMessagePump([&] { return ftp.Open(login, &e); })) {
    Messages().Show("Unable to open FTP connection to server via Internet", kUpgradeCaption, MsgButtons::Ok,
                    MsgIcon::None);
    return;
  }
  progress.SetText("Getting latest release information...");
  progress.Pump(false);
  enum class Fetched { kNoFolder, kFailed, kGot };
  std::vector<uint8_t> bytes;
  const Fetched fetched = RunWithMessagePump([&] {
    Fetched result = Fetched::kNoFolder;
    if (ftp.SetCurrentDirectory(kUpdateFolder, &e)) {
      const bool got = ftp.Get(kRevisionFile, [&bytes](const uint8_t* data, std::size_t n) {
        // The file is a few bytes of text: anything large is not it.
        if (bytes.size() + n > 65536) return false;
        bytes.insert(bytes.end(), data, data + n);
        return true;
      }, &e);
      result = got ? Fetched::kGot : Fetched::kFailed;
    }
    ftp.Close();
    return result;
  });
  if (fetched == Fetched::kNoFolder) return;
  std::string error;
  if (fetched == Fetched::kGot && WriteFileAtomically(kRevisionFile, bytes, &error, LinkPolicy::kReplaceLink)) {
    progress.SetText("Image information retrieved, processing image data...");
    progress.Pump(false);
  } else {
    ShowMessage("Error retrieving revision information... aborting");
  }
}

// The first bytes of the local revision file; empty when it is missing or empty.
std::vector<uint8_t> ReadRevisionHead() {
  std::vector<uint8_t> head(7);
  const int fd = ::open(kRevisionFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    if (fd >= 0) ::close(fd);
    return {};
  }
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return head;
}

}  // namespace

std::string UpdateServerHost() {
  return GetProfile().GetString(kUpdateServerSection, kUpdateServerKey, kDefaultUpdateServer);
}

std::string InstallerUrl(const std::string& host) {
  return "http://" + host + "/Tolvane/dist/Tolvane for Corrant.net.msi";
}

void OnCheckForUpdates(DeviceSession& doc) {
  SessionUi& ui = GetSessionUi();
  std::unique_ptr<ProgressSink> progress = ui.CreateProgress(doc, "Firmware Upgrade Wizard", "");
  std::error_code ec;
  std::filesystem::remove(kRevisionFile, ec);
  FetchRevisionFile(*progress);

  const std::vector<uint8_t> head = ReadRevisionHead();
  if (head.empty()) return;
  std::optional<float> revision = ParseRevisionText(head);
  if (!revision) {
    // Whatever the server sent (a page of a proxy, a damaged file), it is no revision.
    ShowMessage("The revision on the server could not be read: REV.TXT does not hold a revision number.",
                MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  if (*revision - PROGRAM_REVISION > 0.001f) {
    std::string question = FormatC("A newer revision of Tolvane (revision %05.2f) is now available. Upgrade now?",
                                   static_cast<double>(*revision));
    if (Messages().Show(question, "Tolvane for Corrant.net Upgrade Wizard", MsgButtons::OkCancel, MsgIcon::None) ==
        MsgResult::Ok) {
      // The program ends the way Exit ends it, so that no document's changes are lost;
      // without a browser for the download it stays (the shell has said why).
      if (ui.OpenUrl(doc, InstallerUrl(UpdateServerHost()))) ui.RequestProgramExit();
    }
  } else {
    ShowMessage("You are currently running the latest revision of Tolvane for Corrant.net.");
  }
}
