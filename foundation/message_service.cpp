/*
 * Keeps the program-wide message service as a plain pointer. While none is set, a built-in one
 * prints each box to stderr and answers without asking. ShowMessage sends the common box through
 * whichever service is current, with the application title.
 */
#include "foundation/message_service.h"

#include <cstdio>

namespace {

class StderrMessageService : public MessageService {
 public:
  MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    switch (buttons) {
      case MsgButtons::Ok:
      case MsgButtons::OkCancel: return MsgResult::Ok;
      case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
      case MsgButtons::YesNoCancel:
      case MsgButtons::YesNo: return MsgResult::Yes;
      case MsgButtons::RetryCancel: return MsgResult::Retry;
    }
    return MsgResult::Ok;
  }
};

// The service is not owned, so the object set must outlive its use; setting null brings back the
// stderr fallback.
MessageService* g_service = nullptr;

}  // namespace

MessageService& Messages() {
  static StderrMessageService fallback;
  return g_service ? *g_service : fallback;
}

void SetMessageService(MessageService* service) { g_service = service; }

MsgResult ShowMessage(const std::string& text, MsgButtons buttons, MsgIcon icon) {
  return Messages().Show(text, kAppTitle, buttons, icon);
}
