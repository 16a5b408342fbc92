/*
 * Edits m_nPort and m_dwAddress: exec loads them into the controls, each change of the port list
 * copies the controls back, and OK checks the choice before closing. The port settings button
 * opens the chosen COM port's settings from the profile. It writes them back only when that dialog
 * ends with OK.
 */
#include "link/comm_setup_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

#include "widgets/dialog_buttons.h"
#include "widgets/context_help.h"
#include "widgets/ip_address_ctrl.h"
#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "link/com_protocol.h"
#include "link/comm_settings.h"
#include "link/port_settings_dlg.h"
#include "link/serial_devices.h"
#include "link/serial_port.h"

namespace {

constexpr int kCommSetupHelpId = 140;

// Row 0 is TCP/IP, so only rows 1 to kMaxComPort have port settings.
bool IsComRow(int port) { return port >= 1 && port <= kMaxComPort; }

}  // namespace

CCommSetupDialog::CCommSetupDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Corrant.net Communications Setup"));
  address_ = new CIPAddressCtrl(this);
  port_ = new QComboBox(this);
  port_->addItem(QStringLiteral("TCP/IP"));
  for (int n = 1; n <= kMaxComPort; ++n) port_->addItem(QStringLiteral("Com %1").arg(n));  // row = COM number
  settings_ = new QPushButton(QStringLiteral("Comm Port Settings..."), this);
  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Corrant Address:"), this), 0, 0);
  grid->addWidget(address_, 0, 1);
  grid->addWidget(
      new QLabel(QStringLiteral("(For a serial connection, only the last octet in the IP address is used)"), this), 1,
      0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Port:"), this), 2, 0);
  grid->addWidget(port_, 2, 1);
  grid->addWidget(settings_, 3, 1);
  grid->addWidget(buttons, 4, 0, 1, 2);

  connect(settings_, &QPushButton::clicked, this, &CCommSetupDialog::OnPortSettings);
  // Keeps the members current as the user picks a port, and offers port settings only on a COM
  // row.
  connect(port_, &QComboBox::currentIndexChanged, this, [this] {
    TakeControls();
    settings_->setEnabled(IsComRow(m_nPort));
  });
  // By default the port settings dialog runs modally.
  runPortSettings = [](CPortSettings& dlg) { return dlg.exec() == QDialog::Accepted; };
}

int CCommSetupDialog::exec() {
  // Members set after construction reach the controls here, before the dialog shows.
  OnInitDialog();
  return QDialog::exec();
}

void CCommSetupDialog::OnInitDialog() {
  // The address goes in first: setting the port row below may fire the change handler, which reads
  // the address back into m_dwAddress.
  address_->SetAddress(m_dwAddress);
  // A port that names no row (a damaged file's) shows as no choice at all rather than as
  // TCP/IP: the user must choose one.
  port_->setCurrentIndex(m_nPort >= 0 && m_nPort <= kMaxComPort ? m_nPort : -1);
  // Read from the list, because an unchanged row fires no change handler to enable the button.
  settings_->setEnabled(IsComRow(port_->currentIndex()));
  SetContextHelpId(this, kCommSetupHelpId);
}

QLineEdit* CCommSetupDialog::Octet(int i) const { return address_->Octet(i); }

void CCommSetupDialog::TakeControls() {
  m_dwAddress = address_->GetAddress();
  m_nPort = port_->currentIndex();
}

void CCommSetupDialog::accept() {
  TakeControls();
  // A list with no row chosen gives -1.
  if (m_nPort < 0) {
    ShowMessage("Choose the port the controller is reached by: TCP/IP or a COM port.");
    port_->setFocus();
    return;
  }
  // A serial frame carries the unit address in two digits.
  if (m_nPort != 0 && (m_dwAddress & 0xFF) > kMaxUnitAddress) {
    ShowMessage("For a serial connection the last octet of the address is the unit address, 0 to 99.");
    address_->Octet(3)->setFocus();
    return;
  }
  QDialog::accept();
}

void CCommSetupDialog::OnPortSettings() {
  TakeControls();
  if (!IsComRow(m_nPort)) return;
  Profile& profile = GetProfile();
  // A port with no saved settings gets the profile defaults. The dialog is given the record by
  // address, and whatever the record holds after OK is what gets written.
  LineSettings record = ReadPortLineSettings(profile, m_nPort);
  CPortSettings dlg(m_nPort, &record, this);
  dlg.m_nProtocol = ReadPortProtocol(profile, m_nPort);
  dlg.m_strDevice = ReadPortDevice(profile, m_nPort);
  dlg.m_devices = ListSerialDevices(m_strDeviceFolder);
  dlg.OnInitDialog();
  // Cancel writes nothing to the profile.
  if (!runPortSettings(dlg)) return;
  ProfileBatch batch(profile);
  WritePortSettings(profile, m_nPort, record, dlg.m_nProtocol);
  WritePortDevice(profile, m_nPort, dlg.m_strDevice);
}
