// The configuration document: the document/view layer's Document joined with the
// configuration model and its device session (value records, data file, link, state).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/device_choice.h"
#include "foundation/document.h"
#include "config/device_session.h"

inline constexpr char kBusySaveRefused[] =
    "The document cannot be saved while a command to the controller is under way.";

// The refusals of a close, and of Go Offline, while a save's "LO" waits for the line.
std::string LogoutPendingCloseText(const std::string& title);
std::string LogoutPendingOfflineText(const std::string& title);
// The refusal of a close while the document's "LO" (or the check before it) runs.
std::string LeavingProgramModeCloseText(const std::string& title);
// The refusal of a close while the window of the document's finished command is open.
std::string FinishedWindowCloseText(const std::string& title);

class CTolvaneDoc : public Document, public DeviceSession {
 public:
  CTolvaneDoc();

  char m_szPortText[kPortTextSize] = {};  // written by the device chooser

  // A new document checks its connection once its frame is on the screen, and once its
  // line is free when another document's command has it.
  bool OnNewDocument() override;
  void OnFrameShown() override;
  // The ".cr" data file; a load builds the link anew and checks it (a document opened for
  // a frame once that frame is on the screen, like a new one), a save in program mode
  // leaves program mode.
  bool OnOpenDocument(const std::string& path, std::string* error) override;
  bool OnSaveDocument(const std::string& path, std::string* error) override;
  // Leaving program mode after a save waits, like the check, while another document's
  // command has the line: the controller is never left in program mode by a busy line.
  bool SendLoCommand() override;
  // A document refuses to close while a device command runs: every close asks here.
  bool SaveModified() override;
  // A device command (a check, a transfer, a terminal line) holds it busy too, and so do
  // the window of a finished transfer, until it is closed, and a save's "LO" that waits
  // for the line: closed meanwhile, the document would take it along and leave the
  // controller in program mode.
  bool IsBusy() const override { return Document::IsBusy() || IsDeviceBusy() || logoutPosted_; }
  void RefuseCloseWhileBusy() const override;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  bool IsNetworkLink() const { return m_nCommPort == 0; }
  // The state's status bar text; three blanks while it is undetermined.
  std::string ConnectionText() const;
  // The port's one-line description for the status bar; empty while there is no link.
  virtual std::string PortDescription() const { return LinkDescription(); }

 protected:
  void OnValuesChanged() override { UpdateAllViews(nullptr); }
  void MarkModified() override { SetModifiedFlag(true); }
  std::string SessionTitle() const override { return GetTitle(); }
  std::string SessionPathName() const override { return GetPathName(); }
  void CheckLoadedLink() override;

 private:
  // Shows that the line is busy and posts `again` for shortly after, while `posted` says
  // a try is waiting.
  void TryWhenLineIsFree(bool& posted, std::function<void()> again);

  bool checkPending_ = false;
  bool openingForFrame_ = false;  // a load under way that a frame will show
  bool checkPosted_ = false;      // the check looks again later
  bool logoutPosted_ = false;     // the "LO" of a save goes once the line is free
};
