/*
 * Enter is caught both on the editor, via an event filter, and on the box; each fresh press puts
 * the text first and drops the oldest past kHistorySize.
 */
#include "widgets/search_box.h"

#include <QKeyEvent>
#include <QLineEdit>

CSearchBox::CSearchBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // the history is kept here, not by the combo box
  setDuplicatesEnabled(true);
  lineEdit()->installEventFilter(this);
}

bool CSearchBox::HandleKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // Held Enter repeats are still taken, so the dialog never sees them, but they add no entry.
  if (!event->isAutoRepeat()) {
    QString text = currentText();
    insertItem(0, text);
    setCurrentIndex(0);
    if (count() > kHistorySize) removeItem(count() - 1);
  }
  event->accept();
  return true;  // never presses the default button
}

bool CSearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Accepting the override keeps Enter from firing a shortcut, so it arrives here as a key
      // press.
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      return HandleKey(key);
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void CSearchBox::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QComboBox::keyPressEvent(event);
}
