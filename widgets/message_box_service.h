// Message boxes shown with QMessageBox.
#pragma once

#include "foundation/message_service.h"

class QWidget;

class MessageBoxService : public MessageService {
 public:
  // Starts following the active window, so that a box always has a window to sit over.
  MessageBoxService();
  MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;
};
