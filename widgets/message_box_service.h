// Message boxes shown with QMessageBox.
#pragma once

#include "foundation/message_service.h"

class QWidget;

class MessageBoxService : public MessageService {
 public:
  MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;
};
