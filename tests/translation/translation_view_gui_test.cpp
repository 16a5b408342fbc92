/*
 * Drives the translation list view and its dialogs with simulated keys and mouse clicks in a live
 * Qt application, then checks the document texts, the list cells, the messages shown and the
 * printed PDF. The TranslationView fixture owns a ScriptedMessages, a CTranslation and a
 * CTransView. Open must run first: it starts a new document, sets its character set, attaches and
 * shows the view, and waits until the view is the active window so that key clicks reach it. A
 * modal dialog is answered by a callback registered with OnNextDialog before the key or command
 * that opens it. The callback must close the dialog, here with Return or Escape. Messages shown in
 * the meantime are read back through messages.texts().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "dictionary/literals.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "widgets/print_commands.h"
#include "foundation/commands.h"
#include "foundation/file_io.h"
#include "foundation/local_time.h"
#include "support/modal_dialogs.h"
#include "support/scripted_messages.h"
#include "widgets/char_set_text.h"
#include "translation/text_edit_dlg.h"
#include "translation/trans_options.h"
#include "translation/trans_view.h"
#include "translation/translation_document.h"
#include "widgets/search_box.h"

namespace {

// Types into the focused widget, as the user would; letters beyond ASCII come as the key
// events of a keyboard of that language.
void Type(const QString& text) {
  // Characters below 0x80 go through keyClick with their Latin-1 code. Any other character is sent
  // with its uppercase code as the key and the character itself as the event text, which is what
  // the input widgets insert.
  for (QChar c : text) {
    QWidget* focus = QApplication::focusWidget();
    if (c.unicode() < 0x80)
      QTest::keyClick(focus, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}
// Clicks go to whichever widget has the focus, which inside a dialog callback is the dialog's
// focused field.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, mods);
}

class TranslationView : public ::testing::Test {
 protected:
  // The character set is stored before OnInitialUpdate, so the list is built with that set's font
  // and byte decoding. Tests that preset doc.m_texts do so before Open and expect those texts to
  // be shown.
  void Open(int char_set = 0) {
    doc.OnNewDocument();
    doc.m_nCharSet = char_set;
    doc.AddView(&view);
    view.resize(640, 400);
    view.show();
    view.OnInitialUpdate();
    view.activateWindow();
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  }
  QString Cell(int row, int column) { return view.topLevelItem(row)->text(column); }
  // Gives -1 when no item is current.
  int CurrentRow() { return view.currentItem() ? view.indexOfTopLevelItem(view.currentItem()) : -1; }
  // Walks the focus to `row` with the arrow keys.
  void GoToRow(int row) {
    // Home first puts the focus on row 0, so the row reached does not depend on where the focus
    // was before.
    QTest::keyClick(&view, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(CurrentRow(), row);
  }
  void Find(const QString& text, bool backward = false) {
    view.OnCommand(cmd::kEditFind);
    CFindDialog* find = view.FindDialog();
    ASSERT_NE(find, nullptr);
    QLineEdit* edit = find->SearchBox()->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    // Ctrl+A selects any earlier search text, so the typed text replaces it and repeated calls
    // search for exactly `text`.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    // Only Backward is ever clicked here, so a later forward search must click the Forward radio
    // itself, as the find test does.
    if (backward) QTest::mouseClick(find->BackwardRadio(), Qt::LeftButton);
    QTest::mouseClick(find->FindButton(), Qt::LeftButton);
    // Delivers posted events, so the selection and any message from the search are in place before
    // the test checks them.
    QApplication::sendPostedEvents();
  }
  void FindNext() {
    QTest::mouseClick(view.FindDialog()->FindNextButton(), Qt::LeftButton);
    QApplication::sendPostedEvents();
  }

  // Declared first, so it is constructed before the document and view and destroyed after them,
  // and it captures messages for their whole life.
  ScriptedMessages messages;
  CTranslation doc;
  CTransView view;
};

TEST_F(TranslationView, NewTranslationShowsEveryTextWithAnEmptyTranslation) {
  Open();
  ASSERT_EQ(view.topLevelItemCount(), 1803);
  EXPECT_EQ(view.headerItem()->text(0), "Original");
  EXPECT_EQ(view.headerItem()->text(1), "Translation");
  EXPECT_EQ(view.columnWidth(0), 280);
  EXPECT_EQ(Cell(0, 0), "Corrant.net");
  EXPECT_EQ(Cell(1802, 0), "Comm Error Counts");
  for (int row : {0, 900, 1802}) EXPECT_EQ(Cell(row, 1), "");
  EXPECT_EQ(view.ListFontFace(), "KTV Bold");
  // A later update without new texts leaves the rows alone.
  view.topLevelItem(3)->setSelected(true);
  // An update with hint 0 is expected not to rebuild the rows; a rebuild would have cleared the
  // selection of row 3.
  doc.UpdateAllViews(nullptr, 0);
  EXPECT_TRUE(view.topLevelItem(3)->isSelected());
}

TEST_F(TranslationView, EnterEditsTheFocusedRow) {
  Open();
  GoToRow(5);
  // Registered before the Return key that opens the editor. The callback checks the dialog and
  // then answers it.
  OnNextDialog([](QDialog& dialog) {
    auto* edit = static_cast<CTextEditDlg*>(&dialog);
    EXPECT_EQ(edit->windowTitle(), "Edit Text");
    EXPECT_EQ(edit->OriginalEdit()->toPlainText(), "Please Card In");
    EXPECT_TRUE(edit->OriginalEdit()->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit->NewTextEdit());
    Type("Bitte Karte");
    Key(Qt::Key_Return);  // Enter is OK
  });
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(doc.m_texts[5], "Bitte Karte");
  EXPECT_EQ(Cell(5, 1), "Bitte Karte");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(TranslationView, UnchangedOrCancelledEditChangesNothing) {
  Open();
  doc.m_texts[7] = "Karte";
  // Tells the view that the texts were replaced, so row 7 shows "Karte" before it is edited.
  view.OnUpdate(nullptr, kHintTextsReplaced);
  GoToRow(7);
  // Confirming the text without a change must not mark the document modified.
  OnNextDialog([](QDialog&) { Key(Qt::Key_Return); });
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_FALSE(doc.IsModified());

  OnNextDialog([](QDialog&) {
    Type("Neu");
    Key(Qt::Key_Escape);
  });
  const QRect cell = view.visualItemRect(view.topLevelItem(7));
  // A double-click on the row is the second way to open the editor, and Escape must discard the
  // typed "Neu".
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(doc.m_texts[7], "Karte");
  EXPECT_EQ(Cell(7, 1), "Karte");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(TranslationView, CtrlEnterStartsANewLine) {
  Open();
  GoToRow(2);
  OnNextDialog([](QDialog&) {
    Type("Zeile 1");
    // Ctrl+Return inserts a line break that is stored as "\n"; a plain Return then accepts the
    // text.
    Key(Qt::Key_Return, Qt::ControlModifier);
    Type("Zeile 2");
    Key(Qt::Key_Return);
  });
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(doc.m_texts[2], "Zeile 1\nZeile 2");
}

TEST_F(TranslationView, CyrillicTextsShowAndAreTypedInCodePage866) {
  doc.m_texts[3] = "\x8F\xE0\xA8\xA2\xA5\xE2";  // "Привет" in code page 866
  Open(1);
  EXPECT_EQ(view.ListFontFace(), "KTV 866 Bold (DOS Cyrillic)");
  EXPECT_EQ(Cell(3, 1), QString::fromUtf8("Привет"));
  GoToRow(4);
  bool stayed_open = false;
  OnNextDialog([&](QDialog& dialog) {
    // The new-text field is expected to use the dialog's font for the chosen character set.
    EXPECT_EQ(static_cast<CTextEditDlg*>(&dialog)->NewTextEdit()->font(), static_cast<CTextEditDlg*>(&dialog)->m_hFont);
    Type(QString::fromUtf8("Мир €"));  // the euro sign has no place in 866
    Key(Qt::Key_Return);
    // Refused with a message; the text stays in the box to be mended.
    stayed_open = dialog.isVisible();
    EXPECT_EQ(static_cast<CTextEditDlg*>(&dialog)->NewTextEdit()->toPlainText(), QString::fromUtf8("Мир €"));
    // The two backspaces remove the euro sign and the space before it, leaving the three letters.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
  });
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_TRUE(stayed_open);
  // Exactly one refusal message is expected, naming set 1 and the rejected character.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(1, QString::fromUtf8("€"))});
  // The accepted text is stored in the document as one byte per letter of the set, while the cell
  // shows the Unicode text.
  EXPECT_EQ(doc.m_texts[4], "\x8C\xA8\xE0");
  EXPECT_EQ(Cell(4, 1), QString::fromUtf8("Мир"));
}

TEST_F(TranslationView, BytesTheCodePageCannotShowSurviveAnUnchangedEdit) {
  // 0xFF is no letter of code page 1253.
  doc.m_texts[0] = "\xC1\xFF";
  Open(4);
  GoToRow(0);
  OnNextDialog([](QDialog&) { Key(Qt::Key_Return); });
  QTest::keyClick(&view, Qt::Key_Return);
  // An unchanged edit must give back the stored bytes, even though one of them has no letter in
  // that page.
  EXPECT_EQ(doc.m_texts[0], "\xC1\xFF");
  EXPECT_FALSE(doc.IsModified());
}

// A no-break space is byte 0xFF of both DOS pages. Left as it was, typed beside one that
// was stored, or typed anew, it is saved as 0xFF, never as a plain space (0x20).
class TranslationNoBreakSpace : public TranslationView, public ::testing::WithParamInterface<int> {};

TEST_P(TranslationNoBreakSpace, IsSavedAsByteFF) {
  doc.m_texts[0] = "a\xFF" "b";
  doc.m_texts[1] = "a\xFF" "b";
  // Runs once with set 0 and once with set 1.
  Open(GetParam());
  GoToRow(0);
  OnNextDialog([](QDialog&) { Key(Qt::Key_Return); });  // confirmed as it stands
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_FALSE(doc.IsModified());
  GoToRow(1);
  OnNextDialog([](QDialog&) {
    // End moves past the stored no-break space before typing, so row 1 should become a, FF, b, c.
    Key(Qt::Key_End);
    Type("c");
    Key(Qt::Key_Return);
  });
  QTest::keyClick(&view, Qt::Key_Return);
  GoToRow(2);
  OnNextDialog([](QDialog&) {
    // Here the no-break space is typed anew, between x and y.
    Type(QString::fromUtf8("x\u00A0y"));
    Key(Qt::Key_Return);
  });
  QTest::keyClick(&view, Qt::Key_Return);
  // None of the three edits may be refused.
  EXPECT_TRUE(messages.texts().empty());

  TempDir dir;
  const std::string path = dir.File("nbsp.LGT");
  std::string error;
  ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error;
  std::vector<uint8_t> saved;
  ASSERT_TRUE(ReadWholeFile(path, &saved, &error)) << error;
  // The texts start at 141 after their 16-bit count (1804); each has its length byte.
  ASSERT_GE(saved.size(), 157u);
  // The sixteen bytes cover the count and the first four texts.
  const std::vector<uint8_t> texts(saved.begin() + 141, saved.begin() + 157);
  // The count 0x0C, 0x07 is 1804 stored low byte first (7 * 256 + 12). It is followed by rows 0 to
  // 2 as a length byte and then their bytes, and by the empty row 3 as a single 0.
  EXPECT_EQ(texts, (std::vector<uint8_t>{0x0C, 0x07, 3, 0x61, 0xFF, 0x62, 4, 0x61, 0xFF, 0x62, 0x63, 3, 0x78, 0xFF,
                                         0x79, 0}));
}

// Sets 0 and 1 are the two DOS pages that the options list offers.
INSTANTIATE_TEST_SUITE_P(BothDosPages, TranslationNoBreakSpace, ::testing::Values(0, 1));

TEST_F(TranslationView, OptionsSetNameAndCharacterSet) {
  Open();
  OnNextDialog([](QDialog& dialog) {
    auto* options = static_cast<CTransOptions*>(&dialog);
    EXPECT_EQ(options->windowTitle(), "Translation Options");
    QComboBox* list = options->CharSetList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Default  (852 - PC DOS)");
    EXPECT_EQ(list->itemText(1), "Cyrillic (866 - Russian DOS)");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(options->NameEdit()->text(), "New Translation");
    Type("Russian");  // replaces the selected name
    // Tab moves the focus to the character set list and Down picks its second entry, set 1, before
    // Return accepts.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
  });
  view.OnCommand(cmd::kTranslationOptions);
  EXPECT_EQ(doc.m_strName, "Russian");
  EXPECT_EQ(doc.m_nCharSet, 1);
  EXPECT_EQ(view.ListFontFace(), "KTV 866 Bold (DOS Cyrillic)");
  EXPECT_TRUE(doc.IsModified());

  // OK without a change still marks the document modified.
  doc.SetModifiedFlag(false);
  OnNextDialog([](QDialog&) { Key(Qt::Key_Return); });
  view.OnCommand(cmd::kTranslationOptions);
  EXPECT_EQ(doc.m_nCharSet, 1);
  EXPECT_TRUE(doc.IsModified());

  // Cancel changes nothing.
  doc.SetModifiedFlag(false);
  OnNextDialog([](QDialog&) {
    Type("Other");
    Key(Qt::Key_Escape);
  });
  view.OnCommand(cmd::kTranslationOptions);
  EXPECT_EQ(doc.m_strName, "Russian");
  EXPECT_FALSE(doc.IsModified());
}

// A name the chosen set cannot hold is refused; the dialog stays open for a mend.
TEST_F(TranslationView, OptionsRefuseANameTheSetCannotHold) {
  Open();
  bool stayed_open = false;
  OnNextDialog([&](QDialog& dialog) {
    Type(QString::fromUtf8("Ελληνικά"));  // Greek: neither in 852 nor in 866
    Key(Qt::Key_Return);
    // Read while the dialog is still up, after Return has shown the refusal.
    stayed_open = dialog.isVisible();
    Key(Qt::Key_Escape);
  });
  view.OnCommand(cmd::kTranslationOptions);
  EXPECT_TRUE(stayed_open);
  // The message is expected to name set 0 and the first Greek letter, which is the first character
  // the set cannot hold.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(0, QString::fromUtf8("Ε"))});
  EXPECT_EQ(doc.m_strName, "New Translation");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(TranslationView, ASetTheListDoesNotOfferIsKept) {
  doc.m_texts[0] = "\xC1";
  // Set 3 is not among the two list entries, so the combo shows no selection (index -1). OK must
  // then keep set 3 rather than switch to an offered one.
  Open(3);
  EXPECT_EQ(view.ListFontFace(), "KTV 1250 Bold (Central Europe)");
  EXPECT_EQ(Cell(0, 1), QString::fromUtf8("Á"));
  OnNextDialog([](QDialog& dialog) {
    EXPECT_EQ(static_cast<CTransOptions*>(&dialog)->CharSetList()->currentIndex(), -1);
    Key(Qt::Key_Return);
  });
  view.OnCommand(cmd::kTranslationOptions);
  EXPECT_EQ(doc.m_nCharSet, 3);
  EXPECT_EQ(view.ListFontFace(), "KTV 1250 Bold (Central Europe)");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(TranslationView, FindWalksBothColumnsInEitherDirection) {
  doc.m_texts[0] = "Zyxel";
  Open();
  Find("zyx");  // case matters: nothing
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Text Not Found"});
  messages.Clear();
  // The check box is toggled once and stays on for the following finds in the same dialog.
  QTest::mouseClick(view.FindDialog()->IgnoreCaseCheck(), Qt::LeftButton);
  Find("zyx");
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_TRUE(view.topLevelItem(0)->isSelected());
  // Backward from the start: rows 1802 down to 0.
  GoToRow(50);
  Find("zyx", true);
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_TRUE(messages.texts().empty());

  // The last row's text, then Find Next forward: nothing more.
  for (QRadioButton* radio : view.FindDialog()->findChildren<QRadioButton*>())
    if (radio->text() == "Forward") QTest::mouseClick(radio, Qt::LeftButton);
  Find("Comm Error Counts");
  EXPECT_EQ(CurrentRow(), 1802);
  // A forward search from the last row does not wrap around: the message appears and the current
  // row stays.
  FindNext();
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Text Not Found"});
  EXPECT_EQ(CurrentRow(), 1802);
}

// "c" and a combining caron typed into the search box are the one letter "č" of a text
// (byte 0x9F of code page 852), as the edit fields compose what they are given.
TEST_F(TranslationView, FindComposesTheTypedLetters) {
  doc.m_texts[10] = "ru\x9F" "n\xA1";  // "ruční"
  Open();
  view.OnCommand(cmd::kEditFind);
  CFindDialog* find = view.FindDialog();
  ASSERT_NE(find, nullptr);
  // The find dialog is made the active window, so the typed keys reach its field.
  find->activateWindow();
  QApplication::setActiveWindow(find);
  QLineEdit* edit = find->SearchBox()->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  QWidget* focused = QApplication::focusWidget();
  // The focus may land on the line edit or on the search box that holds it, and the keys go to
  // whichever it is.
  ASSERT_TRUE(focused == edit || focused == find->SearchBox());
  QTest::keyClicks(focused, QStringLiteral("ruc"));
  // keyClicks carries Latin-1 alone: the combining mark comes as a keyboard gives it.
  QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(QChar(0x030C)), Qt::NoModifier);
  // Before the search, the field holds "c" and the separate combining mark; matching row 10
  // depends on composing the two into one letter.
  ASSERT_EQ(edit->text(), QString::fromUtf8("ruc\u030C"));
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  QApplication::sendPostedEvents();
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(CurrentRow(), 10);
}

TEST_F(TranslationView, HiddenFindTextFillsCapitalsMarksModifiedAndRefills) {
  Open();
  Find("MAKE");  // an ordinary search
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Cell(0, 1), "");
  // This search text is expected to fill every translation with its original in capitals, as cells
  // 0 and 5 show, and to mark the document modified.
  Find("JVMZQAOGPXTCXYQ");
  EXPECT_EQ(doc.m_texts[0], "CORRANT.NET");
  EXPECT_EQ(Cell(0, 1), "CORRANT.NET");
  EXPECT_EQ(Cell(5, 1), "PLEASE CARD IN");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(TranslationView, PrintsItsRowsOnThirtyThreePages) {
  doc.m_texts[52] = "\x8E\xE1\xE2\xA0\xAD\xAE\xA2\xAB\xA5\xAD";  // "Остановлен" in code page 866
  Open(1);
  TempDir dir;
  const std::string pdf = dir.File("translation.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setOutputFileName(QString::fromStdString(pdf));
  // PrintWithBody hands the lambda a painter on the printer, which writes the PDF file set above.
  ASSERT_TRUE(PrintWithBody(printer, [this](QPainter& painter, QPrinter& target) { view.PrintTranslation(painter, target); }));
  const QString first = PdfPageText(pdf, 1);
  // " - ".trimmed() is just "-", so page 1 is expected to begin with a dash once its leading
  // blanks are trimmed.
  EXPECT_TRUE(first.trimmed().startsWith(QStringLiteral(" - ").trimmed())) << first.left(80).toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("Done"))) << first.toStdString();  // row 51
  // Row 52 falls past page 1, so its translation first appears on page 2, which is expected to
  // begin with "Stopped".
  EXPECT_FALSE(first.contains(QString::fromUtf8("Остановлен")));
  const QString second = PdfPageText(pdf, 2);
  EXPECT_TRUE(second.trimmed().startsWith(QStringLiteral("Stopped"))) << second.left(80).toStdString();
  EXPECT_TRUE(second.contains(QString::fromUtf8("Остановлен"))) << second.left(200).toStdString();
  // The 1803 rows are expected to fill 33 pages, with nothing on page 34.
  EXPECT_TRUE(PdfPageText(pdf, 33).contains(QStringLiteral("Comm Error Counts")));
  EXPECT_TRUE(PdfPageText(pdf, 34).trimmed().isEmpty());
}

// Pages 2 and 3 chosen in the print dialog: those two pages alone, page 2 first, without
// the heading of page 1.
TEST_F(TranslationView, PrintsTheChosenPagesOnly) {
  Open();
  TempDir dir;
  const std::string pdf = dir.File("range.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  ASSERT_TRUE(PrintWithBody(printer, [this](QPainter& painter, QPrinter& target) { view.PrintTranslation(painter, target); }));
  // Only the two chosen pages are produced.
  EXPECT_EQ(PdfPageCount(pdf), 2);
  const QString first = PdfPageText(pdf, 1);
  EXPECT_TRUE(first.trimmed().startsWith(QStringLiteral("Stopped"))) << first.left(80).toStdString();
  // The heading's date (", <year> ") is on no page.
  const QString year = QStringLiteral(", %1 ").arg(LocalNow().tm_year + 1900);
  EXPECT_FALSE(first.contains(year)) << first.left(80).toStdString();
  EXPECT_FALSE(PdfPageText(pdf, 2).contains(year));
  // The second page printed still carries rows.
  EXPECT_FALSE(PdfPageText(pdf, 2).trimmed().isEmpty());
}

}  // namespace
