// The terminal view: a one-line command box, the output box with the commands and their
// replies, and an arm box that shows "Arm 1". A finished line (Enter) of two characters
// or more runs through the command interpreter; one finished while the terminal's own
// command runs waits in the box and runs next. While the line is short it is
// upper-cased as it is typed. The "&Commands" templates insert a command into the box
// (those that end in a carriage return run at once), and the edit commands act on the
// focused box. Commands, replies and templates are the controller's bytes in the code page
// of the general options; a typed letter that the page cannot hold is refused, never sent
// as another byte. The view reaches its frame only as a CDocFrame.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "foundation/document.h"
#include "terminal/terminal_interpreter.h"
#include "terminal/terminal_window.h"

class CDocFrame;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CEmulatorView : public QWidget, public View, private TerminalWindow {
  Q_OBJECT
 public:
  explicit CEmulatorView(QWidget* parent = nullptr);
  ~CEmulatorView() override;

  void OnInitialUpdate() override;
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // Every change of the command box: a line that ends (at `end`: Enter, a template's
  // carriage return) runs, a short line is upper-cased, and the help topic follows the
  // command. `end` is -1 while the line goes on.
  void OnCommandEditChange(const QString& text, qsizetype end);
  // Puts the template of a "&Commands" item into the command box.
  void OnInsertCommandTemplate(int id);

  TerminalInterpreter& Terminal() { return terminal_; }
  QLineEdit* CommandBox() const { return command_; }
  QPlainTextEdit* OutputBox() const { return output_; }
  QComboBox* ArmBox() const { return arm_; }

  // Whether a line is being run; the frame waits for it to end before it closes.
  bool InStep() const { return terminal_.InStep(); }
  // Whether a line or a macro runs: a close stops it first.
  bool Running() const { return terminal_.Running(); }
  // Ends the wait under way and the running macros, as Cancel does.
  void CancelRun() { terminal_.Cancel(); }

 signals:
  // A step ended (tests and the frame wait for it).
  void stepEnded();

 private:
  CDocFrame* Frame() const;
  void RunTypedLine(const QString& line);
  // Runs the line finished while the typed command before it ran, unless that was stopped.
  void RunNextLine();
  void SetCommandText(const QString& text, qsizetype caret);
  void SetHelpId(int id);

  // What the interpreter needs of its window.
  DeviceSession* Session() override;
  void OutputAppended(std::string_view line) override;
  void OutputReset(std::string_view text) override;
  void SetStatusText(const std::string& text) override;
  std::string MessageText(std::string_view text) override;
  std::string AskMacroFileName() override;
  std::unique_ptr<ProgressSink> CreateProgress(const std::string& title, bool smooth) override;
  void PostRunNextCommand(std::chrono::milliseconds delay) override;
  void PostClose() override;
  void Beep() override;
  std::unique_ptr<EscapeHold> StopOnEscape(std::function<void()> stop) override;

  QLineEdit* command_ = nullptr;
  QPlainTextEdit* output_ = nullptr;
  QComboBox* arm_ = nullptr;
  bool initialised_ = false;
  int shownCharSet_ = -1;  // the code page the output box was drawn in
  // A line finished while the terminal's own typed command ran: it runs next, and the box
  // shows it, read-only, until then.
  std::optional<QString> nextLine_;
  TerminalInterpreter terminal_{*this};
};
