// The find dialog's text box: Enter puts the typed text at the top of its history,
// which keeps the 15 newest entries.
#pragma once

#include <QComboBox>

class CSearchBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kHistorySize = 15;
  explicit CSearchBox(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // True when the key was Enter and has been taken.
  bool HandleKey(QKeyEvent* event);
};
