// A transfer's progress in the program's progress window. The bar is drawn and events
// are pumped at most once per frame interval, and the bar at its end: doing both for each
// of hundreds of records would cost more than the records' round trips, and no one sees
// the difference. While a record waits for its reply the link's wait keeps the window
// alive.
#pragma once

#include <string>

#include "foundation/pace.h"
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

  CProgressWnd& Window() { return wnd_; }

 protected:
  void ShowFinished(std::function<void()> closed) override;
  // Draws the position the steps have reached.
  void Flush();

 private:
  CProgressWnd wnd_;
  // The end of the range is reached and not yet shown.
  bool EndNotShown() const { return upper_ > lower_ && position_ >= upper_ && wnd_.Position() != position_; }

  int position_ = 0;
  int lower_ = 0;
  int upper_ = 0;
  bool endDue_ = false;  // the end was reached and the pump that shows it is due
  FramePace pace_;
};
