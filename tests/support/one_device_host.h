// What the frames ask of the program in a designer's window test: one configuration
// document is open (so the transfers are offered); no menus are built.
#pragma once

#include "widgets/doc_frame.h"

class OneDeviceHost : public FrameHost {
 public:
  OneDeviceHost() : previous_(GetFrameHost()) { SetFrameHost(this); }
  ~OneDeviceHost() override { SetFrameHost(previous_); }
  int GetOpenDocumentCount() override { return 2; }
  int DeviceDocumentCount() override { return 1; }
  void CloseAllDocumentsAndExit() override {}
  bool OnCommand(int) override { return false; }
  bool OnUpdateCommand(CmdUI&) override { return false; }
  void BuildMenus(CDocFrame&) override {}

 private:
  FrameHost* previous_;
};
