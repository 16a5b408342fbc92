// A dialog that moves its members into its boxes as it opens and takes them back on OK:
// exec() runs OnInitDialog first, and OK closes the dialog only when DoDataExchange(true)
// accepts the boxes (a refusing check has said why and put the focus on the box).
#pragma once

#include <QDialog>

class CExchangeDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

  virtual void OnInitDialog() = 0;
  // The boxes into the members (save) or back; false when a box is refused.
  virtual bool DoDataExchange(bool save) { return true; }

  int exec() override;
  void accept() override;
};
