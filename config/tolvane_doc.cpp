#include "config/tolvane_doc.h"

#include "foundation/message_service.h"
#include "config/device_commands.h"
#include "config/session_ui.h"

namespace {

// `what` says what cannot be done yet, `again` how to ask again.
std::string LogoutPendingText(const std::string& title, const char* what, const char* again) {
  const std::string name = title.empty() ? std::string("This document") : title;
  return name + " cannot " + what + " yet: it is waiting to leave program mode on the controller, whose line "
                "another document's command is using.\n" + again + " once that command has ended.";
}

}  // namespace

std::string LogoutPendingCloseText(const std::string& title) {
  return LogoutPendingText(title, "be closed", "Close it again");
}

std::string LogoutPendingOfflineText(const std::string& title) {
  return LogoutPendingText(title, "go offline", "Choose Go Offline again");
}

std::string LeavingProgramModeCloseText(const std::string& title) {
  const std::string name = title.empty() ? std::string("This document") : title;
  return name + " cannot be closed yet: it is taking the controller out of program mode.\n"
                "Close it again once it has.";
}

std::string FinishedWindowCloseText(const std::string& title) {
  const std::string name = title.empty() ? std::string("This document") : title;
  return name + " cannot be closed while the window of its finished command is open.\n"
                "Close that window first; then close again.";
}

CTolvaneDoc::CTolvaneDoc() {
  m_nCommPort = 1;
  m_dwAddress = 1;
}

bool CTolvaneDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  // The connection check waits for the frame: a silent line would otherwise keep the
  // window from showing for seconds.
  ResetToNew();
  checkPending_ = true;
  return true;
}

void CTolvaneDoc::TryWhenLineIsFree(bool& posted, std::function<void()> again) {
  // One try at a time is posted; a document closed meanwhile is left alone.
  if (posted) return;
  posted = true;
  GetSessionUi().SetStatusText(*this, kLineBusyMessage);
  GetSessionUi().CallLater(kLineBusyRetry, [this, &posted, watch = DocumentWatch(this), again = std::move(again)] {
    if (!watch.Alive()) return;
    posted = false;
    again();
  });
}

void CTolvaneDoc::OnFrameShown() {
  if (!checkPending_) return;
  // A check made meanwhile (Retry Communications, the options) has decided the state.
  if (ConnectionState >= 0) {
    checkPending_ = false;
    return;
  }
  if (LinkBusy()) {
    // A command has the line: the check looks again shortly rather than send into the
    // middle of its exchange.
    TryWhenLineIsFree(checkPosted_, [this] { OnFrameShown(); });
    return;
  }
  checkPending_ = false;
  CheckConnection(false);
  GetSessionUi().RefreshCommands(*this);  // the frames show the state it found
}

bool CTolvaneDoc::SendLoCommand() {
  if (!LineBusyElsewhere()) return DeviceSession::SendLoCommand();
  // Only a controller in program mode has anything to leave.
  if (ConnectionState != 4) return false;
  TryWhenLineIsFree(logoutPosted_, [this] {
    // A check or a dump meanwhile has left program mode or found the controller gone.
    if (ConnectionState == 4) SendLoCommand();
  });
  return false;
}

bool CTolvaneDoc::OnOpenDocument(const std::string& path, std::string* error) {
  // Opened through its template, the document gets a frame: the load's check waits for it.
  openingForFrame_ = GetDocTemplate() != nullptr;
  const bool loaded = LoadDataFile(path, error);
  openingForFrame_ = false;
  if (!loaded) {
    checkPending_ = false;
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CTolvaneDoc::CheckLoadedLink() {
  if (!openingForFrame_) {
    DeviceSession::CheckLoadedLink();
    return;
  }
  ConnectionState = -1;  // undetermined until the check has run
  checkPending_ = true;
}

bool CTolvaneDoc::OnSaveDocument(const std::string& path, std::string* error) {
  // A save ends program mode on the link, which a command under way is still using.
  if (IsDeviceBusy()) {
    if (error) *error = kBusySaveRefused;
    return false;
  }
  if (!SaveDataFile(path, error)) return false;
  SetModifiedFlag(false);
  return true;
}

void CTolvaneDoc::RefuseCloseWhileBusy() const {
  // Its logout is the innermost command: no key stops it, so none is advised.
  if (LeavingProgramMode() && !PausedUnder())
    ShowMessage(LeavingProgramModeCloseText(GetTitle()), MsgButtons::Ok, MsgIcon::Warning);
  else if (Document::IsBusy() || DeviceCommandRunning()) Document::RefuseCloseWhileBusy();
  // No command runs: stopping one is no help.
  else if (FinishedWindowOpen()) ShowMessage(FinishedWindowCloseText(GetTitle()), MsgButtons::Ok, MsgIcon::Warning);
  else if (logoutPosted_) ShowMessage(LogoutPendingCloseText(GetTitle()), MsgButtons::Ok, MsgIcon::Warning);
  else Document::RefuseCloseWhileBusy();
}

bool CTolvaneDoc::SaveModified() {
  if (IsDeviceBusy()) return false;
  return Document::SaveModified();
}

bool CTolvaneDoc::OnCommand(int id) {
  // Offline, the waiting "LO" would no longer go out (it goes only in program mode) and
  // the controller would stay in program mode without a word.
  if (id == device_cmd::kGoOffline && logoutPosted_ && DeviceCommandAllowed(id)) {
    ShowMessage(LogoutPendingOfflineText(GetTitle()), MsgButtons::Ok, MsgIcon::Warning);
    return true;
  }
  return RunDeviceCommand(id);
}

bool CTolvaneDoc::OnUpdateCommand(CmdUI& ui) {
  if (!HandlesDeviceCommand(ui.id)) return false;
  ui.Enable(DeviceCommandAllowed(ui.id));
  return true;
}

std::string CTolvaneDoc::ConnectionText() const {
  if (ConnectionState < 0 || ConnectionState > 4) return "   ";
  return ConnectionStateText[ConnectionState];
}
