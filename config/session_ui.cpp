/*
 * Holds the process-wide session interface, silent until one is set, and the hand-over of a
 * finished progress window. LeaveOpen moves the sink into a shared holder captured by its own
 * closing callback, so the sink lives until that callback runs.
 */
#include "config/session_ui.h"

namespace {

class SilentProgress : public ProgressSink {
 public:
  void SetRange(int, int) override {}
  void StepIt() override {}
  void SetText(const std::string&) override {}
  void Pump(bool) override {}
  bool Cancelled() const override { return false; }

 protected:
  void ShowFinished(std::function<void()> closed) override { closed(); }
};

}  // namespace

void ProgressSink::LeaveOpen(std::unique_ptr<ProgressSink> progress, std::function<void()> closed) {
  ProgressSink* window = progress.get();
  // The window's keeping: it owns the window, which holds it until it is closed.
  auto kept = std::make_shared<std::unique_ptr<ProgressSink>>(std::move(progress));
  window->ShowFinished([kept, closed = std::move(closed)] {
    // For the silent sink this runs inside ShowFinished, destroying it before that call returns.
    kept->reset();
    if (closed) closed();
  });
}

std::unique_ptr<ProgressSink> MakeSilentProgress() { return std::make_unique<SilentProgress>(); }

namespace {

SilentSessionUi g_silent;
SessionUi* g_ui = &g_silent;

}  // namespace

SessionUi& GetSessionUi() { return *g_ui; }

void SetSessionUi(SessionUi* ui) { g_ui = ui ? ui : &g_silent; }
