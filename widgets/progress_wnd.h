// The progress popup of long operations on the GUI thread: a status line, a bar, Cancel,
// and the percentage in the caption. The operation is a plain loop that sets the text
// and position after each step, calls PeekAndPump and then tests Cancelled.
#pragma once

#include <memory>
#include <string>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "foundation/pace.h"

class CProgressCtrl;
class QLabel;
class QPushButton;

class CProgressWnd : public QWidget {
  Q_OBJECT
 public:
  // Builds and shows the window, centred on `parent` (or the main window), without
  // taking the focus. The bar stays hidden until a range with two different bounds.
  explicit CProgressWnd(QWidget* parent = nullptr, const QString& title = QString(), bool smooth = false);
  ~CProgressWnd() override;

  bool Cancelled = false;  // set by Cancel or Esc, never cleared

  void SetRange(int lower, int upper, int step = 1);
  // Returns the bar's previous position.
  int SetPos(int position);
  int StepIt();
  // The text is shown as it is (no format is applied); it is cut to 511 bytes.
  void SetText(const std::string& text);
  void SetText(const QString& text);
  // Dispatches pending events. Esc cancels when `cancel_on_escape` is set: any window's
  // Esc when not modal, the popup's own when modal. Modal: user input aimed at any
  // other window is swallowed; everything else (paint, timers, queued signals, the
  // single-instance hand-off) is still dispatched. The Esc rule set by the last call
  // (at first: cancel, not modal) also holds while the operation waits between pumps.
  void PeekAndPump(bool cancel_on_escape = true, bool modal = true);
  // One step of such a loop: StepIt, then PeekAndPump as above; false once cancelled.
  // The bar, the caption and the pump follow the screen's pace: a step within a frame
  // interval of the last pump only counts, and the step that reaches the end of the
  // range is always shown.
  bool StepAndPump();
  // Runs the event loop until Cancel or Esc (typed into any window of the program);
  // input to other windows is dispatched as usual.
  void WaitUntilCancelled();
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
  void OnCancel() { Cancelled = true; }

 private:
  friend class ProgressInputFilter;
  friend class ProgressEscapeFilter;
  bool Owns(QObject* target) const;

  std::unique_ptr<QObject> escape_filter_;
  bool escape_cancels_ = true;
  bool modal_ = false;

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
