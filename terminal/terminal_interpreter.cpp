#include "terminal/terminal_interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "foundation/message_service.h"
#include "config/comm_link.h"
#include "config/device_session.h"
#include "config/session_ui.h"
#include "dictionary/c_locale.h"
#include "link/com_protocol.h"
#include "link/frame_check.h"
#include "link/port_status.h"
#include "terminal/macro_keyword.h"
#include "terminal/output_line.h"
#include "terminal/report_capture.h"
#include "terminal/shell_command.h"
#include "terminal/terminal_log.h"
#include "terminal/terminal_window.h"
#include "terminal/wait_for_flags.h"

namespace {

constexpr char kTerminalCaption[] = "Terminal Emulator";
constexpr char kNotConfigured[] =
    "Communications Not Yet configured.\n"
    "                       Close Terminal Emulator and select 'Options|Options for this Document...'";
constexpr char kCloseLogQuestion[] =
    "Logging is enabled. Close logfile before running macro?\n"
    "(If the macro contains log commands, select Yes will allow the macro to function as intended)";
constexpr char kReportFile[] = "REPORT.TXT";
constexpr char kCaptureTitle[] = "Capturing report....";
// The room for a reply in the terminal.
constexpr std::size_t kReplyRoom = 512;
constexpr char kLinkLostStatus[] = "Macro aborted: the link failed";
constexpr char kNotSentStatus[] = "Macro aborted: a command could not be sent";
// The reply of a command whose wait the user stopped: it is no time-out.
constexpr char kStoppedReply[] = "Command stopped by user";

// "5 minutes", "1 second": whole minutes when the time is some, else seconds rounded up.
std::string DurationText(std::chrono::milliseconds time) {
  const long long seconds = std::max<long long>(1, (time.count() + 999) / 1000);
  const bool minutes = seconds % 60 == 0;
  const long long n = minutes ? seconds / 60 : seconds;
  return FormatC("%lld %s%s", n, minutes ? "minute" : "second", n == 1 ? "" : "s");
}

// Lets a stop end the port's waits while it lasts.
class StopScope {
 public:
  StopScope(ComStream& stream, std::function<bool()> stopped) : stream_(stream), saved_(std::move(stream.m_cancelled)) {
    stream_.m_cancelled = std::move(stopped);
  }
  ~StopScope() { stream_.m_cancelled = std::move(saved_); }
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  ComStream& stream_;
  std::function<bool()> saved_;
};

bool SessionBusy(DeviceSession* s) { return s && s->LinkBusy(); }

}  // namespace

TerminalInterpreter::TerminalInterpreter(TerminalWindow& window) : window_(window) {}

TerminalInterpreter::~TerminalInterpreter() {
  while (!macros_.empty()) macros_.pop_back();
  progress_.reset();
  CloseLogFile();
}

int TerminalInterpreter::MacroNestingDepth() const {
  return macros_.size() > 1 ? static_cast<int>(macros_.size() - 1) : 0;
}

bool TerminalInterpreter::CanRunTypedLine() const {
  return !inStep_ && !MacroRunning() && !SessionBusy(window_.Session());
}

bool TerminalInterpreter::LinkHeldElsewhere() const {
  return !inStep_ && !MacroRunning() && SessionBusy(window_.Session());
}

bool TerminalInterpreter::RunTypedLine(const std::string& line, std::optional<std::string> fileName) {
  if (!CanRunTypedLine()) return false;
  // A typed line goes to the controller of the document; ADDRESS lasts for a macro run.
  if (DeviceSession* s = window_.Session()) m_nAddress = LinkUnitAddress(s->m_nCommPort, s->m_dwAddress);
  typedFileName_ = std::move(fileName);
  typedStep_ = true;
  RunStep(line);
  typedStep_ = false;
  typedFileName_.reset();
  return true;
}

void TerminalInterpreter::OnRunNextCommand() {
  // The running step posts the next one itself.
  if (inStep_ || !MacroRunning()) return;
  // A run that was stopped ends now, without waiting for the line it would need.
  if (SessionBusy(window_.Session()) && !StopRequested()) {
    window_.PostRunNextCommand(kBusyRetry);
    return;
  }
  std::optional<std::string> line = std::move(m_strPending);
  m_strPending.reset();
  RunStep(std::move(line));
}

void TerminalInterpreter::RunStep(std::optional<std::string> line) {
  inStep_ = true;
  {
    // No other device command starts, and the document does not close, until the step
    // has ended.
    DeviceBusyScope busy(window_.Session());
    // A stop that came between steps (Escape, Cancel, the window closing) ends the run
    // before its next line.
    if (line && !(MacroRunning() && StopRequested())) {
      m_strCurrent = std::move(*line);
      RunCurrentLine();
    }
    if (!MacroRunning() || !StopRequested()) AdvanceMacro();
    lastStepStopped_ = StopRequested();
    EndStep();
  }
  inStep_ = false;
  cancelRequested_ = false;
  runEnd_ = nullptr;
  if (MacroRunning()) window_.PostRunNextCommand(std::chrono::milliseconds(0));
}

void TerminalInterpreter::RunCurrentLine() {
  TerminalLine parsed = ClassifyTerminalLine(m_strCurrent);
  // A typed file name goes to the file system as typed; a macro's bytes as they are.
  if (typedFileName_ && (parsed.keyword == MacroKeyword::Play || parsed.keyword == MacroKeyword::Log))
    parsed.argument = *typedFileName_;
  switch (parsed.keyword) {
    case MacroKeyword::Play:
      Play(parsed.argument);
      return;
    case MacroKeyword::Cls:
      m_strOutput.clear();
      window_.OutputReset(m_strOutput);
      return;
    case MacroKeyword::Echo:
      m_strCurrent = std::string(TrimLeadingBlanks(parsed.argument));
      m_strReply.clear();
      AppendOutputLine(false);
      return;
    case MacroKeyword::Prompt:
      m_strCurrent = std::string(TrimLeadingBlanks(parsed.argument));
      m_strReply.clear();
      ShowMessage(window_.MessageText(m_strCurrent));
      AppendOutputLine(false);
      return;
    case MacroKeyword::Address:
      SwitchAddress(parsed.argument);
      return;
    case MacroKeyword::Delay:
      Delay(parsed.argument);
      return;
    case MacroKeyword::WaitFor:
      WaitFor(parsed.argument);
      return;
    case MacroKeyword::Log:
      Log(parsed.argument);
      return;
    case MacroKeyword::Exit:
      window_.PostClose();
      return;
    case MacroKeyword::None:
      SendCurrentCommand();
      AppendOutputLine(true);
      return;
  }
}

void TerminalInterpreter::Play(const std::string& argument) {
  std::string name(TrimLeadingBlanks(argument));
  if (name.empty()) name = window_.AskMacroFileName();
  if (name.empty()) return;
  if (!MacroRunning() && IsTerminalLogOpen() &&
      Messages().Show(kCloseLogQuestion, kTerminalCaption, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
    CloseLogFile();
  m_strReply.clear();
  AppendOutputLine(false);

  std::unique_ptr<CMacro> macro;
  std::string error;
  if (macros_.size() >= kMaxMacroNesting) {
    error = MacroErrorText[kMacroArgumentOutOfRange];
  } else {
    macro = std::make_unique<CMacro>(name, CurrentMacro(), environment_);
    if (macro->m_nError != kMacroNoError) error = macro->GetErrorText();
  }
  if (!error.empty()) {
    ShowMessage("Error executing " + name + "... " + error);
  } else {
    macros_.push_back(std::move(macro));
  }
  EnsureProgress("Executing macro....", false);
  window_.SetStatusText("Running macro...");
}

void TerminalInterpreter::SwitchAddress(const std::string& argument) {
  // An address out of range is kept, so that the commands after it are refused too: the
  // unit named before must not get them, nor one that a part of the number names.
  m_nAddress = ParseAddressArgument(argument);
  addressTyped_ = AddressArgumentText(argument);
  const std::optional<std::string> refusal = UnitAddressRefusal(m_nAddress, AddressText());
  m_strReply = refusal ? *refusal : FormatC("Switched to address %d ", m_nAddress);
  AppendOutputLine(false);
  if (refusal) ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
}

std::string TerminalInterpreter::AddressText() const {
  // An address set otherwise since (a typed line takes the document's) is named by its value.
  return ParseAddressArgument(addressTyped_) == m_nAddress ? addressTyped_ : std::to_string(m_nAddress);
}

void TerminalInterpreter::Delay(const std::string& argument) {
  const std::uint32_t seconds = ParseDelaySeconds(argument);
  m_strReply = FormatC("Delaying %lu secs", static_cast<unsigned long>(seconds));
  AppendOutputLine(false);
  ProgressSink& progress = EnsureProgress("Executing delay....", false);
  progress.SetText(m_strReply);
  // The count is a signed 32-bit number of seconds: 2^31 and more end at once.
  const long long end = static_cast<long long>(std::time(nullptr)) + static_cast<std::int32_t>(seconds);
  while (static_cast<long long>(std::time(nullptr)) < end) {
    if (PumpCancelled()) break;
    Rest();
  }
  progress.SetText(std::string());
}

void TerminalInterpreter::WaitFor(const std::string& argument) {
  m_strReply.clear();
  AppendOutputLine(false);
  const std::optional<WaitForRequest> request = ParseWaitFor(argument);
  if (!request) {
    ShowMessage("Unknown flag specified in WAITFOR command");
    return;
  }
  m_strCurrent = "EQ";
  ProgressSink& progress = EnsureProgress("Waiting for status change", true);
  if (!request->message.empty()) {
    window_.Beep();
    progress.SetText(request->message);
  } else {
    progress.SetText(WaitForStatusText(*request));
  }
  while (true) {
    const SendOutcome outcome = SendCommand(false);
    if (outcome == SendOutcome::Answered && WaitForSatisfied(*request, m_strReply)) break;
    // A missed, garbled or rejected poll is polled again; a link that is gone does not
    // come back by itself, nor does a poll that cannot be sent (the unit address is out
    // of range), and the flag was never seen: the run ends as a cancel ends it, with one
    // message.
    if (outcome == SendOutcome::NotConfigured || outcome == SendOutcome::LinkLost ||
        outcome == SendOutcome::Refused) {
      if (outcome != SendOutcome::NotConfigured) ShowMessage(m_strReply);
      runEnd_ = outcome == SendOutcome::Refused ? kNotSentStatus : kLinkLostStatus;
      break;
    }
    if (PumpCancelled()) break;
    Rest();
  }
  progress.SetText(std::string());
}

void TerminalInterpreter::Log(const std::string& argument) {
  // The status pane tells of a typed LOG; while a macro runs, it goes on saying so.
  if (IsTerminalLogOpen()) {
    CloseLogFile();
    if (!MacroRunning()) window_.SetStatusText("Ready");
    return;
  }
  std::string error;
  if (OpenLogFile(argument, &error) == 1) {
    if (!MacroRunning()) window_.SetStatusText("Logging... type LOG with no arguments to close log file");
    return;
  }
  // Nothing goes to the controller for it; a macro goes on without the log, as it goes
  // on after its other failed lines.
  m_strReply = error;
  AppendOutputLine(false);
  ShowMessage(error, MsgButtons::Ok, MsgIcon::Error);
}

bool TerminalInterpreter::SendCurrentCommand() { return SendCommand(true) == SendOutcome::Answered; }

TerminalInterpreter::SendOutcome TerminalInterpreter::SendCommand(bool showLinkFailure) {
  // A command that was never answered shows no earlier reply.
  m_strReply.clear();
  DeviceSession* session = window_.Session();
  BrenmoorProtocol* protocol = session ? session->m_pProtocol.get() : nullptr;
  if (!protocol || !protocol->Stream()) {
    ShowMessage(kNotConfigured);
    return SendOutcome::NotConfigured;
  }
  // A command that cannot travel in a frame is not sent, and the reason is named: it is
  // no fault of the link. In a macro it shows on the output line alone, not in a box a line.
  if (std::optional<std::string> refusal = FrameRefusal(m_strCurrent, m_nAddress, AddressText())) {
    m_strReply = std::move(*refusal);
    if (showLinkFailure && !MacroRunning()) ShowMessage(m_strReply, MsgButtons::Ok, MsgIcon::Warning);
    return SendOutcome::Refused;
  }
  WaitCursor wait;
  ComStream& stream = *protocol->Stream();
  bool sent;
  std::string reply;
  int status = port_status::kOk;
  {
    // A stop ends at once the wait for the line to be back in step before the command
    // goes, and the wait for its reply. A typed command has no progress window whose
    // Escape would stop it: Escape reaches it through the terminal's own.
    StopScope stop(stream, [this] { return StopRequested(); });
    const std::unique_ptr<EscapeHold> escape = progress_ ? nullptr : window_.StopOnEscape([this] { Cancel(); });
    // The terminal's address goes with this command only; the document's own commands
    // keep the address of its link.
    const int linkAddress = protocol->m_nAddress;
    protocol->m_nAddress = m_nAddress;
    sent = protocol->SendCommand(m_strCurrent).has_value();
    protocol->m_nAddress = linkAddress;
    if (sent) status = protocol->ReadResponse(reply);
  }
  if ((!sent || (status != port_status::kOk && status != port_status::kRejected)) && StopRequested()) {
    // The user's stop, whatever the port made of the cut wait; an answer that came is kept.
    m_strReply = kStoppedReply;
    return SendOutcome::Stopped;
  }
  if (!sent) {
    m_strReply = stream.StatusText();
    if (showLinkFailure) ShowMessage(m_strReply);
    return SendOutcome::LinkLost;
  }
  if (status == port_status::kRejected) {
    m_strReply = FormatC("NO%.2d - ", protocol->m_nDeviceError) + protocol->DeviceErrorText();
    return SendOutcome::Rejected;
  }
  if (status != port_status::kOk) {
    m_strReply = PortStatusText(status);
    // While a macro runs, a failed read only shows on its output line.
    if (showLinkFailure && !MacroRunning()) ShowMessage(m_strReply);
    return stream.IsOpen() ? SendOutcome::NotAnswered : SendOutcome::LinkLost;
  }
  if (reply.size() >= kReplyRoom) reply.resize(kReplyRoom - 1);
  m_strReply = std::move(reply);
  if (m_strCurrent.compare(0, 2, "PT") == 0) CaptureReportAfterPt(stream);
  return SendOutcome::Answered;
}

void TerminalInterpreter::CaptureReportAfterPt(ComStream& stream) {
  // The file is replaced even when the report goes to the log.
  // A link of that name planted in the folder is not followed: the open fails instead.
  const int fd = ::open(kReportFile, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (!file) {
    if (fd >= 0) ::close(fd);
    ShowMessage("Unable to create REPORT.TXT", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  window_.SetStatusText("Capturing report to file REPORT.TXT... ");
  const bool toLog = IsTerminalLogOpen();
  // A report can run long: it shows its progress window, and Cancel, Escape or the
  // window closing stop it.
  const std::unique_ptr<ProgressSink> progress = window_.CreateProgress(kCaptureTitle, true);
  progress->SetText(toLog ? "Capturing report to the terminal log" : "Capturing report to file REPORT.TXT");
  ReportCaptureControl control;
  control.deadline = reportDeadline_;
  control.stopped = [&] { return StopRequested() || progress->Cancelled(); };
  control.pump = [&] { progress->Pump(true); };
  const ReportCaptureResult result = CaptureReport(stream, [&](char byte) {
    if (toLog) WriteTerminalLog(std::string_view(&byte, 1));
    else std::fputc(static_cast<unsigned char>(byte), file);
  }, control);
  const bool written = std::fclose(file) == 0;
  // Stopping the report stops the macro that asked for it.
  if (result.end == ReportEnd::Stopped) cancelRequested_ = true;
  const bool whole = result.end == ReportEnd::FormFeed || result.end == ReportEnd::Silent;
  window_.SetStatusText(whole ? "Report captured. " : "Report capture stopped. ");
  if (!written) {
    ShowMessage("Unable to write REPORT.TXT", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  if (result.end == ReportEnd::Deadline || result.end == ReportEnd::TooLong) {
    ShowMessage(result.end == ReportEnd::Deadline
                    ? "The report did not end within " + DurationText(reportDeadline_) + "; the capture was stopped."
                    : std::string("The report is too long; the capture was stopped."),
                MsgButtons::Ok, MsgIcon::Warning);
  }
  DeviceSession* session = window_.Session();
  if (whole && !toLog && session) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(kReportFile, ec);
    GetSessionUi().OpenFile(*session, ec ? std::string(kReportFile) : path.string());
  }
}

void TerminalInterpreter::AppendOutputLine(bool deviceLine) {
  const int depth = MacroNestingDepth();
  const std::string line = deviceLine ? FormatDeviceLine(depth, m_nAddress, m_strCurrent, m_strReply)
                                      : FormatTerminalLine(depth, m_strCurrent, m_strReply);
  if (AppendToOutput(m_strOutput, line) > 0) window_.OutputReset(m_strOutput);
  else window_.OutputAppended(line);
  WriteTerminalLog(line);
}

void TerminalInterpreter::AdvanceMacro() {
  CMacro* macro = CurrentMacro();
  if (macro && macro->m_nState == kMacroRunning) m_strPending = macro->GetNextCommand();
  while ((macro = CurrentMacro()) && macro->m_nState == kMacroEnded) {
    macros_.pop_back();
    m_strPending.reset();
    if (CMacro* parent = CurrentMacro()) m_strPending = parent->GetNextCommand();
  }
}

void TerminalInterpreter::EndStep() {
  if (!progress_) return;
  const bool cancelled = PumpCancelled();
  if (cancelled || runEnd_) {
    while (!macros_.empty()) macros_.pop_back();  // innermost first
    m_strPending.reset();
    m_strCurrent.clear();
  }
  lastStepStopped_ = lastStepStopped_ || cancelled;
  if (!macros_.empty()) return;
  window_.SetStatusText(cancelled ? "Macro aborted by user" : runEnd_ ? runEnd_ : "Macro complete");
  progress_.reset();
}

ProgressSink& TerminalInterpreter::EnsureProgress(const std::string& title, bool smooth) {
  if (!progress_) progress_ = window_.CreateProgress(title, smooth);
  return *progress_;
}

bool TerminalInterpreter::StopRequested() const {
  return cancelRequested_ || (progress_ && progress_->Cancelled());
}

bool TerminalInterpreter::PumpCancelled() {
  if (progress_) progress_->Pump(true);
  return StopRequested();
}

bool TerminalInterpreter::Environment::RunShell(const std::string& command) {
  // A stop that came while an earlier line ran starts no command.
  if (owner_.StopRequested()) return false;
  return RunShellCommand(command, [this] { return owner_.PumpCancelled(); }, kWaitPass) != ShellEnd::Stopped;
}

void TerminalInterpreter::Rest() { std::this_thread::sleep_for(kWaitPass); }
