// One step of the terminal: a line typed by the user, or the next line of a running
// macro, runs as a terminal keyword or goes to the controller through the configuration
// document's protocol with the terminal's unit address; the command and its reply are
// appended to the output box and the terminal log, and a running macro hands out its
// next line, which runs in a step of its own posted to the event loop, so input and
// painting are served between macro lines.
//
// Each terminal view has its own interpreter: its macros, their nesting and their
// progress window belong to it and go with it. The terminal log is the program's.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/macro.h"
#include "terminal/report_capture.h"

class ProgressSink;
class TerminalWindow;
struct WaitForRequest;

class TerminalInterpreter {
 public:
  // The deepest chain of macros playing macros.
  static constexpr std::size_t kMaxMacroNesting = 16;
  // A wait (DELAY, WAITFOR) rests this long between passes.
  static constexpr std::chrono::milliseconds kWaitPass{25};
  // A macro step that finds the document busy with another device command comes back
  // after this long.
  static constexpr std::chrono::milliseconds kBusyRetry{50};

  explicit TerminalInterpreter(TerminalWindow& window);
  // Ends a running macro and closes the terminal log.
  ~TerminalInterpreter();
  TerminalInterpreter(const TerminalInterpreter&) = delete;
  TerminalInterpreter& operator=(const TerminalInterpreter&) = delete;

  // Whether a typed line can run now: not while a macro runs, a step is under way or the
  // document is busy with another device command.
  bool CanRunTypedLine() const;
  // Whether the link is held by a device command other than a step of this terminal:
  // another command of the document, or another document's on the same line.
  bool LinkHeldElsewhere() const;
  // Runs a typed line at once with the document's unit address; false (nothing done)
  // when it cannot run now. `line` is in the controller's code page. A line that names a
  // file (PLAY, LOG) gives the name apart, as the file system spells it: file names are
  // no code-page text, and the line then serves only the output.
  bool RunTypedLine(const std::string& line, std::optional<std::string> fileName = std::nullopt);
  // Whether a typed line's step is under way, and no macro that it started runs.
  bool TypedLineRunning() const { return typedStep_ && !MacroRunning(); }
  // Whether the last step ended by a stop (Escape, Cancel, the window closing).
  bool LastStepStopped() const { return lastStepStopped_; }
  // The posted step of a running macro.
  void OnRunNextCommand();

  // Sends m_strCurrent and reads the reply into m_strReply; true when the controller
  // answered without rejecting it.
  bool SendCurrentCommand();
  void AppendOutputLine(bool deviceLine);

  // The longest a report capture after "PT" may run.
  void SetReportDeadline(std::chrono::milliseconds deadline) { reportDeadline_ = deadline; }

  bool MacroRunning() const { return !macros_.empty(); }
  bool InStep() const { return inStep_; }
  // A line runs, or a macro does (between its lines too).
  bool Running() const { return inStep_ || MacroRunning(); }
  int MacroNestingDepth() const;
  CMacro* CurrentMacro() const { return macros_.empty() ? nullptr : macros_.back().get(); }
  // Ends a wait under way and the running macros as Cancel does (the window closing, or
  // Escape while a typed command waits for its reply);
  // a macro between its lines ends at its next step, which then comes at once.
  void Cancel() { cancelRequested_ = true; }
  // Whether the run must stop: Cancel above, or the progress window's Cancel or Escape,
  // whenever they came. Checked at every step and in every wait.
  bool StopRequested() const;

  std::string m_strCurrent;                 // the line being run
  std::string m_strReply;                   // reply of the last device command, or a keyword's text
  std::string m_strOutput;                  // the output box
  std::optional<std::string> m_strPending;  // the next macro line, when one is due
  int m_nAddress = 1;                       // unit address of device commands; one out of 0-99 sends nothing

 private:
  // NotAnswered: the reply timed out or was garbled, and the link is still there.
  // LinkLost: the command could not be sent, or the link closed.
  // Stopped: the user stopped the wait for the reply (Escape, Cancel, closing the window).
  // Refused: the command cannot travel in a frame (frame_check.h); nothing was sent.
  enum class SendOutcome { Answered, Rejected, NotConfigured, NotAnswered, LinkLost, Stopped, Refused };

  void RunStep(std::optional<std::string> line);
  void RunCurrentLine();
  SendOutcome SendCommand(bool showLinkFailure);
  void CaptureReportAfterPt(class ComStream& stream);
  void Play(const std::string& argument);
  void SwitchAddress(const std::string& argument);
  // The unit address as a refusal names it: as ADDRESS wrote it, while it holds.
  std::string AddressText() const;
  void Delay(const std::string& argument);
  void WaitFor(const std::string& argument);
  void Log(const std::string& argument);
  void AdvanceMacro();
  void EndStep();
  ProgressSink& EnsureProgress(const std::string& title, bool smooth);
  // Dispatches events once; true when the user (or the window) cancelled.
  bool PumpCancelled();
  void Rest();

  // The terminal log, and SHELL lines that wait as the terminal's other waits do: with
  // the progress window pumped, until the command ends or the run is stopped.
  class Environment : public MacroEnvironment {
   public:
    explicit Environment(TerminalInterpreter& owner) : owner_(owner) {}
    bool LogOpen() override { return DefaultMacroEnvironment().LogOpen(); }
    void WriteLog(std::string_view bytes) override { DefaultMacroEnvironment().WriteLog(bytes); }
    bool RunShell(const std::string& command) override;

   private:
    TerminalInterpreter& owner_;
  };

  TerminalWindow& window_;
  Environment environment_{*this};
  std::vector<std::unique_ptr<CMacro>> macros_;  // outermost first
  std::unique_ptr<ProgressSink> progress_;
  std::optional<std::string> typedFileName_;  // the file name of the typed line under way
  std::string addressTyped_;                  // the number of the last ADDRESS, as written
  bool inStep_ = false;
  bool cancelRequested_ = false;
  bool typedStep_ = false;
  bool lastStepStopped_ = false;
  // Why a wait ended the run (the link failed, its poll cannot be sent): the status text.
  const char* runEnd_ = nullptr;
  std::chrono::milliseconds reportDeadline_ = kReportCaptureDeadline;
};
