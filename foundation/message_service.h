// Message boxes as the core sees them: a text, a caption, a set of buttons and an icon
// in, the button pressed out. The UI shows a real box; tests script the answers. Texts
// are UTF-8: a path goes in as the file system spells it, and a controller's or a
// document's text only once its code page has made it Unicode.
#pragma once

#include <string>

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Message boxes without a caption of their own show the application title.
inline constexpr const char kAppTitle[] = "Tolvane";

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) = 0;
};

// The service the whole program uses. Until the UI sets one, boxes go to stderr and
// answer with the first button.
MessageService& Messages();
void SetMessageService(MessageService* service);

// Shorthand for the common box: the application's caption.
MsgResult ShowMessage(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None);
