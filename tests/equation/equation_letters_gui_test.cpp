// The letters of an equation set: comments and the set's name typed in the code page of
// the general options, what the page cannot hold refused by name, and long texts a file
// holds kept byte for byte.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

#include "equation/equation_dlg.h"
#include "equation/equation_options_dlg.h"
#include "equation_view_fixture.h"
#include "foundation/file_io.h"
#include "foundation/profile.h"
#include "support/bytes.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "widgets/char_set_text.h"

namespace {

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
    EXPECT_EQ(dlg.ResultText()->text().toStdString(),
              "The comment is 279 characters long; a line holds at most 255. Nothing was changed.");
    QTest::keyClick(Focused(d), Qt::Key_Escape);
  });
  Press(Qt::Key_Return);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"The comment is 279 characters long; a line holds at most 255. Nothing was changed."});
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

}  // namespace
