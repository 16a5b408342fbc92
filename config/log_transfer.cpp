// Event Log to File, Audit Log to File and Transaction Log to File: ask the controller for
// its latest entry, then read the entries from the newest down into a text file, with a
// progress window that offers Cancel.
//
// A log file is written beside its target and takes its place when the retrieval ends, so
// that nothing half-written replaces a log; the transaction log's "append" mode puts the
// earlier file's bytes after the new entries in the same step. The remembered transaction
// number moves on only when every entry up to it was read (or the controller had no more),
// never after a broken link or a cancel, so no transaction is skipped.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/app_options.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "config/device_session.h"
#include "config/log_retrieval.h"
#include "config/reply_text.h"
#include "config/session_ui.h"
#include "link/com_protocol.h"
#include "link/port_status.h"

struct DeviceSession::EntryLog {
  const char* latestCommand;
  const char* entryCommand;
  const char* progressTitle;
  const char* progressText;  // followed by the entry's number
  const char* dialogTitle;
  const char* nameSuffix;
};

namespace {

constexpr char kTransactionProgressTitle[] = "Transferring Transaction Log entries...";
constexpr char kTransactionProgressText[] = "Reading transaction log entry ";
constexpr char kTransactionDialogTitle[] = "Select file to store transaction log data";
constexpr char kNoLatestTransaction[] = "Unable to retrieve latest transaction sequence number - aborting";
constexpr char kMacAddressCommand[] = "PV SY 103";

// The progress bar counts at most this many entries.
constexpr int kProgressEntries = 2000;
// The largest earlier log that the append mode takes in: years of transactions.
constexpr std::size_t kMaxLogFileSize = std::size_t{1} << 30;
// Replies are taken whole: the protocol bounds them.
constexpr std::size_t kWholeReply = 0;

std::string Numbered(const char* text, std::uint32_t n) { return text + std::to_string(n); }

void Write(ReplacingFile& file, std::string_view text) {
  const std::string out = LogFileText(text);
  file.Write({reinterpret_cast<const uint8_t*>(out.data()), out.size()});
}

// The file layer's texts name the file.
bool CreateLogFile(ReplacingFile& file, const std::string& path) {
  std::string error;
  if (file.Open(path, &error)) return true;
  ShowMessage(error, MsgButtons::Ok, MsgIcon::Error);
  return false;
}

bool CommitLogFile(ReplacingFile& file) {
  std::string error;
  if (file.Commit(&error)) return true;
  ShowMessage(error, MsgButtons::Ok, MsgIcon::Error);
  return false;
}

}  // namespace

void DeviceSession::OnEventLogToFile() {
  static constexpr EntryLog kEventLog{"ES",
                                      "ER ",
                                      "Transferring Event Log entries...",
                                      "Reading event log entry ",
                                      "Select file to store event log data",
                                      kEventLogSuffix};
  RetrieveEntryLog(kEventLog);
}

void DeviceSession::OnAuditLogToFile() {
  static constexpr EntryLog kAuditLog{"PS",
                                      "PR ",
                                      "Transferring Audit Log entries...",
                                      "Reading Audit log entry ",
                                      "Select file to store audit log data",
                                      kAuditLogSuffix};
  RetrieveEntryLog(kAuditLog);
}

DeviceSession::EntryEnd DeviceSession::RequestEntry(const std::string& command, std::string& reply) {
  reply.clear();
  int status = port_status::kTransmission;
  if (m_pProtocol && m_pProtocol->SendCommand(command)) {
    status = ReadBoundedReply(*m_pProtocol, reply, kWholeReply);
    if (status == port_status::kOk) return EntryEnd::Read;
    if (status == port_status::kRejected) return EntryEnd::Rejected;
  } else if (m_pProtocol && m_pProtocol->Stream()) {
    status = m_pProtocol->Stream()->m_nStatus;
  }
  // A reply that never came leaves nothing to write: the retrieval stops here.
  ShowMessage(PortStatusText(status));
  return EntryEnd::LinkFailed;
}

void DeviceSession::RetrieveEntryLog(const EntryLog& log) {
  std::string reply;
  if (!m_pProtocol || !m_pProtocol->SendCommand(log.latestCommand)) {
    ShowMessage("Error in transmission of command - aborting");
    return;
  }
  const int status = ReadBoundedReply(*m_pProtocol, reply, kWholeReply);
  const std::optional<std::uint32_t> latest =
      status == port_status::kOk ? ParseSequenceNumber(ReplyPayload(reply, kLatestReplyOffset)) : std::nullopt;
  if (!latest) {
    ShowMessage("Error in response - aborting");
    return;
  }

  SessionUi& ui = GetSessionUi();
  const std::optional<std::string> path =
      ui.AskSaveTextFile(*this, log.dialogTitle, DefaultLogName(SessionTitle(), log.nameSuffix));
  if (!path) return;
  ReplacingFile file;
  if (!CreateLogFile(file, *path)) return;

  std::unique_ptr<ProgressSink> progress =
      ui.CreateProgress(*this, log.progressTitle, Numbered(log.progressText, *latest));
  progress->SetRange(0, kProgressEntries);
  for (std::uint32_t s = *latest; s >= 1; --s) {
    if (RequestEntry(log.entryCommand + std::to_string(s), reply) != EntryEnd::Read) break;
    Write(file, std::string(ReplyPayload(reply, kLogEntryReplyOffset)) + "\n");
    progress->StepIt();
    progress->Pump(true);
    if (progress->Cancelled()) break;
    progress->SetText(Numbered(log.progressText, s - 1));
  }
  progress.reset();
  CommitLogFile(file);
}

DeviceSession::EntryEnd DeviceSession::ReadTransaction(std::uint32_t sequence, std::string& lines,
                                                       ProgressSink& progress) {
  const std::string number = std::to_string(sequence);
  std::string reply;
  EntryEnd end = RequestEntry("TR " + number, reply);
  if (end != EntryEnd::Read) return end;
  lines = ReplyPayload(reply, kTransactionReplyOffset);
  // A stop typed while a reply was awaited sends nothing more.
  if (progress.Cancelled()) return EntryEnd::Cancelled;

  end = RequestEntry("TU " + number, reply);
  if (end == EntryEnd::LinkFailed) return end;
  if (end == EntryEnd::Read) lines += "," + std::string(ReplyPayload(reply, kTransactionReplyOffset));
  lines += "\n";
  if (progress.Cancelled()) return EntryEnd::Cancelled;

  // Batches until the controller has no more. A controller that never says so must not
  // hold the program: the window is pumped and Cancel heard between batches too.
  for (int batch = 1;; ++batch) {
    end = RequestEntry("TB " + std::to_string(batch) + " " + number, reply);
    if (end == EntryEnd::LinkFailed) return end;
    if (end == EntryEnd::Rejected) break;
    lines += ReplyPayload(reply, kTransactionReplyOffset);
    lines += "\n";
    progress.Pump(true);
    if (progress.Cancelled()) return EntryEnd::Cancelled;
  }
  return EntryEnd::Read;
}

void DeviceSession::OnTransactionLogToFile() {
  std::string reply;
  auto query = [&](const char* command) {
    return m_pProtocol && m_pProtocol->SendCommand(command) &&
           ReadBoundedReply(*m_pProtocol, reply, kWholeReply) == port_status::kOk;
  };
  if (!query("TS")) {
    ShowMessage(kNoLatestTransaction);
    return;
  }
  const std::optional<std::uint32_t> latest = ParseSequenceNumber(ReplyPayload(reply, kLatestReplyOffset));
  if (!latest) {
    ShowMessage(kNoLatestTransaction);
    return;
  }

  const AppOptions options = LoadAppOptions(GetProfile());
  const int mode = options.trans_log_mode > 3 ? 2 : options.trans_log_mode;
  const bool onlyNew = mode >= 2;
  const bool append = mode == 3;
  std::string controller;
  std::uint32_t last = 0;
  if (onlyNew) {
    // Without its MAC text the controller cannot be told from another one.
    if (query(kMacAddressCommand)) controller = ReplyPayload(reply, kValueReplyOffset);
    if (controller.empty()) {
      ShowMessage(kNoLatestTransaction);
      return;
    }
    last = RememberedTransaction(GetProfile(), controller);
  }
  if (*latest == 0 || *latest <= last) {
    ShowMessage("No new transactions to be retrieved.");
    return;
  }

  SessionUi& ui = GetSessionUi();
  std::string path = DefaultLogName(SessionPathName(), kTransLogSuffix);
  if (mode == 0) {
    std::optional<std::string> chosen = ui.AskSaveTextFile(*this, kTransactionDialogTitle, path);
    if (!chosen) return;
    path = *chosen;
  }
  // The earlier log is read before any entry is fetched, so that one that cannot be read
  // stops the command while nothing was lost.
  std::vector<uint8_t> earlier;
  std::error_code ec;
  if (append && std::filesystem::exists(path, ec)) {
    std::string error;
    if (!ReadWholeFile(path, &earlier, &error, kMaxLogFileSize)) {
      ShowMessage(error, MsgButtons::Ok, MsgIcon::Error);
      return;
    }
  }
  ReplacingFile file;
  if (!CreateLogFile(file, path)) return;

  std::unique_ptr<ProgressSink> progress =
      ui.CreateProgress(*this, kTransactionProgressTitle, Numbered(kTransactionProgressText, *latest));
  progress->SetRange(0, static_cast<int>(std::min<std::uint32_t>(*latest - last, kProgressEntries)));
  bool complete = true;  // every entry read, or the controller had no more
  bool cancelled = false;
  for (std::uint32_t s = *latest; s > last; --s) {
    progress->SetText(Numbered(kTransactionProgressText, s));
    std::string lines;
    const EntryEnd end = ReadTransaction(s, lines, *progress);
    // A transaction is written whole or not at all.
    if (end == EntryEnd::Rejected) break;
    if (end != EntryEnd::Read) {
      complete = false;
      cancelled = end == EntryEnd::Cancelled;
      break;
    }
    Write(file, lines);
    progress->StepIt();
    progress->Pump(true);
    if (progress->Cancelled()) {
      complete = false;
      cancelled = true;
      break;
    }
  }
  progress.reset();

  // The new entries come first, then the earlier log, also after a cancel.
  file.Write(earlier);
  if (!CommitLogFile(file)) return;
  if (onlyNew && complete) RememberTransaction(GetProfile(), controller, *latest);
  if (!cancelled && options.display_after_retrieval != 0) ui.OpenFile(*this, path);
}
