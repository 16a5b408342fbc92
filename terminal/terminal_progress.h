// The progress window of the terminal's macro runs, waits and report captures. Escape
// stops the run whenever it comes, as Cancel does: aimed at this window or at the
// terminal's own frame, between steps as well as while a step pumps events, so a key is
// never lost because it came while no pump was running.
#pragma once

#include <string>

#include "config/progress_wnd_sink.h"

class QWidget;

class TerminalProgressSink : public ProgressWndSink {
 public:
  // `owner` is a widget of the terminal's frame.
  TerminalProgressSink(QWidget* owner, const std::string& title, bool smooth);

  // The texts are the program's own in ASCII or a macro's words (the WAITFOR message):
  // the controller's bytes, shown in the code page of the general options.
  void SetText(const std::string& text) override;
};
