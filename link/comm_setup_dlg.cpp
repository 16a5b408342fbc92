#include "link/comm_setup_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/profile.h"
#include "link/comm_settings.h"
#include "link/port_settings_dlg.h"
#include "link/serial_port.h"

CCommSetupDialog::CCommSetupDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Corrant.net Communications Setup"));
  auto* address = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    octets_[i] = new QSpinBox(this);
    octets_[i]->setRange(0, 255);
    octets_[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (i) address->addWidget(new QLabel(QStringLiteral("."), this));
    address->addWidget(octets_[i]);
  }
  port_ = new QComboBox(this);
  port_->addItem(QStringLiteral("TCP/IP"));
  for (int n = 1; n <= kMaxComPort; ++n) port_->addItem(QStringLiteral("Com %1").arg(n));  // row = COM number
  settings_ = new QPushButton(QStringLiteral("Comm Port Settings..."), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Corrant Address:"), this), 0, 0);
  grid->addLayout(address, 0, 1);
  grid->addWidget(
      new QLabel(QStringLiteral("(For a serial connection, only the last octet in the IP address is used)"), this), 1,
      0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Port:"), this), 2, 0);
  grid->addWidget(port_, 2, 1);
  grid->addWidget(settings_, 3, 1);
  grid->addWidget(buttons, 4, 0, 1, 2);

  connect(buttons, &QDialogButtonBox::accepted, this, &CCommSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CCommSetupDialog::reject);
  connect(settings_, &QPushButton::clicked, this, &CCommSetupDialog::OnPortSettings);
  connect(port_, &QComboBox::currentIndexChanged, this, [this] {
    TakeControls();
    settings_->setEnabled(m_nPort != 0);
  });
  runPortSettings = [](CPortSettings& dlg) { return dlg.exec() == QDialog::Accepted; };
}

int CCommSetupDialog::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CCommSetupDialog::OnInitDialog() {
  for (int i = 0; i < 4; ++i) octets_[i]->setValue(static_cast<int>(m_dwAddress >> (24 - 8 * i) & 0xFF));
  port_->setCurrentIndex(m_nPort >= 0 && m_nPort <= kMaxComPort ? m_nPort : 0);
  settings_->setEnabled(m_nPort != 0);
}

void CCommSetupDialog::TakeControls() {
  uint32_t address = 0;
  for (int i = 0; i < 4; ++i) address = address << 8 | static_cast<uint32_t>(octets_[i]->value());
  m_dwAddress = address;
  m_nPort = port_->currentIndex();
}

void CCommSetupDialog::accept() {
  TakeControls();
  QDialog::accept();
}

void CCommSetupDialog::OnPortSettings() {
  TakeControls();
  if (m_nPort == 0) return;
  Profile& profile = GetProfile();
  LineSettings record = ReadPortLineSettings(profile, m_nPort);
  CPortSettings dlg(m_nPort, &record, this);
  dlg.m_nProtocol = ReadPortProtocol(profile, m_nPort);
  dlg.OnInitDialog();
  if (!runPortSettings(dlg)) return;
  WritePortSettings(profile, m_nPort, record, dlg.m_nProtocol);
}
