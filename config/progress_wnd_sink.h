// A transfer's progress in the program's progress window. The bar is drawn and events
// are pumped at most every few milliseconds (the bar always at its end): doing both for
// each of hundreds of records would cost more than the records' round trips, and no one
// sees the difference.
#pragma once

#include <chrono>
#include <string>

#include "widgets/progress_wnd.h"
#include "config/session_ui.h"

class ProgressWndSink : public ProgressSink {
 public:
  ProgressWndSink(QWidget* owner, const std::string& title, const std::string& text, bool smooth = true);

  void SetRange(int lower, int upper) override;
  void StepIt() override;
  void SetText(const std::string& text) override;
  void Pump(bool modal) override;
  bool Cancelled() const override { return wnd_.Cancelled; }
  void WaitForClose() override;

  CProgressWnd& Window() { return wnd_; }

 protected:
  // Draws the position the steps have reached.
  void Flush();

 private:
  CProgressWnd wnd_;
  int position_ = 0;
  int upper_ = 0;
  std::chrono::steady_clock::time_point drawn_{};
  std::chrono::steady_clock::time_point pumped_{};
};
