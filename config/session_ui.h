// What the device session needs from the user interface besides message boxes: the
// status line of the document's frame, the wait cursor, the progress window of a
// transfer, the save dialog of a log file, the shell's open action and the
// communications set-up dialog. The program
// installs its windows; tests install a scripted one. Until one is set nothing shows
// and a progress window never cancels.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/escape_hold.h"

class ConfigDocument;

// A progress window: a text, a bar and Cancel. Destroying it closes the window.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void StepIt() = 0;
  virtual void SetText(const std::string& text) = 0;
  // Dispatches pending events; Esc cancels. Modal: input aimed at other windows is
  // swallowed.
  virtual void Pump(bool modal) = 0;
  virtual bool Cancelled() const = 0;

  // The end of a complete transfer: Cancel becomes the default "&Close" button and a beep
  // sounds. The command returns, and its window outlives it: it stays shown until the
  // user closes it (Close, an Escape typed into it, its close box), then it goes and
  // `closed` runs. A window that shows nothing goes at once.
  static void LeaveOpen(std::unique_ptr<ProgressSink> progress, std::function<void()> closed);

 protected:
  // Shows the end as above and calls `closed` once the user has closed the window, from
  // the event loop (at once when nothing shows). `closed` destroys the sink.
  virtual void ShowFinished(std::function<void()> closed) = 0;
};

// A progress window that shows nothing and never cancels.
std::unique_ptr<ProgressSink> MakeSilentProgress();

class SessionUi {
 public:
  virtual ~SessionUi() = default;
  // The status line of the frame that holds the document's first view.
  virtual void SetStatusText(ConfigDocument& doc, const std::string& text) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // A progress window owned by the document's frame, with a smooth bar.
  virtual std::unique_ptr<ProgressSink> CreateProgress(ConfigDocument& doc, const std::string& title,
                                                       const std::string& text) = 0;
  // The shell's open action on a URL; false, after saying so, when nothing could open it.
  virtual bool OpenUrl(ConfigDocument& doc, const std::string& url) = 0;
  // The save dialog of a text file (".txt" added to a name without extension, a replaced
  // file confirmed first), starting at `defaultName`; none when cancelled.
  virtual std::optional<std::string> AskSaveTextFile(ConfigDocument& doc, const std::string& title,
                                                     const std::string& defaultName) {
    return std::nullopt;
  }
  // The shell's open action on a file: the program that handles its kind shows it.
  virtual void OpenFile(ConfigDocument& doc, const std::string& path) {}
  // The communications set-up dialog on the port and address; false when cancelled.
  virtual bool EditCommSettings(ConfigDocument& doc, int& commPort, uint32_t& address) = 0;
  // A device command ended: the frames of the document show its state and commands anew
  // (without refreshing its views).
  virtual void RefreshCommands(ConfigDocument& doc) {}
  // The controller's access code, asked in the access-code dialog; false when cancelled.
  virtual bool AskAccessCode(ConfigDocument& doc, std::string* code) { return false; }
  // Ends the program as its Exit command does, once the running command has returned:
  // every document asks to save its changes, and a refusal keeps the program running.
  virtual void RequestProgramExit() {}
  // Runs `call` from the event loop after `delay`, once whatever runs now has returned.
  // Without an event loop nothing runs it.
  virtual void CallLater(std::chrono::milliseconds delay, std::function<void()> call) {}
  // While the returned object lives, a command of `doc` waits on the link with no
  // progress window of its own: it is a running command as a transfer is, and an Escape
  // that the program's rule gives to it (typed into a window of the document, or into
  // another while it is the innermost running command) calls `stop`. None where Escape
  // has no way in.
  virtual std::unique_ptr<EscapeHold> StopOnEscape(ConfigDocument& doc, std::function<void()> stop) {
    (void)doc;
    (void)stop;
    return nullptr;
  }
};

// Shows nothing and asks nothing: what runs until the program or a test sets its own.
class SilentSessionUi : public SessionUi {
 public:
  void SetStatusText(ConfigDocument&, const std::string&) override {}
  void SetWaitCursor(bool) override {}
  std::unique_ptr<ProgressSink> CreateProgress(ConfigDocument&, const std::string&, const std::string&) override {
    return MakeSilentProgress();
  }
  bool OpenUrl(ConfigDocument&, const std::string&) override { return false; }
  bool EditCommSettings(ConfigDocument&, int&, uint32_t&) override { return false; }
};

SessionUi& GetSessionUi();
// Null restores the silent one.
void SetSessionUi(SessionUi* ui);

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { GetSessionUi().SetWaitCursor(true); }
  ~WaitCursor() { GetSessionUi().SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
