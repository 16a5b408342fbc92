#include "config/progress_wnd_sink.h"

#include <QApplication>
#include <QPushButton>

ProgressWndSink::ProgressWndSink(QWidget* owner, const std::string& title, const std::string& text, bool smooth)
    : wnd_(owner, QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())), smooth) {
  wnd_.SetText(text);
}

void ProgressWndSink::SetRange(int lower, int upper) {
  wnd_.SetRange(lower, upper, 1);
  position_ = lower;
  lower_ = lower;
  upper_ = upper;
  pace_.Mark();  // the empty bar is drawn: the first step waits its turn
}

void ProgressWndSink::StepIt() {
  ++position_;  // shown by the next pump that is due, and by the next pump at the end
  if (EndNotShown()) {
    Flush();
    endDue_ = true;
  }
}

void ProgressWndSink::Flush() {
  if (wnd_.Position() != position_) wnd_.SetPos(position_);
}

void ProgressWndSink::SetText(const std::string& text) {
  Flush();
  wnd_.SetText(text);
}

void ProgressWndSink::Pump(bool modal) {
  if (endDue_) pace_.Mark();
  else if (!pace_.Due()) return;
  endDue_ = false;
  Flush();
  wnd_.PeekAndPump(true, modal);
}

void ProgressWndSink::ShowFinished(std::function<void()> closed) {
  Flush();
  QPushButton* close = wnd_.CancelButton();
  close->setText(QStringLiteral("&Close"));
  close->setAutoDefault(true);
  close->setDefault(true);
  QApplication::beep();
  wnd_.LeaveOpen(std::move(closed));  // Close or Esc closes it
}
