// The device session's windows: the status line and commands of the document's frames,
// the wait cursor, a CProgressWnd for each transfer, the save dialog of a log file, the
// shell's open action and the communications set-up dialog.
#pragma once

#include "config/session_ui.h"

class CDocFrame;

class QtSessionUi : public SessionUi {
 public:
  void SetStatusText(ConfigDocument& doc, const std::string& text) override;
  void SetWaitCursor(bool on) override;
  std::unique_ptr<ProgressSink> CreateProgress(ConfigDocument& doc, const std::string& title,
                                               const std::string& text) override;
  bool OpenUrl(ConfigDocument& doc, const std::string& url) override;
  std::optional<std::string> AskSaveTextFile(ConfigDocument& doc, const std::string& title,
                                             const std::string& defaultName) override;
  void OpenFile(ConfigDocument& doc, const std::string& path) override;
  bool EditCommSettings(ConfigDocument& doc, int& commPort, uint32_t& address) override;
  void RefreshCommands(ConfigDocument& doc) override;
  bool AskAccessCode(ConfigDocument& doc, std::string* code) override;
  void RequestProgramExit() override;
  void CallLater(std::chrono::milliseconds delay, std::function<void()> call) override;
  std::unique_ptr<EscapeHold> StopOnEscape(ConfigDocument& doc, std::function<void()> stop) override;

  // The frame that holds the document's first view, or none.
  static CDocFrame* FrameOf(ConfigDocument& doc);
};

// The connection state and the port of a frame's configuration document in its two
// status panes; three blanks in both when the frame has no document, an empty port pane
// when the document has no link. Every frame of a configuration document shows them.
void ShowConnectionPanes(CDocFrame& frame);

// Installs the session's windows for the life of the program.
void InstallQtSessionUi();
