// The port settings dialog: one COM port's serial device, baud rate, data bits and
// parity, and framing protocol; the line settings are edited in the caller's record.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "link/line_settings.h"

class QComboBox;

class CPortSettings : public QDialog {
  Q_OBJECT
 public:
  // `record` is edited in place on OK. The caller sets m_nProtocol, m_strDevice and
  // m_devices before OnInitDialog and reads m_nProtocol and m_strDevice after OK.
  CPortSettings(int comNumber, LineSettings* record, QWidget* parent = nullptr);

  int m_nPort;
  LineSettings* m_pDCB;
  int m_nBaud = 0;
  int m_nDataParity = 0;
  int m_nProtocol = 0;
  std::string m_strDevice;             // the device path; empty for the port's default
  std::vector<std::string> m_devices;  // the devices the list offers

  QComboBox* BaudCombo() const { return baud_; }
  QComboBox* DataParityCombo() const { return dataParity_; }
  QComboBox* ProtocolCombo() const { return protocol_; }
  QComboBox* DeviceCombo() const { return device_; }

  // The rows of the record and of m_nProtocol into the lists.
  void OnInitDialog();
  void accept() override;

 private:
  QComboBox* baud_;
  QComboBox* dataParity_;
  QComboBox* protocol_;
  QComboBox* device_;  // a list of the devices present that also takes a typed path
};
