// Four fields of 0 to 255 that edit an IPv4 address, first octet the most significant
// byte. The spin boxes can never hold an invalid address.
#pragma once

#include <cstdint>

#include <QWidget>

class QSpinBox;

class CIPAddressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CIPAddressCtrl(QWidget* parent = nullptr);

  void SetAddress(uint32_t address);
  uint32_t GetAddress() const;
  // Field i (0 to 3), named "octet<i>".
  QSpinBox* Octet(int i) const { return octets_[i]; }

 private:
  QSpinBox* octets_[4];
};
