#include "config/session_ui.h"

namespace {

class SilentProgress : public ProgressSink {
 public:
  void SetRange(int, int) override {}
  void StepIt() override {}
  void SetText(const std::string&) override {}
  void Pump(bool) override {}
  bool Cancelled() const override { return false; }
  void WaitForClose() override {}
};

}  // namespace

std::unique_ptr<ProgressSink> MakeSilentProgress() { return std::make_unique<SilentProgress>(); }

namespace {

SilentSessionUi g_silent;
SessionUi* g_ui = &g_silent;

}  // namespace

SessionUi& GetSessionUi() { return *g_ui; }

void SetSessionUi(SessionUi* ui) { g_ui = ui ? ui : &g_silent; }
