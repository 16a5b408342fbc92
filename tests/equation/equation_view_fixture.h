// The equation set's window as the tests meet it: a set opened in its frame, its list
// driven by keys, its menu commands clicked, and the dialogs a key opens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "equation_gui_support.h"
#include "equation_test_support.h"
#include "support/scripted_messages.h"

class EquationView : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    w = windows.Open();
    ASSERT_NE(w.view, nullptr);
  }

  std::vector<std::string> Rows(const EquationWindows::Window& in) {
    std::vector<std::string> rows;
    for (int r = 0; r < in.view->count(); ++r) rows.push_back(in.view->item(r)->text().toStdString());
    return rows;
  }
  std::vector<std::string> Rows() { return Rows(w); }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w.view, static_cast<Qt::Key>(key), mods);
  }
  // A menu command, as a click on its menu item.
  void Menu(int id, const EquationWindows::Window& in) {
    in.frame->UpdateCommands();
    in.frame->Action(id)->trigger();
  }
  void Menu(int id) { Menu(id, w); }
  void Fill(int lines) {
    AddLine(*w.doc, kTypeTempBool, 1, "USERBOOL1");
    for (int i = 2; i <= lines; ++i) AddLine(*w.doc, kTypeUserBool, i, "TEMPBOOL1");
    w.doc->UpdateAllViews(nullptr);
  }
  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  static QPushButton* OkButton(QDialog& d) {
    return d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }

  ScriptedMessages messages;
  EquationWindows windows;
  EquationWindows::Window w;
};
