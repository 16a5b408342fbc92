// Log retrieval against a controller whose every reply comes from the input: the latest
// numbers, the MAC text, entries, user data and batches, rejections and silence. Whatever
// it says, the retrieval ends, leaves at most one file beside the document, the log, and
// every line it wrote there ends in CR LF.
//
// Input: the command (event, audit or transaction), the transaction mode, an earlier log
// for mode 3 and the remembered number, then for each command sent one reply: a kind byte
// (silence, rejection or a text) and the reply's text.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/device_commands.h"
#include "config/device_session.h"
#include "config/log_retrieval.h"
#include "config/session_ui.h"
#include "foundation/file_io.h"
#include "foundation/profile.h"
#include "fuzz_support.h"
#include "link/port_status.h"
#include "link/terminal_protocol.h"

namespace {

// A port whose replies are taken off the input as commands arrive.
class ScriptedStream : public ComStream {
 public:
  explicit ScriptedStream(FuzzInput& in) : in_(in) { m_nState = 1; }

  int Write(std::string_view data) override {
    const uint8_t kind = in_.Byte() % 4;
    pending_.clear();
    if (kind == 0) return static_cast<int>(data.size());  // silence
    // The unit address of the command's frame, then the text.
    const std::string address = data.size() >= 3 ? std::string(data.substr(1, 2)) : "01";
    const std::string text = kind == 1 ? "NO37" : in_.Text(200);
    pending_ = "*" + address + text + "\r\n";
    return static_cast<int>(data.size());
  }

  int Read(char* buffer, int length, int terminator) override {
    if (pending_.empty()) {
      Fail(port_status::kTimeout);
      return 0;
    }
    const std::size_t limit = std::min(pending_.size(), static_cast<std::size_t>(std::max(length, 0)));
    std::size_t n = 0;
    while (n < limit) {
      const char c = pending_[n];
      buffer[n++] = c;
      if (terminator >= 0 && c == static_cast<char>(terminator)) break;
    }
    pending_.erase(0, n);
    m_nStatus = port_status::kOk;
    return static_cast<int>(n);
  }

  void Flush() override {}
  void PurgeInput() override { pending_.clear(); }
  std::string Describe(int) const override { return "scripted"; }
  bool IsNetwork() const override { return true; }
  std::chrono::milliseconds ReadTimeout() const override { return std::chrono::milliseconds(0); }
  void SetReadTimeout(std::chrono::milliseconds) override {}

 private:
  FuzzInput& in_;
  std::string pending_;
};

class FuzzDoc : public DeviceSession {
 public:
  std::string folder;

 protected:
  std::string SessionTitle() const override { return "site.cr"; }
  std::string SessionPathName() const override { return folder + "/site.cr"; }
};

class FuzzUi : public SilentSessionUi {
 public:
  std::string folder;
  std::optional<std::string> AskSaveTextFile(ConfigDocument&, const std::string&, const std::string&) override {
    return folder + "/site-Log.txt";
  }
};

std::string MakeFolder() {
  const char* shm = "/dev/shm";
  std::string base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
  std::string name = base + "/log_retrieval_fuzz.XXXXXX";
  if (!mkdtemp(name.data())) std::abort();
  return name;
}

// The run's folder goes when the fuzzer ends.
const std::string& Folder() {
  static const std::string folder = MakeFolder();
  static const int removed = std::atexit([] { std::filesystem::remove_all(Folder()); });
  (void)removed;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  static FuzzDoc doc;  // building the records once keeps the runs quick
  FuzzInput in(data, size);
  FuzzMessages messages;
  FuzzUi ui;
  ui.folder = folder;
  SetSessionUi(&ui);
  MemoryProfile profile;
  SetProfile(&profile);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  doc.folder = folder;

  const int commands[] = {device_cmd::kEventLog, device_cmd::kAuditLog, device_cmd::kTransactionLog};
  const int command = commands[in.Byte() % 3];
  const int mode = in.Byte() % 5;
  profile.WriteInt("Logging", "TransLogMode", mode);
  profile.WriteInt("Logging", "DisplayAfterRetrieval", 0);
  const std::string earlier = in.Text(40);
  const bool hasEarlier = in.Flag();
  // The save dialog's answer, or the transaction log's own name.
  const bool asked = command != device_cmd::kTransactionLog || mode == 0;
  const std::string log = folder + (asked ? "/site-Log.txt" : "/site-TransLog.txt");
  if (hasEarlier) FUZZ_CHECK(WriteFileAtomically(log, std::vector<uint8_t>(earlier.begin(), earlier.end()), nullptr));
  const std::string remembered = in.Text(12);
  profile.WriteString(kTransLogSequenceSection, "MAC", remembered);

  doc.ConnectionState = 4;
  doc.m_pProtocol = std::make_unique<TerminalProtocol>(std::make_unique<ScriptedStream>(in), 0, 1);
  FUZZ_CHECK(doc.RunDeviceCommand(command));
  doc.m_pProtocol.reset();

  // One file at most, the log itself: no temporary or backup is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    ++files;
    FUZZ_CHECK(e.path().string() == log);
  }
  FUZZ_CHECK(files <= 1);
  // New lines end in CR LF; an earlier log's bytes follow them unchanged.
  std::vector<uint8_t> bytes;
  if (files == 1 && ReadWholeFile(log, &bytes, nullptr)) {
    const std::string text(bytes.begin(), bytes.end());
    const bool merged = hasEarlier && text.ends_with(earlier);
    const std::size_t fresh = merged ? text.size() - earlier.size() : text.size();
    for (std::size_t i = 0; i < fresh; ++i)
      if (text[i] == '\n') FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
  }
  SetSessionUi(nullptr);
  SetProfile(nullptr);
  return 0;
}
