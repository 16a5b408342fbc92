// Read Selected Folder, Read All, Dump Selected Folder and Dump All: one loop over the
// document's value records in chain order, one command (and a security level) a record,
// with a progress window that offers Cancel and a message box at each failed step.
#include <memory>
#include <optional>
#include <string>

#include "foundation/message_service.h"
#include "config/device_session.h"
#include "config/program_code_commands.h"
#include "config/reply_text.h"
#include "config/session_ui.h"
#include "dictionary/c_locale.h"
#include "link/com_protocol.h"
#include "link/port_status.h"

struct DeviceSession::Span {
  DBParam* first = nullptr;
  DBParam* end = nullptr;  // not covered; null for the end of the chain
  int count = 0;           // the progress range
};

class DeviceSession::FinishedWindowHold {
 public:
  explicit FinishedWindowHold(DeviceSession& s) : session_(&s), finished_(s.finished_) { ++finished_->windows; }
  ~FinishedWindowHold() {
    --finished_->windows;
    // The document's commands show enabled again.
    if (finished_->alive && !session_->IsDeviceBusy()) GetSessionUi().RefreshCommands(*session_);
  }
  FinishedWindowHold(const FinishedWindowHold&) = delete;
  FinishedWindowHold& operator=(const FinishedWindowHold&) = delete;

 private:
  DeviceSession* session_;
  std::shared_ptr<Finished> finished_;
};

namespace {

constexpr std::size_t kReadAllReplyBuffer = 256;
constexpr std::size_t kReplyBuffer = 80;

// The head of the first slot from `slot` on that has records; null past the last.
DBParam* NextHead(ConfigDocument& doc, int slot) {
  for (; slot < kFolderCount; ++slot)
    if (doc.m_pFolderHead[slot]) return doc.m_pFolderHead[slot];
  return nullptr;
}

bool HasLevelToTransfer(const DBParam& r) {
  return r.m_pDef->security_location != 0 && (r.m_nInstance == 0 || r.m_nInstance == 1);
}

std::string LongName(const DBParam& r) { return r.m_pDef->long_name ? r.m_pDef->long_name : ""; }

std::string ReadCommand(const DBParam& r) {
  return ReadValueCommand(GetCommandPrefix(r), r.m_nCode);
}

}  // namespace

void DeviceSession::OnReadSelectedFolder() { RunTransfer(Transfer::ReadSelectedFolder); }
void DeviceSession::OnReadAll() { RunTransfer(Transfer::ReadAll); }
void DeviceSession::OnDumpSelectedFolder() { RunTransfer(Transfer::DumpSelectedFolder); }
void DeviceSession::OnDumpAll() { RunTransfer(Transfer::DumpAll); }

void DeviceSession::RunTransfer(Transfer kind) {
  const bool all = kind == Transfer::ReadAll || kind == Transfer::DumpAll;
  const bool read = kind == Transfer::ReadSelectedFolder || kind == Transfer::ReadAll;

  Span span;
  if (all) {
    span = {FirstRecord(), nullptr, m_nParamCount};
  } else {
    const int s = m_nSelectedFolder;
    if (s == 0) {
      // "Configuration": its four folders.
      span.first = NextHead(*this, 1);
      span.end = NextHead(*this, 5);
      for (int slot = 1; slot <= 4; ++slot)
        if (m_pFolderHead[slot]) span.count += m_pFolderHead[slot]->m_nCount;
    } else if (s == kFirstRecipeFolder - 1) {
      // "Recipe": all twelve recipes.
      span.first = m_pFolderHead[kFirstRecipeFolder];
      if (span.first) span.count = kRecipeFolderCount * span.first->m_nCount;
    } else if (s > 0 && s < kFolderCount && m_pFolderHead[s]) {
      span.first = m_pFolderHead[s];
      span.end = NextHead(*this, s + 1);
      span.count = span.first->m_nCount;
    }
    if (!span.first || span.first == span.end) return;  // no folder selected, or nothing in it
  }

  // Its window's Cancel and Escape stop it, its check and its "LO" included.
  const ProgressCommand ownStop(*this);
  std::unique_ptr<ProgressSink> progress =
      GetSessionUi().CreateProgress(*this, read ? "Reading Corrant.net..." : "Writing to Corrant.net...",
                                    (read ? "Reading data to " : "Writing data from ") + SessionTitle());
  if (all) progress->SetRange(0, span.count);
  if (CheckConnection(true) < 2) {
    // A line that would not open says which device and why, not just that no one answered.
    const ComStream* stream = m_pProtocol ? m_pProtocol->Stream() : nullptr;
    if (stream && !stream->IsOpen() && !stream->m_strOpenFailure.empty())
      ShowMessage(JoinErrorText("Corrant.net not responding", stream->StatusText()));
    else
      ShowMessage("Corrant.net not responding");
    return;
  }
  if (progress->Cancelled()) return;  // stopped while the check waited: no record is asked
  if (!all) progress->SetRange(0, span.count);

  {
    WaitCursor wait;
    // The progress window's Cancel also ends a wait for a reply.
    ComStream* stream = m_pProtocol ? m_pProtocol->Stream() : nullptr;
    struct CancelScope {
      ComStream* s;
      ~CancelScope() {
        if (s) s->m_cancelled = nullptr;
      }
    } cancelScope{stream};
    if (stream) stream->m_cancelled = [p = progress.get()] { return p->Cancelled(); };
    const WalkEnd end = read ? ReadRecords(kind, span, *progress) : DumpRecords(kind, span, *progress);
    if (end != WalkEnd::Complete) return;
    OnValuesChanged();
    if (read) MarkModified();
    else SendLoCommand();
    progress->SetText("Transfer Complete!");
  }
  // The exchanges are over: the command returns, so that it holds up no command beneath
  // it, and its line is free. Its window stays until the user closes it, and the document
  // stays busy until then.
  ProgressSink::LeaveOpen(std::move(progress), [hold = std::make_shared<FinishedWindowHold>(*this)] {});
}

DeviceSession::WalkEnd DeviceSession::ReadRecords(Transfer kind, const Span& span, ProgressSink& progress) {
  const bool all = kind == Transfer::ReadAll;
  const std::size_t buffer = all ? kReadAllReplyBuffer : kReplyBuffer;
  bool stored = false;
  // A read that stops early keeps what it stored: the views show it, and the document
  // then differs from its file.
  auto stop = [&] {
    if (stored) {
      OnValuesChanged();
      MarkModified();
    }
    return WalkEnd::Stopped;
  };

  for (DBParam* r = span.first; r && r != span.end; r = r->m_pNext) {
    const std::string command = ReadCommand(*r);
    for (bool again = true; again;) {
      again = false;
      if (!m_pProtocol->SendCommand(command)) {
        // Stopped while the line was put back in step: nothing went out, nothing is said.
        if (!progress.Cancelled())
          m_pProtocol->ReportError("Error in transmission of " + LongName(*r), MsgButtons::OkCancel);
        return stop();
      }
      std::string reply;
      const int status = ReadBoundedReply(*m_pProtocol, reply, buffer);
      if (status != port_status::kOk && progress.Cancelled()) return stop();
      if (status == port_status::kRejected) {
        // Cancel stops the walk: a controller that rejects code after code would
        // otherwise ask once for every record left.
        if (all) {
          if (m_pProtocol->ReportError("Unable to read " + LongName(*r), MsgButtons::OkCancel) == MsgResult::Cancel)
            return stop();
        } else {
          ShowMessage("Unable to read " + LongName(*r));
        }
      } else if (status != port_status::kOk) {
        const MsgResult answer = ShowMessage(PortStatusText(status), MsgButtons::AbortRetryIgnore);
        if (answer == MsgResult::Abort) {
          OnValuesChanged();
          MarkModified();
          return WalkEnd::Stopped;
        }
        if (answer == MsgResult::Retry) {
          again = true;
          continue;
        }
      }
      SetValueFromText(*r, ReplyPayload(reply, kValueReplyOffset));
      r->m_bValid = 1;
      stored = true;

      if (!HasLevelToTransfer(*r)) break;
      if (progress.Cancelled()) return stop();  // stopped while the value was awaited
      std::string levelCommand = command;
      levelCommand[0] = 'X';
      if (!m_pProtocol->SendCommand(levelCommand)) {
        if (!progress.Cancelled())
          m_pProtocol->ReportError("Error in transmission of " + LongName(*r), MsgButtons::OkCancel);
        return stop();
      }
      std::string levelReply;
      const int levelStatus = ReadBoundedReply(*m_pProtocol, levelReply, buffer);
      if (levelStatus != port_status::kOk && progress.Cancelled()) return stop();  // stopped while it was awaited
      if (levelStatus != port_status::kOk && levelStatus != port_status::kRejected) {
        const MsgResult answer = m_pProtocol->ReportError(std::nullopt, MsgButtons::AbortRetryIgnore);
        if (answer == MsgResult::Abort) return stop();
        if (answer == MsgResult::Retry) {
          again = true;
          continue;
        }
      }
      // Only a good reply carries a level; otherwise the stored one stays.
      if (levelStatus == port_status::kOk && levelReply.size() > kValueReplyOffset) {
        const char c = levelReply[kValueReplyOffset];
        if (c >= '0' && c <= '3') SetSecurityLevel(*r, static_cast<uint8_t>(c - '0'));
      }
    }
    progress.StepIt();
    progress.Pump(kind == Transfer::ReadSelectedFolder);
    if (progress.Cancelled()) return stop();
  }
  return WalkEnd::Complete;
}

DeviceSession::WalkEnd DeviceSession::DumpRecords(Transfer kind, const Span& span, ProgressSink& progress) {
  const bool all = kind == Transfer::DumpAll;
  for (DBParam* r = span.first; r && r != span.end; r = r->m_pNext) {
    const bool skip = !r->m_bValid || (!all && (r->m_nFlags & DBParam::kFlagReadOnly));
    const std::string prefix = GetCommandPrefix(*r);
    for (bool again = !skip; again;) {
      again = false;
      const std::string command = WriteValueCommand(prefix, r->m_nCode, FormatValue(*r));
      if (!m_pProtocol->SendCommand(command)) {
        if (!progress.Cancelled()) ShowMessage("Error in transmission of " + LongName(*r));
        return WalkEnd::Stopped;
      }
      std::string reply;
      const int status = ReadBoundedReply(*m_pProtocol, reply, kReplyBuffer);
      if (status != port_status::kOk && progress.Cancelled()) return WalkEnd::Stopped;
      if (status == port_status::kRejected) {
        // Both twins offer Cancel, which stops the dump as the progress window's does: a
        // controller that refuses code after code would otherwise ask for every record.
        const std::string refused = "Unable to write " + LongName(*r);
        const MsgResult answer = all ? ShowMessage(refused, MsgButtons::OkCancel)
                                     : m_pProtocol->ReportError(refused, MsgButtons::OkCancel);
        if (answer == MsgResult::Cancel) return WalkEnd::Stopped;
      } else if (status != port_status::kOk) {
        const MsgResult answer = ShowMessage(PortStatusText(status), MsgButtons::AbortRetryIgnore);
        if (answer == MsgResult::Abort) {
          OnValuesChanged();
          return WalkEnd::Stopped;
        }
        if (answer == MsgResult::Retry) {
          again = true;
          continue;
        }
      }
      // Dump All sets the level only of a value the controller took.
      const int level = GetSecurityLevel(*r);
      if (HasLevelToTransfer(*r) && level != 0 && (!all || status == port_status::kOk)) {
        if (progress.Cancelled()) return WalkEnd::Stopped;  // stopped while the value was awaited
        const std::string levelCommand = WriteLevelCommand(prefix, r->m_nCode, level);
        std::string levelReply;
        const bool sent = m_pProtocol->SendCommand(levelCommand).has_value();
        const int levelStatus = sent ? ReadBoundedReply(*m_pProtocol, levelReply, kReplyBuffer) : -1;
        // A level that cannot be sent, or whose link closed under it, stops the dump as a
        // value would.
        if (!sent || !m_pProtocol->Stream()->IsOpen()) {
          if (!progress.Cancelled()) ShowMessage("Error in transmission of " + LongName(*r));
          return WalkEnd::Stopped;
        }
        if (levelStatus != port_status::kOk && progress.Cancelled()) return WalkEnd::Stopped;
        if (levelStatus != port_status::kOk) {
          const int folder = r->m_nFolder >= 0 && r->m_nFolder < kFolderCount ? r->m_nFolder : 0;
          ShowMessage(LevelRefusedText(level, FolderNames[folder], LongName(*r)));
        }
      }
    }
    progress.StepIt();
    progress.Pump(false);
    if (progress.Cancelled()) return WalkEnd::Stopped;
  }
  return WalkEnd::Complete;
}
