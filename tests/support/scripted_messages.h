// Message boxes for tests: each box is recorded and answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/message_service.h"

struct ShownMessage {
  std::string text;
  std::string caption;
  MsgButtons buttons;
  MsgIcon icon;
};

class ScriptedMessages : public MessageService {
 public:
  // Installs itself as the program's message service for its lifetime.
  ScriptedMessages();
  ~ScriptedMessages() override;

  // Answers for the next boxes, in order; when the script runs out a box gets its
  // first button (OK, Abort, Yes or Retry).
  void Answer(MsgResult result) { answers_.push_back(result); }

  MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;

  const std::vector<ShownMessage>& shown() const { return shown_; }
  std::vector<std::string> texts() const;
  void Clear() { shown_.clear(); }

  // Runs as each box shows, before it is answered: a test looks at the world the user
  // sees while the box is open.
  std::function<void(const ShownMessage&)> on_show;

 private:
  std::deque<MsgResult> answers_;
  std::vector<ShownMessage> shown_;
  MessageService* previous_;
};
