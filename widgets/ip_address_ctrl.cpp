#include "widgets/ip_address_ctrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), this));
    octets_[i] = new QSpinBox(this);
    octets_[i]->setRange(0, 255);
    octets_[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
    octets_[i]->setObjectName(QStringLiteral("octet%1").arg(i));
    row->addWidget(octets_[i]);
  }
}

void CIPAddressCtrl::SetAddress(uint32_t address) {
  for (int i = 0; i < 4; ++i) octets_[i]->setValue(static_cast<int>((address >> (24 - 8 * i)) & 0xFFu));
}

uint32_t CIPAddressCtrl::GetAddress() const {
  uint32_t address = 0;
  for (QSpinBox* octet : octets_) address = (address << 8) | static_cast<uint32_t>(octet->value() & 0xFF);
  return address;
}
