/*
 * Builds a form of four lists and maps it to the caller's record. OnInitDialog loads the rows from
 * the record and from the public fields, and accept reads them back, writing the baud and
 * data/parity rows into the record. The caller fills m_nProtocol, m_strDevice and m_devices
 * between construction and OnInitDialog.
 */
#include "link/port_settings_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "link/comm_settings.h"

namespace {

// Adds the first `count` texts in order, so a row index is also the index into that table.
QComboBox* MakeList(QWidget* parent, const char* const* rows, int count) {
  auto* combo = new QComboBox(parent);
  for (int i = 0; i < count; ++i) combo->addItem(QString::fromLatin1(rows[i]));
  return combo;
}

}  // namespace

CPortSettings::CPortSettings(int comNumber, LineSettings* record, QWidget* parent)
    : QDialog(parent), m_nPort(comNumber), m_pDCB(record) {
  setWindowTitle(QStringLiteral("Port Settings - COM%1").arg(comNumber));
  device_ = new QComboBox(this);
  device_->setEditable(true);
  device_->setInsertPolicy(QComboBox::NoInsert);
  device_->setMinimumContentsLength(28);
  baud_ = MakeList(this, kBaudRowTexts, kBaudRowCount);
  dataParity_ = MakeList(this, kDataParityRowTexts, kDataParityRowCount);
  protocol_ = MakeList(this, kProtocolRowTexts, kProtocolRowCount);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Device:"), device_);
  form->addRow(QStringLiteral("Baud Rate:"), baud_);
  form->addRow(QStringLiteral("Data/Parity:"), dataParity_);
  form->addRow(QStringLiteral("Protocol:"), protocol_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CPortSettings::OnInitDialog() {
  const PortSettingsRows rows = RowsFromLineSettings(*m_pDCB);
  m_nBaud = rows.baud;
  m_nDataParity = rows.dataParity;
  baud_->setCurrentIndex(m_nBaud);
  dataParity_->setCurrentIndex(m_nDataParity);
  // A protocol index outside the list's rows shows row 0 rather than leaving the list unselected.
  protocol_->setCurrentIndex(m_nProtocol >= 0 && m_nProtocol < kProtocolRowCount ? m_nProtocol : 0);
  device_->clear();
  for (const std::string& d : m_devices) device_->addItem(QString::fromStdString(d));
  const QString current = QString::fromStdString(m_strDevice);
  // findText gives -1 for a path not in the list; setting index -1 clears the selection before the
  // text is put back.
  const int row = device_->findText(current);
  device_->setCurrentIndex(row);
  if (row < 0) device_->setEditText(current);  // a device not present now, or typed earlier
}

void CPortSettings::accept() {
  m_nBaud = baud_->currentIndex();
  m_nDataParity = dataParity_->currentIndex();
  m_nProtocol = protocol_->currentIndex();
  // An empty text keeps the port's default device, and spaces typed around a path are dropped.
  m_strDevice = device_->currentText().trimmed().toStdString();
  // Only baud and data/parity go into the record; protocol and device stay in the public fields
  // for the caller.
  ApplyPortSettingsRows({m_nBaud, m_nDataParity}, *m_pDCB);
  QDialog::accept();
}
