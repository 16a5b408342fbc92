// The program's answers to a designer's transfer: the configuration document chosen
// among the open ones, its link, and the access code typed in the access-code dialog.
#pragma once

#include "link/designer_transfer.h"

class CTolvaneApp;

class AppDesignerTransferHost : public DesignerTransferHost {
 public:
  explicit AppDesignerTransferHost(CTolvaneApp& app) : app_(app) {}
  ControllerChoice ChooseController(QWidget* owner) override;
  bool AskAccessCode(QWidget* owner, std::string* access_code) override;

 private:
  CTolvaneApp& app_;
};
