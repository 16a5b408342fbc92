// The communications set-up dialog: the port (TCP/IP or COM1 to COM99) and the
// controller's address; from it, the port settings of a COM port, which are kept in the
// profile per port and saved when that dialog ends with OK.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class CIPAddressCtrl;
class CPortSettings;
class QComboBox;
class QLineEdit;
class QPushButton;

class CCommSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CCommSetupDialog(QWidget* parent = nullptr);

  int m_nPort = 0;          // 0 TCP/IP, n COM n; -1 none chosen
  uint32_t m_dwAddress = 0; // first octet in the high byte

  // Where the port settings look for serial devices. Tests replace it.
  std::string m_strDeviceFolder = "/dev";

  // Runs the port settings dialog; true on OK. Tests replace it.
  std::function<bool(CPortSettings&)> runPortSettings;

  int exec() override;
  void accept() override;
  // Moves the members into the controls and enables the port settings button. A port
  // outside 0 to 99 shows no choice, and OK waits for one.
  void OnInitDialog();
  // The port settings of the chosen COM port.
  void OnPortSettings();

  QComboBox* PortCombo() const { return port_; }
  QPushButton* PortSettingsButton() const { return settings_; }
  QLineEdit* Octet(int i) const;

 private:
  void TakeControls();

  CIPAddressCtrl* address_;
  QComboBox* port_;
  QPushButton* settings_;
};
