// Asks for the controller's access code, which is also the password of its file server.
#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

class CPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CPasswordDialog(QWidget* parent = nullptr);
  // The code typed, after OK.
  std::string m_strPassword;
  QLineEdit* CodeEdit() const { return edit_; }

 public slots:
  void accept() override;

 private:
  QLineEdit* edit_;
};
