// Lets the user pick one row of a list of texts; -1 when none was picked.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QListWidget;

class CStringArrayDialog : public QDialog {
  Q_OBJECT
 public:
  // `rows` must outlive the dialog.
  explicit CStringArrayDialog(const std::vector<std::string>* rows, QWidget* parent = nullptr);
  int m_nSelected = -1;
  QListWidget* List() const { return list_; }

 public slots:
  void accept() override;

 private:
  const std::vector<std::string>* rows_;
  QListWidget* list_;
};
