/*
 * Keeps the main window in a static QPointer, which reads null once that widget is destroyed.
 */
#include "widgets/main_window.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& Slot() {
  static QPointer<QWidget> main_window;
  return main_window;
}
}  // namespace

QWidget* MainWindowWidget() { return Slot().data(); }
void SetMainWindowWidget(QWidget* window) { Slot() = window; }
