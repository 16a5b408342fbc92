// The line editor and the options dialog of an equation set, driven by keys and clicks:
// the target and expression typed, the check shown as it goes, the keypad and the
// register picker, and what the editor refuses.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "equation/equation_dlg.h"
#include "equation/equation_options_dlg.h"
#include "equation_view_fixture.h"
#include "foundation/commands.h"
#include "support/scripted_transfer_host.h"
#include "views/data_item_picker.h"

namespace {

// The line editor opened by Insert: the target chosen with the keyboard, the expression
// typed and left, then OK.
TEST_F(EquationView, InsertTypedLine) {
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    EXPECT_EQ(d.windowTitle(), "Edit Equation Line");
    EXPECT_EQ(dlg.m_cbTarget->count(), 21);
    EXPECT_EQ(Focused(d), dlg.ExpressionBox());
    EXPECT_EQ(dlg.ExpressionBox()->selectedText(), "0");
    EXPECT_EQ(dlg.ResultText()->text(), "TEMPBOOL1 = 0");
    BackTab(d, 3);
    ASSERT_EQ(Focused(d), dlg.m_cbTarget);
    for (int i = 0; i < 6; ++i) QTest::keyClick(dlg.m_cbTarget, Qt::Key_Down);
    EXPECT_EQ(dlg.m_cbTarget->currentText(), "Digital Output #3 (AC)");
    EXPECT_EQ(dlg.NumberBox()->text(), "3");
    EXPECT_FALSE(dlg.NumberBox()->isEnabled());
    for (int i = 0; i < 3; ++i) QTest::keyClick(dlg.m_cbTarget, Qt::Key_Up);
    EXPECT_EQ(dlg.m_cbTarget->currentText(), "User FLOAT register (accessible via comm, etc.)");
    EXPECT_EQ(dlg.NumberBox()->text(), "1");
    EXPECT_TRUE(dlg.NumberBox()->isEnabled());
    Tab(d, 3);
    ASSERT_EQ(Focused(d), dlg.ExpressionBox());
    TypeInFocused(d, "userfloat1+2");
    Tab(d);
    EXPECT_EQ(dlg.ExpressionBox()->text(), "USERFLOAT1 + 2 ");
    EXPECT_EQ(dlg.ResultText()->text(), "USERFLOAT1 = USERFLOAT1 + 2");
    Click(OkButton(d));
  });
  Press(Qt::Key_Insert);
  EXPECT_EQ(Rows(), std::vector<std::string>{"USERFLOAT1 = USERFLOAT1 + 2"});
  ASSERT_EQ(w.doc->m_lines.size(), 1u);
  EXPECT_EQ(w.doc->m_lines[0]->m_nType, kTypeUserFloat);
  EXPECT_EQ(w.doc->m_lines[0]->m_nNumber, 1);
  EXPECT_EQ(w.doc->m_lines[0]->m_strText, "USERFLOAT1 = USERFLOAT1 + 2");
  EXPECT_TRUE(w.doc->IsModified());
  EXPECT_EQ(w.view->CurrentRow(), 0);
}

TEST_F(EquationView, InvalidLineKeepsTheDialogOpen) {
  int attempts = 0;
  OnNextDialog([&](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    BackTab(d, 2);  // the number
    ASSERT_EQ(Focused(d), dlg.NumberBox());
    TypeInFocused(d, "51");
    Tab(d, 2);
    EXPECT_EQ(dlg.ResultText()->text(), "Error 4 - INDEX OUT OF RANGE (Max range for TEMPBOOL is 50)");
    Click(OkButton(d));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Focused(d), dlg.ExpressionBox());
    ++attempts;
    BackTab(d, 2);
    TypeInFocused(d, "5");
    Click(OkButton(d));
    EXPECT_FALSE(d.isVisible());
  });
  Press(Qt::Key_Insert);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"TEMPBOOL5 = 0"});
}

// The empty operator and the assignment typed as operators are refused, and what was
// typed stays in the box for the user to mend.
TEST_F(EquationView, NullAndAssignmentTypedAsOperatorsAreRefused) {
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    for (const char* typed : {":=", "TRUE NULL ON", "USERBOOL1 := 5"}) {
      TypeInFocused(d, typed);
      Tab(d);
      EXPECT_EQ(dlg.ResultText()->text(), "Error 2 - UNRECOGNIZED ENTRY") << typed;
      EXPECT_EQ(dlg.ExpressionBox()->text(), typed);
      Click(OkButton(d));
      EXPECT_TRUE(d.isVisible()) << typed;
      EXPECT_EQ(Focused(d), dlg.ExpressionBox());
    }
    d.reject();
  });
  Press(Qt::Key_Insert);
  EXPECT_TRUE(w.doc->m_lines.empty());
}

TEST_F(EquationView, UserAlarmAndCancel) {
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    BackTab(d, 3);
    for (int i = 0; i < 10; ++i) QTest::keyClick(dlg.m_cbTarget, Qt::Key_Down);
    EXPECT_EQ(dlg.m_cbTarget->currentText(), "User Alarm");
    EXPECT_EQ(dlg.NumberBox()->text(), "0");
    Tab(d, 2);  // the number box is disabled
    ASSERT_EQ(Focused(d), dlg.ExpressionBox());
    // Above 5, or negative: no alarm.
    for (const char* typed : {"7", "-1"}) {
      TypeInFocused(d, typed);
      Tab(d);
      EXPECT_EQ(dlg.ResultText()->text(), "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)") << typed;
      BackTab(d);
    }
    TypeInFocused(d, "5");
    Tab(d);
    EXPECT_EQ(dlg.ResultText()->text(), "Set User Alarm 5");
    d.reject();
  });
  Press(Qt::Key_Insert);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(w.doc->m_lines.empty());
  EXPECT_FALSE(w.doc->IsModified());
}

TEST_F(EquationView, KeypadAndRegisterBuildTheExpression) {
  const DataItemDef* twelve = FindDefByName("011 Add Inj 1 Amount/Cycle");
  ASSERT_NE(twelve, nullptr);
  ASSERT_EQ(twelve->instance_count, 12);
  OnNextDialog([&](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    TypeInFocused(d, "");
    const QString before = dlg.ResultText()->text();
    for (int id : {109, 121, 113}) Click(dlg.KeypadButton(id));  // 7, +, 5
    EXPECT_EQ(dlg.ExpressionBox()->text(), "7 +5");
    EXPECT_EQ(Focused(d), dlg.ExpressionBox());
    EXPECT_EQ(dlg.ResultText()->text(), before);  // no check until the box is left
    EXPECT_FALSE(dlg.KeypadButton(138)->isVisible());
    Click(dlg.KeypadButton(121));
    // The picker: an item of 12 instances, no offset typed.
    OnNextDialog([&](QDialog& picker_dialog) {
      auto& picker = static_cast<CRegisterBrowseDlg&>(picker_dialog);
      QTreeWidget* tree = picker.Tree();
      const auto found = tree->findItems(QString::fromLatin1(twelve->long_name), Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.empty());
      found.front()->parent()->setExpanded(true);
      tree->scrollToItem(found.front());
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
      QTest::keyClick(tree, Qt::Key_Return);
    });
    Click(dlg.RegisterButton());
    EXPECT_EQ(dlg.ExpressionBox()->text(), "7 + 5 + @67960833 ");
    Click(OkButton(d));
  });
  Press(Qt::Key_Insert);
  ASSERT_EQ(w.doc->m_lines.size(), 1u);
  EXPECT_EQ(w.doc->m_lines[0]->GetExpressionText(), "7 + 5 + @67960833 ");
}

TEST_F(EquationView, EnterAndDoubleClickEditTheLine) {
  Fill(3);
  Press(Qt::Key_Down);
  ASSERT_EQ(w.view->CurrentRow(), 0);
  int opened = 0;
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    EXPECT_EQ(dlg.ExpressionBox()->text(), "USERBOOL1");
    TypeInFocused(d, "userbool1 and not userbool2");
    Click(OkButton(d));
  }, &opened);
  Press(Qt::Key_Return);
  EXPECT_EQ(Rows()[0], "TEMPBOOL1 = USERBOOL1 AND NOT USERBOOL2");
  EXPECT_EQ(w.doc->m_lines[0]->m_nOperator[0], 3 | 0x100);

  OnNextDialog([](QDialog& d) { d.reject(); }, &opened);
  const QRect second = w.view->visualItemRect(w.view->item(2));
  QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(Rows()[2], "USERBOOL3 = TEMPBOOL1");

  // Alt with "." or "-" does nothing.
  const std::vector<std::string> rows = Rows();
  Press(Qt::Key_Period, Qt::AltModifier);
  Press(Qt::Key_Minus, Qt::AltModifier);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(w.doc->m_lines.size(), 3u);
}

// A line from a file whose slots hold an operand its text does not show: the list, the
// editor and the dump say so, instead of sending the line without it. A unary operator
// after a comparison is typed and listed where it stands.
TEST_F(EquationView, LineThatWouldLoseAnOperandIsAnError) {
  auto stored = std::make_unique<CEquation>();
  stored->m_nType = kTypeUserFloat;
  stored->m_nNumber = 1;
  stored->m_nOperator[0] = 25;  // LOG, written between two operands
  stored->m_nKind[0] = stored->m_nKind[1] = kOperandUser;
  stored->m_dValue[0] = kTypeUserFloat * 256 + 1;
  stored->m_dValue[1] = kTypeUserFloat * 256 + 2;
  w.doc->m_lines.push_back(std::move(stored));
  w.doc->UpdateAllViews(nullptr);
  EXPECT_EQ(Rows(), std::vector<std::string>{"?"});

  Press(Qt::Key_Down);
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    EXPECT_EQ(dlg.ExpressionBox()->text(), "LOG USERFLOAT1 ");
    EXPECT_EQ(dlg.ResultText()->text(), "Error 5 - SYNTAX ERROR");
    d.reject();
  });
  Press(Qt::Key_Return);
  EXPECT_EQ(w.doc->m_lines[0]->m_nKind[1], kOperandUser);  // the line keeps its data

  ScriptedTransferHost host("4321");
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts().back(),
            "Equation line 1 cannot be downloaded: Error 5 - SYNTAX ERROR\nCorrect the line and try again.");
  EXPECT_EQ(host.controller_asked, 0);

  OnNextDialog([](QDialog& d) {
    TypeInFocused(d, "userfloat1>not userbool1");
    Click(OkButton(d));
  });
  Press(Qt::Key_Return);
  EXPECT_EQ(Rows(), std::vector<std::string>{"USERFLOAT1 = USERFLOAT1 > NOT USERBOOL1"});
}

TEST_F(EquationView, OptionsDialog) {
  OnNextDialog([](QDialog& d) {
    auto& dlg = static_cast<CEquationOptionsDlg&>(d);
    EXPECT_EQ(Focused(d), dlg.NameBox());
    TypeInFocused(d, "Loading bay 3");
    Tab(d);
    QTest::keyClick(Focused(d), Qt::Key_Space);
    QTest::keyClick(Focused(d), Qt::Key_Return);
  });
  Menu(CEquationView::kOptions);
  EXPECT_EQ(w.doc->m_strName, "Loading bay 3");
  EXPECT_EQ(w.doc->m_bDisableAll, 1);
  EXPECT_TRUE(w.doc->IsModified());
}

}  // namespace
