// Driving a modal dialog from a GUI test: act on it once its event loop runs, and type
// into its focused box as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

// Runs `act` on the modal dialog that opens next, once its event loop runs. `act` must
// close it. Counts the dialogs it acted on in *opened when given.
inline void OnNextDialog(std::function<void(QDialog&)> act, int* opened = nullptr) {
  QTimer::singleShot(0, [act, opened] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    QApplication::setActiveWindow(dialog);  // as a shown modal dialog is: focus events reach it
    if (opened) ++*opened;
    act(*dialog);
  });
}

// The widget of `dialog` that has the keyboard focus.
inline QWidget* Focused(QDialog& dialog) { return dialog.focusWidget() ? dialog.focusWidget() : &dialog; }

// Replaces the text of the focused box by typing.
inline void TypeInFocused(QDialog& dialog, const char* text) {
  QWidget* box = Focused(dialog);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, QString::fromLatin1(text));
}

// Types `text` into the focused widget of `widget` (or into `widget` itself) key by key;
// letters beyond ASCII come as a keyboard of that language sends them.
inline void TypeLetters(QWidget& widget, const QString& text) {
  for (QChar c : text) {
    QWidget* focus = widget.focusWidget() ? widget.focusWidget() : &widget;
    QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}

inline void Tab(QDialog& dialog, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(Focused(dialog), Qt::Key_Tab);
}
inline void BackTab(QDialog& dialog, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(Focused(dialog), Qt::Key_Backtab, Qt::ShiftModifier);
}

// For its life, any modal window that opens (a box the scripted message service did not
// take, a Save As dialog) fails the test and is closed, so that the test goes on to fail
// rather than wait for a user.
class UnexpectedDialogGuard {
 public:
  UnexpectedDialogGuard() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      ADD_FAILURE() << "an unexpected " << modal->metaObject()->className() << " opened: \""
                    << modal->windowTitle().toStdString() << "\"";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    timer_.start(20);
  }

 private:
  QTimer timer_;
};
