/*
 * Answers a designer's transfer on the program's side. ChooseController picks an open
 * configuration document and checks that it has a protocol whose stream is a network link. It then
 * hands back the address and two callbacks that query the document later. AskAccessCode shows the
 * password dialog and passes on what was typed.
 */
#include "app/designer_transfer_host.h"

#include "widgets/password_dialog.h"
#include "app/tolvane_app.h"
#include "config/tolvane_doc.h"
#include "link/com_protocol.h"
#include "link/com_stream.h"

ControllerChoice AppDesignerTransferHost::ChooseController(QWidget*) {
  ControllerChoice choice;
  if (app_.DeviceDocumentCount() == 0) {
    choice.result = ControllerChoice::Result::kNoDocument;
    return choice;
  }
  CTolvaneDoc* doc = app_.ChooseDeviceDocument();
  if (!doc) return choice;
  if (!doc->m_pProtocol) {
    choice.result = ControllerChoice::Result::kNoProtocol;
    return choice;
  }
  ComStream* port = doc->m_pProtocol->Stream();
  if (!port || !port->IsNetwork()) {
    choice.result = ControllerChoice::Result::kNotNetwork;
    return choice;
  }
  choice.result = ControllerChoice::Result::kChosen;
  choice.address = doc->m_dwAddress;
  // Both callbacks capture the raw document pointer. They must run only while that document is
  // still open.
  choice.device_revision = [doc]() -> std::optional<float> {
    // The query waits for the controller with no progress window: the user's Escape
    // stops it, and the designer then goes no further.
    DeviceSession::UserStop stop(*doc);
    const float revision = doc->GetDeviceRevision();
    if (stop.Requested()) return std::nullopt;
    return revision;
  };
  choice.link_busy = [doc] { return doc->LinkBusy(); };
  return choice;
}

bool AppDesignerTransferHost::AskAccessCode(QWidget* owner, std::string* access_code) {
  CPasswordDialog dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  *access_code = dialog.m_strPassword;
  return true;
}
