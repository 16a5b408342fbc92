// What the terminal's command interpreter needs from the window that shows it: the
// document it talks through, the output box, the status line of its frame, the macro
// file dialog, progress windows, its own posted steps and closing. The terminal view
// implements it; tests script it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/escape_hold.h"

class DeviceSession;
class ProgressSink;

class TerminalWindow {
 public:
  virtual ~TerminalWindow() = default;

  // The configuration document of the window; none once the window has left it.
  virtual DeviceSession* Session() = 0;

  // The output box: a line was added at its end, or its whole text changed (cleared or
  // trimmed).
  virtual void OutputAppended(std::string_view line) = 0;
  virtual void OutputReset(std::string_view text) = 0;

  // The first pane of the frame's status bar.
  virtual void SetStatusText(const std::string& text) = 0;

  // A text in the controller's code page (a typed or a macro line) as a message shows it.
  virtual std::string MessageText(std::string_view text) = 0;

  // Asks for a macro file to play; empty when the user cancels.
  virtual std::string AskMacroFileName() = 0;

  // A progress window owned by the window, with a smooth bar or one in blocks.
  virtual std::unique_ptr<ProgressSink> CreateProgress(const std::string& title, bool smooth) = 0;

  // Runs the interpreter's OnRunNextCommand from the event loop after `delay`.
  virtual void PostRunNextCommand(std::chrono::milliseconds delay) = 0;

  // Closes the terminal's frame from the event loop (the EXIT keyword).
  virtual void PostClose() = 0;

  virtual void Beep() = 0;

  // While the returned object lives, a command waits with no progress window of its own:
  // an Escape that the program's rule gives to it (typed into this window, or into
  // another while it is the innermost running command) calls `stop`. None where Escape
  // has no such way in.
  virtual std::unique_ptr<EscapeHold> StopOnEscape(std::function<void()> stop) {
    (void)stop;
    return nullptr;
  }
};
