// The port settings dialog: one COM port's baud rate, data bits and parity, and framing
// protocol, edited in the caller's line settings record.
#pragma once

#include <QDialog>

#include "link/line_settings.h"

class QComboBox;

class CPortSettings : public QDialog {
  Q_OBJECT
 public:
  // `record` is edited in place on OK. The caller sets m_nProtocol before exec() and
  // reads it after.
  CPortSettings(int comNumber, LineSettings* record, QWidget* parent = nullptr);

  int m_nPort;
  LineSettings* m_pDCB;
  int m_nBaud = 0;
  int m_nDataParity = 0;
  int m_nProtocol = 0;

  QComboBox* BaudCombo() const { return baud_; }
  QComboBox* DataParityCombo() const { return dataParity_; }
  QComboBox* ProtocolCombo() const { return protocol_; }

  // The rows of the record and of m_nProtocol into the lists.
  void OnInitDialog();
  void accept() override;

 private:
  QComboBox* baud_;
  QComboBox* dataParity_;
  QComboBox* protocol_;
};
