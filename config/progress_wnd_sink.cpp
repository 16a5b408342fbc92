#include "config/progress_wnd_sink.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>

namespace {

constexpr std::chrono::milliseconds kRedrawInterval{30};
constexpr std::chrono::milliseconds kPumpInterval{5};

}  // namespace

ProgressWndSink::ProgressWndSink(QWidget* owner, const std::string& title, const std::string& text, bool smooth)
    : wnd_(owner, QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())), smooth) {
  wnd_.SetText(text);
}

void ProgressWndSink::SetRange(int lower, int upper) {
  wnd_.SetRange(lower, upper, 1);
  position_ = lower;
  upper_ = upper;
  drawn_ = std::chrono::steady_clock::now();  // the empty bar is drawn: the first step waits its turn
}

void ProgressWndSink::StepIt() {
  ++position_;
  const auto now = std::chrono::steady_clock::now();
  if (position_ >= upper_ || now - drawn_ >= kRedrawInterval) {
    wnd_.SetPos(position_);
    drawn_ = now;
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
  const auto now = std::chrono::steady_clock::now();
  if (now - pumped_ < kPumpInterval) return;
  pumped_ = now;
  wnd_.PeekAndPump(true, modal);
}

void ProgressWndSink::WaitForClose() {
  Flush();
  QPushButton* close = wnd_.CancelButton();
  close->setText(QStringLiteral("&Close"));
  close->setAutoDefault(true);
  close->setDefault(true);
  QApplication::beep();
  // Close or Esc ends the wait; pump without spinning.
  while (!wnd_.Cancelled) {
    wnd_.PeekAndPump(true, false);
    if (!wnd_.Cancelled) QThread::msleep(10);
  }
}
