// The equation list, its line editor and options dialog, driven by keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "equation/equation_compiler.h"
#include "equation/equation_dlg.h"
#include "equation/equation_options_dlg.h"
#include "equation_gui_support.h"
#include "equation_test_support.h"
#include "foundation/commands.h"
#include "foundation/crc32.h"
#include "foundation/file_io.h"
#include "foundation/profile.h"
#include "support/bytes.h"
#include "foundation/local_time.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/ftp_server.h"
#include "support/scripted_messages.h"
#include "support/scripted_transfer_host.h"
#include "support/temp_dir.h"
#include "views/data_item_picker.h"
#include "widgets/char_set_text.h"
#include "widgets/print_commands.h"
#include "widgets/find_dialog.h"

namespace {

constexpr char kFull[] = "Cannot add any more equation lines... maximum reached";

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
    TypeInFocused(d, "7");
    Tab(d);
    EXPECT_EQ(dlg.ResultText()->text(), "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)");
    BackTab(d);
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

TEST_F(EquationView, PrintingPutsFiftyTwoRowsOnTheFirstPage) {
  TempDir dir;
  for (int lines : {52, 53, 60}) {
    w.doc->m_lines.clear();
    for (int i = 0; i < lines; ++i) AddComment(*w.doc, "row");
    w.doc->UpdateAllViews(nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QString::fromStdString(dir.File("print" + std::to_string(lines) + ".pdf"));
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    w.view->OnPrint(painter, printer);
    painter.end();
    EXPECT_EQ(PdfPageCount(path.toStdString()), lines <= 52 ? 1 : 2) << lines;
  }
}

// Print Direct prints on the application printer (the one Print Setup sets up), only the
// pages of a chosen range, the heading with page 1 alone.
TEST_F(EquationView, PrintDirectUsesTheApplicationPrinterAndItsRange) {
  for (int i = 1; i <= 60; ++i) AddComment(*w.doc, "row " + std::to_string(i));
  w.doc->UpdateAllViews(nullptr);
  TempDir dir;
  QPrinter& printer = ApplicationPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString year = QStringLiteral(", %1 ").arg(LocalNow().tm_year + 1900);

  const std::string whole = dir.File("whole.pdf");
  printer.setOutputFileName(QString::fromStdString(whole));
  Menu(cmd::kFilePrintDirect);
  EXPECT_EQ(PdfPageCount(whole), 2);
  EXPECT_TRUE(PdfPageText(whole, 1).contains(year));
  EXPECT_TRUE(PdfPageText(whole, 2).contains(QStringLiteral("row 60")));

  const std::string second = dir.File("second.pdf");
  printer.setOutputFileName(QString::fromStdString(second));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 2);
  Menu(cmd::kFilePrintDirect);
  EXPECT_EQ(PdfPageCount(second), 1);
  const QString page = PdfPageText(second, 1);
  EXPECT_FALSE(page.contains(year)) << page.left(80).toStdString();
  EXPECT_TRUE(page.trimmed().startsWith(QStringLiteral("; row 53"))) << page.left(80).toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("row 60")));
  EXPECT_TRUE(messages.texts().empty());
  ResetApplicationPrinter();
}

// The general options' code page, chosen by each test in a profile of its own.
class EquationLetters : public EquationView {
 protected:
  void SetUp() override {
    SetProfile(&profile);
    EquationView::SetUp();
  }
  void TearDown() override { SetProfile(nullptr); }
  void UseCharSet(int char_set) { profile.WriteInt("ParamView", "TextCharSet", char_set); }

  // From the expression of a new line: the target "Comment Only" chosen with the keys, and
  // the focus back in the expression.
  static void ChooseComment(QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    BackTab(d, 3);
    ASSERT_EQ(Focused(d), dlg.m_cbTarget);
    QTest::keyClick(dlg.m_cbTarget, Qt::Key_End);
    QTest::keyClick(dlg.m_cbTarget, Qt::Key_Up);
    ASSERT_EQ(dlg.m_cbTarget->currentText(), "Comment Only");
    Tab(d, 3);
    ASSERT_EQ(Focused(d), dlg.ExpressionBox());
  }
  // Types `text` over what the focused box holds.
  static void TypeOver(QDialog& d, const QString& text) {
    QTest::keyClick(Focused(d), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Focused(d), Qt::Key_Backspace);
    TypeLetters(d, text);
  }
  static std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, &bytes, &error)) << error;
    return bytes;
  }

  MemoryProfile profile;
};

// The ".EQT"'s header, its first 94 bytes: the signature, then the program's title and
// copyright, 43 bytes each.
std::vector<uint8_t> HeaderBytes() {
  std::vector<uint8_t> file = HexBytes("6877 0000 8fc2753e");
  for (const std::string t : {"TOLVANE EquationSet(.EQT)", "Copyright Corrant Controls"}) {
    file.insert(file.end(), t.begin(), t.end());
    file.insert(file.end(), 43 - t.size(), 0);
  }
  return file;
}

// The ".EQT" of one comment line and a name, from the name on (the header takes the first
// 94 bytes): 43 name bytes, the flag, the count, the class record, type 19 and the text.
std::vector<uint8_t> NameAndCommentBytes(const std::vector<uint8_t>& name, const std::vector<uint8_t>& comment) {
  std::vector<uint8_t> out = name;
  out.resize(43, 0);
  const std::vector<uint8_t> middle = HexBytes("00000000 0100 ffff 0000 0900 4345717561 74696f6e 13000000");
  out.insert(out.end(), middle.begin(), middle.end());
  out.push_back(static_cast<uint8_t>(3 + comment.size()));
  out.insert(out.end(), {0x3B, 0x20, 0x20});
  out.insert(out.end(), comment.begin(), comment.end());
  return out;
}

// A comment typed into the line editor and a name typed into the options are the bytes of
// the options' code page in the set, its file, the list, the reopened set and the printout.
TEST_F(EquationLetters, CommentsAndNamesAreBytesOfTheOptionsCodePage) {
  TempDir dir;
  const struct {
    int char_set;
    const char16_t* comment;
    const char* comment_bytes;  // worked out from the published DOS 852 and 866 tables
    const char16_t* name;
    const char* name_bytes;
  } cases[] = {
      {0, u"V\u00FDpo\u010Det pr\u016Ftoku \u017E", "56 ec 70 6f 9f 65 74 20 70 72 85 74 6f 6b 75 20 a7",
       u"Sada \u010Derp\u00E1n\u00ED", "53 61 64 61 20 9f 65 72 70 a0 6e a1"},
      {1, u"\u0420\u0430\u0441\u0447\u0451\u0442 \u0440\u0430\u0441\u0445\u043E\u0434\u0430",
       "90 a0 e1 e7 f1 e2 20 e0 a0 e1 e5 ae a4 a0", u"\u041D\u0430\u0441\u043E\u0441\u044B", "8d a0 e1 ae e1 eb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.char_set);
    UseCharSet(c.char_set);
    const QString comment = QString::fromUtf16(c.comment);
    const QString name = QString::fromUtf16(c.name);
    const QString row = QStringLiteral(";  ") + comment;
    EquationWindows::Window set = windows.Open();
    w = set;

    OnNextDialog([&](QDialog& d) {
      ChooseComment(d);
      TypeOver(d, comment);
      Tab(d);
      EXPECT_EQ(static_cast<CEquationDlg&>(d).ResultText()->text(), row);
      Click(OkButton(d));
    });
    Press(Qt::Key_Insert);
    OnNextDialog([&](QDialog& d) {
      TypeOver(d, name);
      QTest::keyClick(Focused(d), Qt::Key_Return);
    });
    Menu(CEquationView::kOptions);
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_EQ(set.doc->m_lines.size(), 1u);
    EXPECT_EQ(Rows(set), std::vector<std::string>{row.toStdString()});

    const std::string path = dir.File("letters" + std::to_string(c.char_set) + ".EQT");
    std::string error;
    ASSERT_TRUE(set.doc->OnSaveDocument(path, &error)) << error;
    const std::vector<uint8_t> file = FileBytes(path);
    ASSERT_GT(file.size(), 94u);
    const std::vector<uint8_t> tail(file.begin() + 94, file.end());
    EXPECT_EQ(tail, NameAndCommentBytes(HexBytes(c.name_bytes), HexBytes(c.comment_bytes)));
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '?'), 0);

    // Opened again, the list and the options show the letters; the printout prints them.
    EquationWindows::Window opened = windows.Open(path);
    ASSERT_NE(opened.view, nullptr);
    EXPECT_EQ(Rows(opened), std::vector<std::string>{row.toStdString()});
    w = opened;
    OnNextDialog([&](QDialog& d) {
      EXPECT_EQ(static_cast<CEquationOptionsDlg&>(d).NameBox()->text(), name);
      d.reject();
    });
    Menu(CEquationView::kOptions);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = dir.File("letters" + std::to_string(c.char_set) + ".pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    QPainter painter(&printer);
    opened.view->OnPrint(painter, printer);
    painter.end();
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(comment)) << PdfPageText(pdf, 1).toStdString();
  }
}

// A letter the page cannot hold is refused by name in the line editor and the options, and
// nothing is stored; text left as it was shown keeps its bytes, whatever the page shows.
TEST_F(EquationLetters, RefusedLetterLeavesTheSetAndItsFileAsTheyWere) {
  TempDir dir;
  const std::vector<uint8_t> name = {0x8D, 0xAA, 0x9F};
  const std::vector<uint8_t> comment = {0x41, 0xAA, 0xF1, 0x9F};
  std::vector<uint8_t> file = HeaderBytes();
  const std::vector<uint8_t> rest = NameAndCommentBytes(name, comment);
  file.insert(file.end(), rest.begin(), rest.end());
  const std::string path = dir.File("KEPT.EQT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
  const std::string stored_text = std::string(";  ") + std::string(comment.begin(), comment.end());

  const struct {
    int char_set;
    const char16_t* typed;
    const char16_t* refused;
  } cases[] = {
      {0, u"\u0420\u0430\u0441\u0445\u043E\u0434", u"\u0420"},  // Cyrillic under 852
      {1, u"Pr\u016Ftok", u"\u016F"},                            // Czech under 866
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.char_set);
    UseCharSet(c.char_set);
    messages.Clear();
    EquationWindows::Window set = windows.Open(path);
    ASSERT_NE(set.view, nullptr);
    w = set;
    const std::string refusal = CharSetRefusalMessage(c.char_set, QString::fromUtf16(c.refused));

    set.view->setCurrentRow(0);
    OnNextDialog([&](QDialog& d) {
      auto& dlg = static_cast<CEquationDlg&>(d);
      TypeOver(d, QString::fromUtf16(c.typed));
      QTest::keyClick(Focused(d), Qt::Key_Return);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(Focused(d), dlg.ExpressionBox());
      EXPECT_EQ(dlg.ResultText()->text().toStdString(), refusal);
      QTest::keyClick(Focused(d), Qt::Key_Escape);
    });
    Press(Qt::Key_Return);
    OnNextDialog([&](QDialog& d) {
      TypeOver(d, QString::fromUtf16(c.typed));
      QTest::keyClick(Focused(d), Qt::Key_Return);
      EXPECT_TRUE(d.isVisible());
      QTest::keyClick(Focused(d), Qt::Key_Escape);
    });
    Menu(CEquationView::kOptions);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_FALSE(set.doc->IsModified());
    EXPECT_EQ(set.doc->m_lines[0]->m_strText, stored_text);
    EXPECT_EQ(set.doc->m_strName, std::string(name.begin(), name.end()));

    // Confirmed without a change, both keep their bytes.
    OnNextDialog([&](QDialog& d) { Click(OkButton(d)); });
    Press(Qt::Key_Return);
    OnNextDialog([&](QDialog& d) { QTest::keyClick(Focused(d), Qt::Key_Return); });
    Menu(CEquationView::kOptions);
    EXPECT_EQ(messages.texts().size(), 2u);
    const std::string again = dir.File("AGAIN" + std::to_string(c.char_set) + ".EQT");
    ASSERT_TRUE(set.doc->OnSaveDocument(again, &error)) << error;
    EXPECT_EQ(FileBytes(again), file);
    windows.doc_template_.CloseDocument(set.doc);
  }
}

// A comment of one unbroken word wraps in the result text: the dialog keeps its buttons
// on a screen 1280 pixels wide, and the expression takes 255 characters of the 300 typed.
TEST_F(EquationLetters, LongUnbrokenCommentKeepsTheDialogOnTheScreen) {
  const QString typed(300, QLatin1Char('W'));
  const QString kept = QString(255, QLatin1Char('W'));
  OnNextDialog([&](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    ChooseComment(d);
    TypeOver(d, typed);
    EXPECT_EQ(dlg.ExpressionBox()->text(), kept);
    Tab(d);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.ResultText()->text(), QStringLiteral(";  ") + kept);
    EXPECT_LE(d.width(), 1280);
    EXPECT_LE(d.minimumSizeHint().width(), 1280);
    for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons()) {
      const QRect at(b->mapTo(&d, QPoint(0, 0)), b->size());
      EXPECT_TRUE(d.rect().contains(at)) << b->text().toStdString();
    }
    // The whole text has its room in the label.
    QLabel* result = dlg.ResultText();
    EXPECT_GE(result->height(), result->heightForWidth(result->width()));
    Click(OkButton(d));
  });
  Press(Qt::Key_Insert);
  EXPECT_EQ(Rows(), std::vector<std::string>{";  " + kept.toStdString()});
}

// A comment of 280 characters that a file holds (283 bytes with its mark) is shown whole;
// confirmed unchanged it keeps every byte, and the set saved again is the same file. Edited
// and still longer than a line may be, it is refused with a message.
TEST_F(EquationLetters, LongStoredCommentKeepsItsBytesAndAnEditedOneIsRefused) {
  UseCharSet(0);
  TempDir dir;
  std::vector<uint8_t> comment;
  for (int i = 0; i < 280; ++i) comment.push_back(static_cast<uint8_t>(i % 8 == 7 ? 0x9F : 'a' + i % 26));  // 0x9F: "č"
  std::vector<uint8_t> file = HeaderBytes();
  file.insert(file.end(), 43, 0);  // no name
  // The flag, one line, the class record, type 19, then 283 = 0x011B bytes: 0xFF and a
  // 16-bit length before ";  " and the comment.
  const std::vector<uint8_t> line = HexBytes("00000000 0100 ffff 0000 0900 4345717561 74696f6e 13000000 ff 1b01 3b2020");
  file.insert(file.end(), line.begin(), line.end());
  file.insert(file.end(), comment.begin(), comment.end());
  const std::string path = dir.File("LONG.EQT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;

  w = windows.Open(path);
  ASSERT_NE(w.view, nullptr);
  const QString shown = CharSetToUnicode(0, std::string(comment.begin(), comment.end()));
  w.view->setCurrentRow(0);
  OnNextDialog([&](QDialog& d) {
    EXPECT_EQ(static_cast<CEquationDlg&>(d).ExpressionBox()->text(), shown);
    QTest::keyClick(Focused(d), Qt::Key_Return);
  });
  Press(Qt::Key_Return);
  EXPECT_TRUE(messages.texts().empty());
  const std::string again = dir.File("AGAIN.EQT");
  ASSERT_TRUE(w.doc->OnSaveDocument(again, &error)) << error;
  EXPECT_EQ(FileBytes(again), file);

  // One letter fewer is still 279: refused, and the line stays as it was.
  w.doc->SetModifiedFlag(false);
  bool stayed_open = false;
  OnNextDialog([&](QDialog& d) {
    auto& dlg = static_cast<CEquationDlg&>(d);
    QTest::keyClick(Focused(d), Qt::Key_End);
    QTest::keyClick(Focused(d), Qt::Key_Backspace);
    QTest::keyClick(Focused(d), Qt::Key_Return);
    stayed_open = d.isVisible();
    EXPECT_EQ(Focused(d), dlg.ExpressionBox());
    EXPECT_EQ(dlg.ResultText()->text().toStdString(), ExpressionTooLongMessage(279));
    QTest::keyClick(Focused(d), Qt::Key_Escape);
  });
  Press(Qt::Key_Return);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"The expression is 279 characters long; a line holds at most 255. Nothing was changed."});
  EXPECT_FALSE(w.doc->IsModified());
  EXPECT_EQ(w.doc->m_lines[0]->m_strText, ";  " + std::string(comment.begin(), comment.end()));
}

// The name takes as many characters as the file keeps: 42 of 50 typed.
TEST_F(EquationLetters, NameTakesTheFortyTwoCharactersTheFileKeeps) {
  UseCharSet(0);
  OnNextDialog([&](QDialog& d) {
    auto& dlg = static_cast<CEquationOptionsDlg&>(d);
    TypeOver(d, QString(50, QChar(0x017E)));  // ž
    EXPECT_EQ(dlg.NameBox()->text(), QString(42, QChar(0x017E)));
    QTest::keyClick(Focused(d), Qt::Key_Return);
  });
  Menu(CEquationView::kOptions);
  EXPECT_EQ(w.doc->m_strName, std::string(42, '\xA7'));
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

class EquationTransfer : public EquationView {
 protected:
  void SetUp() override {
    EquationView::SetUp();
    ASSERT_TRUE(ftp.Running()) << ftp.Error();
  }
  FtpServer ftp;
};

TEST_F(EquationTransfer, DumpSendsTheImage) {
  ScriptedTransferHost host(ftp.password());
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"No Entries Defined. Nothing to download."});
  EXPECT_EQ(host.controller_asked, 0);

  AddComment(*w.doc, "only a comment");
  messages.Clear();
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"All lines contain comments. Nothing to download."});
  EXPECT_EQ(host.access_code_asked, 1);

  AddLine(*w.doc, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(*w.doc, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
  messages.Clear();
  Menu(cmd::kDumpAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Equation set transfer to Corrant.net complete."});
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), BuildEquationImage(*w.doc).image);
  EXPECT_EQ(w.frame->statusBar()->currentMessage(), "equation file transfer status: Finished");
}

TEST_F(EquationTransfer, ReadFillsANewSet) {
  CEquationDoc sent;
  AddLine(sent, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(sent, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
  ftp.Put("CONFIG/EQUATION.CFG", BuildEquationImage(sent).image);
  ScriptedTransferHost host(ftp.password());
  const std::size_t before = windows.doc_template_.Documents().size();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty());
  ASSERT_EQ(windows.doc_template_.Documents().size(), before + 1);
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPFLOAT1 = USERFLOAT1 * 2.5", "USERBOOL3 = TEMPFLOAT1 > 100"}));
  EXPECT_TRUE(read.doc->IsModified());
  EXPECT_TRUE(read.doc->GetPathName().empty());
}

// A set whose first line holds IF in all four operator slots, read from the controller and
// dumped back at once: the list shows the lines as written, and the same bytes go out.
TEST_F(EquationTransfer, ReadThenDumpSendsWhatWasRead) {
  const std::vector<uint8_t> image = FourSlotIfImage();
  ftp.Put("CONFIG/EQUATION.CFG", image);
  ScriptedTransferHost host(ftp.password());
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  ASSERT_NE(read.doc, w.doc);
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPBOOL1 = 5 IF NOT USERBOOL1 AND USERBOOL2 OR USERBOOL3",
                                                  "USERBOOL2 = TEMPBOOL1"}));
  ftp.Put("CONFIG/EQUATION.CFG", {});
  Menu(cmd::kDumpAll, read);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Equation set transfer to Corrant.net complete."});
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);
}

TEST_F(EquationTransfer, FailedReadsCloseTheNewSet) {
  ScriptedTransferHost host(ftp.password());
  const std::size_t before = windows.doc_template_.Documents().size();
  // Nothing on the controller.
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.shown().back().caption, "Error retrieving equation set");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // An image with a wrong CRC.
  CEquationDoc one;
  AddLine(one, kTypeUserFloat, 1, "2");
  std::vector<uint8_t> image = BuildEquationImage(one).image;
  image.back() ^= 0xFF;
  ftp.Put("CONFIG/EQUATION.CFG", image);
  messages.Clear();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"CRC of returned equation set does not match expected value."});
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // A sound CRC over a damaged layout: an operand code no record uses.
  image.back() ^= 0xFF;
  image[35] = 7;
  const uint32_t crc = Crc32(image.data(), image.size() - 4);
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  ftp.Put("CONFIG/EQUATION.CFG", image);
  messages.Clear();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text,
            "The equation set read from Corrant.net is damaged (the layout of line 1 is wrong). Nothing was loaded.");
  EXPECT_EQ(messages.shown()[0].caption, "Error retrieving equation set");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // A serial link: the message, and the new set stays open and empty.
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  messages.Clear();
  Menu(cmd::kReadAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Either an Ethernet or a SLIP connection is required for this function"});
  ASSERT_EQ(windows.doc_template_.Documents().size(), before + 1);
  EXPECT_TRUE(static_cast<CEquationDoc*>(windows.doc_template_.Documents().back())->m_lines.empty());
}

// A set written outside the program: opened and saved it keeps its bytes, dumped it sends
// the image worked out below, and read back and dumped again it sends that image again.
TEST_F(EquationTransfer, HandWrittenSetKeepsItsBytesThroughSaveDumpAndRead) {
  auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto text = [](const std::string& t, std::size_t size) {
    std::vector<uint8_t> out(t.begin(), t.end());
    out.resize(size, 0);
    return out;
  };
  const std::vector<uint8_t> none(16, 0);  // an unused slot: value 0.0, kind 0, operator 0
  // TEMPBOOL1 = USERBOOL1; USERFLOAT1 = USERFLOAT2 * 3.14159265359; TEMPBOOL2 = USERBOOL1 IFF USERBOOL2
  const std::vector<uint8_t> file = cat({
      Bytes({0x68, 0x77, 0x00, 0x00, 0x8F, 0xC2, 0x75, 0x3E}),
      text("TOLVANE EquationSet(.EQT)", 43),
      text("Copyright Corrant Controls", 43),
      text("Shape", 43),
      Bytes({0, 0, 0, 0, 3, 0}),
      Bytes({0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C', 'E', 'q', 'u', 'a', 't', 'i', 'o', 'n'}),
      Bytes({0, 0, 0, 0, 1, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x70, 0x40, 5, 0, 0, 0, 0, 0, 0, 0}),  // USERBOOL1 (257.0)
      none, none, none, none, Bytes({0, 0, 0, 0}),
      Bytes({0x01, 0x80, 3, 0, 0, 0, 1, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x88, 0x40, 5, 0, 0, 0, 17, 0, 0, 0}),          // USERFLOAT2 (770.0) *
      Bytes({0xEA, 0x2E, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40, 3, 0, 0, 0, 0, 0, 0, 0}),  // 3.14159265359
      none, none, none, Bytes({0, 0, 0, 0}),
      Bytes({0x01, 0x80, 0, 0, 0, 0, 2, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x70, 0x40, 5, 0, 0, 0, 7, 0, 0, 0}),  // USERBOOL1 IFF
      Bytes({0, 0, 0, 0, 0, 0x20, 0x70, 0x40, 5, 0, 0, 0, 0, 0, 0, 0}),  // USERBOOL2 (258.0)
      none, none, none, Bytes({0, 0, 0, 0}),
  });
  auto record = [](int seq, std::vector<uint8_t> codes_values, std::vector<uint8_t> ops) {
    std::vector<uint8_t> r = Bytes({0, seq, 0, seq, 1});
    r.insert(r.end(), codes_values.begin(), codes_values.end());
    for (uint8_t op : ops) r.insert(r.end(), {0, 0, 1, op});
    r.insert(r.end(), 4, 0);
    return r;
  };
  std::vector<uint8_t> image = cat({
      text("EQUATIONS", 20),
      Bytes({1, 5, 0x00, 0xF3, 0x00, 0x03, 0x01, 0xF4, 0x00, 0x00}),
      record(1, Bytes({0xFD, 0, 0, 0, 0, 0x06, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x0C, 0x00, 0x00, 0x00}),
      record(2, Bytes({0xFD, 0x14, 0xFD, 0, 0, 0x04, 0x1F, 0, 1, 0, 0, 0, 0, 0x04, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x3F, 0x02, 0x00, 0x00}),
      record(3, Bytes({0xFD, 0xFD, 0, 0, 0, 0x06, 0x1F, 0, 0, 0x06, 0x1F, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x0C, 0x00, 0x00, 0x00}),
      std::vector<uint8_t>(50, 0),
      Bytes({0x00, 0x14, 0x00, 0x01, 0x40, 0x49, 0x0F, 0xDB, 0, 0, 0, 0, 0}),
  });
  ASSERT_EQ(image.size(), 0xF3u);
  const uint32_t crc = Crc32(image.data(), image.size());
  for (int shift = 24; shift >= 0; shift -= 8) image.push_back(static_cast<uint8_t>(crc >> shift));

  TempDir dir;
  const std::string path = dir.File("SHAPE.EQT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
  EquationWindows::Window opened = windows.Open(path);
  ASSERT_NE(opened.view, nullptr);
  EXPECT_EQ(Rows(opened), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERFLOAT1 = USERFLOAT2 * 3.1415927",
                                                    "TEMPBOOL2 = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)"}));
  const std::string saved = dir.File("SAVED.EQT");
  ASSERT_TRUE(opened.doc->OnSaveDocument(saved, &error)) << error;
  std::vector<uint8_t> saved_bytes;
  ASSERT_TRUE(ReadWholeFile(saved, &saved_bytes, &error)) << error;
  EXPECT_EQ(saved_bytes, file);

  ScriptedTransferHost host(ftp.password());
  Menu(cmd::kDumpAll, opened);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);

  Menu(cmd::kReadAll, opened);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  ASSERT_NE(read.doc, opened.doc);
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERFLOAT1 = USERFLOAT2 * 3.1415927",
                                                  "<NOT USED> = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)"}));
  ftp.Put("CONFIG/EQUATION.CFG", {});
  Menu(cmd::kDumpAll, read);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Equation set transfer to Corrant.net complete.",
                                                        "Equation set transfer to Corrant.net complete."}));
}

}  // namespace
