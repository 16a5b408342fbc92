// The progress popup of long operations on the GUI thread: a status line, a bar, Cancel,
// and the percentage in the caption. The operation is a plain loop that sets the text
// and position after each step, calls PeekAndPump and then tests Cancelled.
#pragma once

#include <functional>
#include <string>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "foundation/escape_hold.h"
#include "foundation/pace.h"

class CProgressCtrl;
class QLabel;
class QPushButton;

// A running command that Escape can stop. One Escape goes to one command at most: the one
// whose own window it was typed into, else the innermost running one (the one started
// last: one started from another's wait ends before it), never one paused under it nor
// one that has ended. Progress windows are such commands, and so is a command that waits
// in a window of its own without one (EscapeStop). While any exists, one filter on the
// application watches for Escape.
class RunningCommand {
 public:
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // Stops every running command that has not ended, innermost first, as an Escape that
  // reached each would: the program is ending.
  static void StopAll();

 protected:
  RunningCommand() = default;
  // Leaves the running commands. A progress window names this base last, so it leaves
  // them before its widget goes.
  ~RunningCommand() { Unregister(); }
  // Joins the running commands as the innermost; Unregister leaves them.
  void Register();
  void Unregister();

 private:
  friend class ProgressEscapeFilter;
  // The one command that an Escape typed into `target` reaches; none when it reaches none.
  static RunningCommand* EscapeTaker(QWidget* target);
  // Whether `window` (a top-level window) is this command's own.
  virtual bool IsOwnWindow(const QWidget* window) const = 0;
  // Whether an Escape typed into its own window reaches it.
  virtual bool TakesOwnEscape() const = 0;
  // Whether an Escape typed into any other window reaches it while it is the innermost.
  virtual bool TakesOtherEscape() const = 0;
  // Whether its command has returned, though its window stays: it holds up no command
  // beneath it, and the innermost running one is sought under it.
  virtual bool HasEnded() const { return false; }
  virtual void OnEscape() = 0;

  bool registered_ = false;
};

// A command that waits and shows no progress window: for the life of the object it is
// the innermost running command, and an Escape that reaches it calls `stop`.
class EscapeStop : public RunningCommand, public EscapeHold {
 public:
  // Its own window is `window`'s.
  EscapeStop(QWidget* window, std::function<void()> stop);
  // Its own windows are the top-level windows for which `isOwnWindow` holds (every frame
  // of its document, say).
  EscapeStop(std::function<bool(const QWidget*)> isOwnWindow, std::function<void()> stop);

 private:
  bool IsOwnWindow(const QWidget* window) const override { return is_own_window_(window); }
  bool TakesOwnEscape() const override { return true; }
  bool TakesOtherEscape() const override { return true; }
  void OnEscape() override { stop_(); }

  std::function<bool(const QWidget*)> is_own_window_;
  std::function<void()> stop_;
};

class CProgressWnd : public QWidget, public RunningCommand {
  Q_OBJECT
 public:
  // Builds and shows the window, centred on `parent` (or the main window), without
  // taking the focus. The bar stays hidden until a range with two different bounds.
  explicit CProgressWnd(QWidget* parent = nullptr, const QString& title = QString(), bool smooth = false);

  bool Cancelled = false;  // set by Cancel or Esc, never cleared

  void SetRange(int lower, int upper, int step = 1);
  // Returns the bar's previous position.
  int SetPos(int position);
  int StepIt();
  // The text is shown as it is (no format is applied); it is cut to 511 bytes.
  void SetText(const std::string& text);
  void SetText(const QString& text);
  // Dispatches pending events. Esc cancels when `cancel_on_escape` is set: the popup's
  // own, and when not modal one typed into any other window while this is the innermost
  // operation (one started from another's pump is inside it). Modal: user input aimed at any
  // other window is swallowed; everything else (paint, timers, queued signals, the
  // single-instance hand-off) is still dispatched. The Esc rule set by the last call
  // (at first: cancel, not modal) also holds while the operation waits between pumps.
  void PeekAndPump(bool cancel_on_escape = true, bool modal = true);
  // One step of such a loop: StepIt, then PeekAndPump as above; false once cancelled.
  // The bar, the caption and the pump follow the screen's pace: a step within a frame
  // interval of the last pump only counts, and the step that reaches the end of the
  // range is always shown.
  bool StepAndPump();
  // The operation has finished and returns: the window stays shown, without a loop of
  // its own, until Close (the Cancel button), an Esc typed into it or its close box; then
  // it hides and `closed` runs from the event loop (it may destroy the window).
  void LeaveOpen(std::function<void()> closed);
  // An Esc typed into `window` (a frame of the operation's own) counts as typed into this
  // one.
  void SetEscapeWindow(QWidget* window);
  void Show();
  void SetWindowSize(int lines, int width);

  int Position() const { return position_; }
  int Percentage() const { return percentage_; }
  QString Title() const { return title_; }
  CProgressCtrl* Bar() const { return bar_; }
  QLabel* TextLine() const { return text_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void OnCancel();

 private:
  friend class ProgressInputFilter;
  bool Owns(QObject* target) const;
  // A window left open hides and its `closed` is posted.
  void Go();
  // Its own window is this one and the frame whose Escape it takes. A finished window
  // only closes on Escape, and only on one typed into it.
  bool IsOwnWindow(const QWidget* window) const override;
  bool TakesOwnEscape() const override { return finished_ || escape_cancels_; }
  bool TakesOtherEscape() const override { return !finished_ && !modal_ && escape_cancels_; }
  bool HasEnded() const override { return finished_; }
  void OnEscape() override { OnCancel(); }

  bool escape_cancels_ = true;
  bool modal_ = false;
  bool finished_ = false;  // left open, waiting for Close
  std::function<void()> closed_;  // runs once a window left open is closed
  QPointer<QWidget> escape_window_;

  int position_ = 0;
  int percentage_ = 0;
  int step_ = 1;
  int upper_ = 100;
  int lower_ = 0;
  int text_lines_ = 4;
  QLabel* text_ = nullptr;
  CProgressCtrl* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QString title_;
  FramePace pace_;
};
