// Answers a real message box as the user does, for tests of the box's own input.
#pragma once

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "support/modal_dialogs.h"

// How the user answers a box.
enum class BoxAnswer { Enter, Escape, Click };

// A name for the answer in a test's name.
inline const char* BoxAnswerName(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Enter: return "Enter";
    case BoxAnswer::Escape: return "Escape";
    case BoxAnswer::Click: return "Click";
  }
  return "";
}

// Answers `box` with Enter or Escape typed into its focused widget, or a click on its OK
// button, and tells whether that closed it. A box that ignored the answer is closed here,
// so that a box that takes no input fails its test instead of hanging it.
inline bool AnswerBox(QMessageBox& box, BoxAnswer answer) {
  QWidget* focused = Focused(box);
  switch (answer) {
    case BoxAnswer::Enter: QTest::keyClick(focused, Qt::Key_Return); break;
    case BoxAnswer::Escape: QTest::keyClick(focused, Qt::Key_Escape); break;
    case BoxAnswer::Click: QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); break;
  }
  const bool closed = !box.isVisible();
  if (!closed) box.done(QMessageBox::Cancel);
  return closed;
}
