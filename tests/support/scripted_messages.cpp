/*
 * Records each message box, runs on_show, then answers from the queued script in order, falling
 * back to a default for the box's buttons; the instance serves as the program's message service
 * from construction to destruction.
 */
#include "support/scripted_messages.h"

ScriptedMessages::ScriptedMessages() : previous_(&Messages()) { SetMessageService(this); }
ScriptedMessages::~ScriptedMessages() { SetMessageService(nullptr); }

MsgResult ScriptedMessages::Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                                 MsgIcon icon) {
  shown_.push_back({text, caption, buttons, icon});
  // The hook already sees this box at the back of shown(), and no scripted answer has been taken
  // yet.
  if (on_show) on_show(shown_.back());
  if (!answers_.empty()) {
    MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  switch (buttons) {
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    default: return MsgResult::Ok;
  }
}

std::vector<std::string> ScriptedMessages::texts() const {
  std::vector<std::string> out;
  for (const auto& m : shown_) out.push_back(m.text);
  return out;
}
