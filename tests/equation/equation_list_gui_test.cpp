// The equation list and its commands: lines inserted, moved, cut, copied and pasted within
// a set and into another, the fifty lines the controller takes, and the lines that the list
// cannot show as they are.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "equation/equation_compiler.h"
#include "equation_view_fixture.h"
#include "foundation/commands.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/scripted_transfer_host.h"
#include "support/temp_dir.h"

namespace {

constexpr char kFull[] = "Cannot add any more equation lines... maximum reached";

TEST_F(EquationView, FiftyLinesAreTheMost) {
  Fill(50);
  Press(Qt::Key_Down);  // the first key gives the list its current row, the first
  Press(Qt::Key_End);
  Menu(cmd::kEditCopy);

  Press(Qt::Key_Insert);
  Menu(cmd::kEditPaste);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{kFull, kFull}));
  EXPECT_EQ(w.doc->m_lines.size(), 50u);
  // Editing, moving and deleting still work.
  Press(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(w.view->CurrentRow(), 48);
  EXPECT_EQ(Rows()[48], "USERBOOL50 = TEMPBOOL1");
  Press(Qt::Key_Delete);
  EXPECT_EQ(w.doc->m_lines.size(), 49u);
}

TEST_F(EquationView, LineThatLostItsTemporaryShowsAQuestionMark) {
  Fill(2);
  AddComment(*w.doc, "a note");
  w.doc->UpdateAllViews(nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERBOOL2 = TEMPBOOL1", ";  a note"}));
  Press(Qt::Key_Down);
  Press(Qt::Key_Delete);  // no confirmation
  w.doc->UpdateAllViews(nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"?", ";  a note"}));
  EXPECT_EQ(w.doc->m_lines[0]->GetExpressionText(), "TEMPBOOL1");  // the line keeps its data
  // The dump names it.
  ScriptedTransferHost host("4321");
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts().back(),
            "Equation line 1 cannot be downloaded: Error 9 - TEMP USED BEFORE DEFINITION\n"
            "Correct the line and try again.");
  EXPECT_EQ(host.controller_asked, 0);
}

TEST_F(EquationView, InsertMoveAndClipboard) {
  // Insert with no current row puts the line first.
  Fill(2);
  ASSERT_EQ(w.view->CurrentRow(), -1);
  OnNextDialog([](QDialog& d) {
    TypeInFocused(d, "TRUE");
    Click(OkButton(d));
  });
  Press(Qt::Key_Insert);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"TEMPBOOL1 = TRUE", "TEMPBOOL1 = USERBOOL1", "USERBOOL2 = TEMPBOOL1"}));
  EquationWindows::Activate(w);  // the frame is active again once the dialog has gone

  // Moves stop at the ends.
  Press(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(w.view->CurrentRow(), 0);
  Press(Qt::Key_Down, Qt::ControlModifier);
  Press(Qt::Key_Down, Qt::ControlModifier);
  Press(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERBOOL2 = TEMPBOOL1", "TEMPBOOL1 = TRUE"}));
  EXPECT_EQ(w.view->CurrentRow(), 2);
  EXPECT_EQ(w.doc->m_lines[2]->m_strText, "TEMPBOOL1 = TRUE");

  // Cut and paste moves a line; a copy pasted twice gives two lines of their own.
  Press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(w.doc->m_lines.size(), 2u);
  Press(Qt::Key_Home);
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "TEMPBOOL1 = TRUE", "USERBOOL2 = TEMPBOOL1"}));
  Press(Qt::Key_C, Qt::ControlModifier);
  Press(Qt::Key_V, Qt::ControlModifier);
  Press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(w.doc->m_lines.size(), 5u);
  EXPECT_NE(w.doc->m_lines[2].get(), w.doc->m_lines[3].get());
  EXPECT_EQ(*w.doc->m_lines[2], *w.doc->m_lines[3]);
  w.doc->m_lines[3]->Disable();
  EXPECT_EQ(w.doc->m_lines[2]->m_bDisabled, 0);
}

TEST_F(EquationView, PasteIntoAnotherSet) {
  AddLine(*w.doc, kTypeTempFloat, 2, "USERFLOAT1 * 2.5");
  AddComment(*w.doc, "keep this text");
  AddLine(*w.doc, kTypeUserFloat, 3, "TEMPFLOAT2 - 1.2345678");
  w.doc->UpdateAllViews(nullptr);
  EquationWindows::Window other = windows.Open();
  ASSERT_NE(other.view, nullptr);
  AddLine(*other.doc, kTypeUserBool, 9, "USERBOOL8");
  other.doc->UpdateAllViews(nullptr);

  ASSERT_EQ(other.view->CurrentRow(), -1);
  for (int row : {2, 1}) {
    EquationWindows::Activate(w);
    Press(Qt::Key_Down);
    w.view->setCurrentRow(row);
    Press(Qt::Key_C, Qt::ControlModifier);
    EquationWindows::Activate(other);
    QTest::keyClick(other.view, Qt::Key_V, Qt::ControlModifier);
  }
  // The first paste goes to the top (no current row), the second after it. The pasted
  // line's temporary is not defined in this set; the comment keeps its text.
  EXPECT_EQ(Rows(other), (std::vector<std::string>{"?", ";  keep this text", "USERBOOL9 = USERBOOL8"}));
  EXPECT_EQ(other.doc->m_lines[0]->GetExpressionText(), "TEMPFLOAT2 - 1.2345678 ");
  EXPECT_EQ(other.doc->m_lines[1]->m_strText, ";  keep this text");
  EXPECT_TRUE(other.doc->IsModified());
}

// A set file of more lines than the controller takes opens and can be edited and printed;
// a dump names the limit until 50 lines are left.
TEST_F(EquationView, SixtyLineSetOpensAndItsDumpNamesTheLimit) {
  TempDir dir;
  const std::string path = dir.File("SIXTY.EQT");
  {
    CEquationDoc sixty;
    AddLine(sixty, kTypeTempBool, 1, "USERBOOL1");
    for (int i = 2; i <= 60; ++i) AddLine(sixty, kTypeUserFloat, (i - 1) % 50 + 1, "TEMPBOOL1");
    std::string error;
    ASSERT_TRUE(sixty.OnSaveDocument(path, &error)) << error;
  }
  EquationWindows::Window set = windows.Open(path);
  ASSERT_NE(set.view, nullptr);
  w = set;
  ASSERT_EQ(Rows().size(), 60u);
  EXPECT_EQ(Rows()[59], "USERFLOAT10 = TEMPBOOL1");

  set.view->setCurrentRow(59);
  OnNextDialog([&](QDialog& d) {
    TypeInFocused(d, "USERBOOL2");
    Click(OkButton(d));
  });
  Press(Qt::Key_Return);
  EXPECT_EQ(Rows()[59], "USERFLOAT10 = USERBOOL2");

  TempDir print_dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = print_dir.File("sixty.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  {
    QPainter painter(&printer);
    set.view->OnPrint(painter, printer);
  }
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_TRUE(PdfPageText(pdf, 2).contains(QStringLiteral("USERFLOAT10 = USERBOOL2")));

  Menu(cmd::kDumpAll);
  const std::string limit =
      "The equation set holds 60 lines; Corrant.net takes at most 50.\nDelete lines until 50 or fewer remain and try again.";
  EXPECT_EQ(messages.texts(), std::vector<std::string>{limit});
  for (int i = 0; i < 10; ++i) Menu(CEquationView::kDeleteLine);
  EXPECT_EQ(set.doc->m_lines.size(), 50u);
  EXPECT_EQ(CheckEquationSetForDump(*set.doc), "");
}

}  // namespace
