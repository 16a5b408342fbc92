// The report and display editors as a user drives them: keys, clicks, menus and dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "foundation/commands.h"
#include "report/display_dialogs.h"
#include "report/report_clip.h"
#include "report/report_item_dlg.h"
#include "report/report_options_dlg.h"
#include "support/catalogue_lookup.h"
#include "support/scripted_messages.h"
#include "tests/report/report_gui_support.h"
#include "views/data_item_picker.h"

namespace {

// Drives the report editor and the display editor through real Qt input (key clicks, mouse clicks,
// menu popups, the clipboard and drag and drop) and checks both the document's items and what the
// view draws or reports. Each ReportEditor case opens a fresh ReportWindow in SetUp with the
// clipboard emptied, while ScriptedMessages collects the texts of any message boxes shown.
// DisplayWindowTest opens the same window type with true and uses its view as a CDisplayView. A
// modal dialog is answered by registering a WhenModal handler, keyed by the dialog's name, before
// the key, click or command that opens it. The handler runs while the dialog is up, so the checks
// after the triggering call see the document as the dialog left it.
class ReportEditor : public ::testing::Test {
 protected:
  // EnsureLiterals runs before the window opens. The clipboard is emptied so a paste can never
  // pick up what an earlier case left there. If Open fails, the ASSERT stops the case before any
  // test body runs.
  void SetUp() override {
    EnsureLiterals();
    QApplication::clipboard()->clear();
    ASSERT_NE(window.Open(), nullptr);
  }
  ReportItem* Add(int line, int column, const std::string& text) {
    // release gives up the unique_ptr's hold, so the item is not deleted at the end of this
    // statement; AddItem receives the raw pointer.
    ReportItem* item = window.doc->NewTextItem(line, column, text).release();
    window.doc->AddItem(item);
    // Passing true gives the new entry the focus, so the most recently added entry is always the
    // focused one unless a test moves the focus.
    window.view->PlaceItem(item, true);
    return item;
  }
  // Gives an entry the focus, as a Tab or an earlier click would have.
  void Focus(ReportItem* item) { window.view->PlaceItem(item, true); }
  QString Pane() { return window.frame->Pane(ID_INDICATOR_POSITION)->text(); }
  // Lists the entries' texts in the document's order, so one comparison checks both the count and
  // the contents.
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (ReportItem* i : window.doc->Items()) t.push_back(i->m_strText);
    return t;
  }

  // It is declared before the window, so the message capture is built before the window opens and
  // is destroyed after it.
  ScriptedMessages messages;
  ReportWindow window;
};

TEST_F(ReportEditor, EntryWindowCoversItsCells) {
  ReportItem* item = Add(2, 10, "ABCDE");
  const QSize cell = window.view->CellSize();
  ASSERT_GT(cell.width(), 0);
  const QRect r = window.view->ItemRect(*item);
  EXPECT_EQ(r.topLeft(), QPoint(10 * cell.width(), 2 * cell.height()));
  // "ABCDE" fills columns 10 to 14, so the cells end at 15 widths. The entry's window reaches 2
  // pixels past that on the right, and likewise past 3 heights at the bottom.
  EXPECT_EQ(r.left() + r.width(), 15 * cell.width() + 2);
  EXPECT_EQ(r.top() + r.height(), 3 * cell.height() + 2);
  // The focused entry's place in the status bar.
  EXPECT_EQ(Pane(), "Line: 003  Col: 011");
  // Cells from view pixels.
  EXPECT_EQ(window.view->LineFromPoint(0, 2 * cell.height() + 1), 2);
  EXPECT_EQ(window.view->ColumnFromPoint(10 * cell.width(), 0), 10);
}

TEST_F(ReportEditor, EnterEditsTheEntryAndAFailedCheckKeepsTheDialogOpen) {
  ReportItem* item = Add(0, 0, "ABC");
  Add(4, 4, "busy");
  Focus(item);
  bool checked = false;
  WhenModal("174", [&](QDialog& d) {
    QLineEdit* line = Control<QLineEdit>(d, 102);
    EXPECT_EQ(d.focusWidget(), line);
    // The dialog's fields are one-based, and 99 is outside 1 to 60. The OK is refused, the dialog
    // stays open and the offending field gets the focus back.
    TypeInto(line, "99");
    ClickButton(d, "OK");
    EXPECT_EQ(messages.texts().back(), "Enter an integer between 1 and 60.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), line);
    TypeInto(line, "5");
    TypeInto(Control<QLineEdit>(d, 103), "5");
    ClickButton(d, "OK");  // the cell of "busy"
    EXPECT_EQ(messages.texts().back(), "Already an item at that line/column -  choose another line or column");
    EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, 103));
    TypeInto(Control<QLineEdit>(d, 103), "7");
    TypeInto(Control<QLineEdit>(d, 104), "Total");
    checked = true;
    ClickButton(d, "OK");
  });
  QTest::keyClick(window.view, Qt::Key_Return);
  // checked is only set on the last step of the handler, so this proves the dialog opened and got
  // past both refusals.
  ASSERT_TRUE(checked);
  EXPECT_EQ(item->m_nLine, 4);
  EXPECT_EQ(item->m_nColumn, 6);
  EXPECT_EQ(item->m_strText, "Total");
  EXPECT_EQ(window.doc->Items().back(), item);
  EXPECT_TRUE(window.doc->IsModified());
}

TEST_F(ReportEditor, PickingAFourInstanceItemWithOffsetZeroStoresOne) {
  const DataItemDef* ac = FindDefByName("AC: Additive Communications", 28);
  ReportItem* item = Add(0, 0, "x");
  Focus(item);
  WhenModal("174", [&](QDialog& d) {
    // The type list: a data value.
    QComboBox* type = Control<QComboBox>(d, 105);
    type->setFocus();
    // Two Up keys from the current type leave the list at index 0, the data value type, whose data
    // item field shows kNoDataItemText until one is picked.
    QTest::keyClick(type, Qt::Key_Up);
    QTest::keyClick(type, Qt::Key_Up);
    ASSERT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(Control<QLineEdit>(d, 143)->text(), QString::fromLatin1(kNoDataItemText));
    // This is registered before the Change click because that click opens picker "176" modally
    // from inside the outer dialog's handler.
    WhenModal("176", [&](QDialog& picker) {
      auto& p = static_cast<CRegisterBrowseDlg&>(picker);
      QTreeWidget* tree = p.Tree();
      // The loop scans the tree two levels deep for the child whose first column equals the
      // catalogue's long name. It scrolls that child into view first so visualItemRect gives a
      // point that lies inside the viewport.
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
          if (tree->topLevelItem(i)->child(j)->text(0) == ac->long_name) {
            tree->scrollToItem(tree->topLevelItem(i)->child(j));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(tree->topLevelItem(i)->child(j)).center());
          }
      EXPECT_EQ(Control<QLabel>(picker, 103)->text(), "Offset: (1 - 4)");
      // 0 is below the 1 to 4 range the label offers, yet the picked item ends up stored as
      // instance 1, as the field text and m_nRegister below show.
      TypeInto(Control<QLineEdit>(picker, 102), "0");
      ClickButton(picker, "OK");
    });
    ClickButton(d, "C&hange...");
    EXPECT_EQ(Control<QLineEdit>(d, 143)->text().toStdString(), std::string(ac->long_name) + "(1)");
    ClickButton(d, "OK");
  });
  QTest::keyClick(window.view, Qt::Key_Return);
  EXPECT_EQ(item->m_nType, kItemDataValue);
  EXPECT_EQ(item->m_nRegister, MakeDataItemId(*ac, 1));
  EXPECT_EQ(item->m_pDef, ac);
  EXPECT_EQ(item->Format(), "%1.0u");  // the catalogue's format made whole
  EXPECT_EQ(item->m_strText, "1");
}

TEST_F(ReportEditor, ADescriptionKeepsItsWholeTextAUserTextIsTypedTo23) {
  const DataItemDef* pulses = FindDefByName("102 Pulse Out 1 Pulses/Amount");
  ReportItem* item = Add(0, 0, pulses->long_name);
  item->m_nType = kItemDataDescription;
  item->m_nRegister = MakeDataItemId(*pulses, 0);
  item->m_pDef = pulses;
  Focus(item);
  QString shown;
  WhenModal("174", [&](QDialog& d) {
    shown = Control<QLineEdit>(d, 104)->text();
    TypeInto(Control<QLineEdit>(d, 102), "3");
    ClickButton(d, "OK");
  });
  QTest::keyClick(window.view, Qt::Key_Return);
  EXPECT_EQ(shown, "102 Pulse Out 1 Pulses/Amount");
  EXPECT_EQ(item->m_nLine, 2);
  EXPECT_EQ(item->m_strText, "102 Pulse Out 1 Pulses/Amount");
  // Copied and pasted (at the origin), still whole.
  QApplication::setActiveWindow(window.frame);
  Focus(item);
  QTest::keyClick(window.view, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(window.view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(window.doc->Items().size(), 2u);
  EXPECT_EQ(window.doc->Items()[0]->m_nType, kItemDataDescription);
  EXPECT_EQ(window.doc->Items()[0]->m_strText, "102 Pulse Out 1 Pulses/Amount");

  // A user-defined text is typed to the 23 characters the file keeps.
  ReportItem* text = Add(5, 0, "t");
  Focus(text);
  WhenModal("174", [&](QDialog& d) {
    // Thirty characters are typed into a user text, and only 23 survive the OK.
    TypeInto(Control<QLineEdit>(d, 104), QString(30, QLatin1Char('y')));
    ClickButton(d, "OK");
  });
  QTest::keyClick(window.view, Qt::Key_Return);
  EXPECT_EQ(text->m_strText, std::string(23, 'y'));
}

TEST_F(ReportEditor, AnOptionTextIsNotOfferedTheOffsetAndAnEditDropsIt) {
  const DataItemDef* recipe = FindDefByName("001 Recipe Used");  // 12 instances, an option list
  const DataItemDef* user = FindDefByName("User Boolean Register", 31);
  ASSERT_TRUE(recipe && user && recipe->first_option != nullptr && recipe->instance_count > 1);
  // Two option texts that carry the flag, as a stored file may: one edited through the
  // advanced options, one with OK alone.
  for (const bool advanced : {true, false}) {
    ReportItem* item = Add(advanced ? 0 : 1, 0, "Used");
    item->m_nType = kItemOptionText;
    item->m_nRegister = MakeDataItemId(*recipe, 3);
    item->m_pDef = recipe;
    item->m_nReference = MakeDataItemId(*user, 1);
    // The offset flag is set by hand on an option text, as a stored file may carry it, to see that
    // editing clears it.
    item->m_bOffset = 1;
    Focus(item);
    // Both start true, so the EXPECT_FALSE checks fail if the advanced dialog's handler never ran.
    bool offered = true, checked = true;
    WhenModal("174", [&](QDialog& d) {
      if (advanced) {
        WhenModal("171", [&](QDialog& a) {
          // In advanced dialog "171", checkbox 102 is the offset choice. For an option text it is
          // both disabled and unchecked even though the stored flag is 1.
          offered = Control<QCheckBox>(a, 102)->isEnabled();
          checked = Control<QCheckBox>(a, 102)->isChecked();
          ClickButton(a, "OK");
        });
        ClickButton(d, "&Advanced...");
      }
      ClickButton(d, "OK");
    });
    QTest::keyClick(window.view, Qt::Key_Return);
    if (advanced) {
      EXPECT_FALSE(offered);
      EXPECT_FALSE(checked);
    }
    EXPECT_EQ(item->m_nType, kItemOptionText) << advanced;
    // Whichever way the dialog was left, the offset flag is cleared while the type and the
    // reference register are kept.
    EXPECT_EQ(item->m_bOffset, 0) << advanced;
    EXPECT_EQ(item->m_nReference, MakeDataItemId(*user, 1)) << advanced;
  }
  // The streamed front() is evaluated only when the expectation fails, and the vector is never
  // empty at that point.
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
}

TEST_F(ReportEditor, AltMinusThenCancelLeavesTheDocumentAlone) {
  ReportItem* keep = Add(3, 3, "keep");
  // The flag is cleared after Add, so any later change of the flag can come only from the Alt+-
  // and Cancel below.
  window.doc->SetModifiedFlag(false);
  WhenModal("174", [&](QDialog& d) {
    // While the dialog is open, the inserted "New Item" already occupies the origin cell, which
    // the point (1,1) falls in.
    EXPECT_EQ(window.view->ItemAt(QPoint(1, 1))->m_strText, "New Item");  // shown while it is edited
    ClickButton(d, "Cancel");
  });
  QTest::keyClick(window.view, Qt::Key_Minus, Qt::AltModifier);
  EXPECT_EQ(Texts(), std::vector<std::string>{"keep"});
  EXPECT_FALSE(window.doc->IsModified());
  // Only the listed entry is left on the page, and it has the focus.
  EXPECT_EQ(window.view->ItemAt(QPoint(1, 1)), nullptr);
  // The remaining entry is found at its own centre and holds the focus, so Cancel does not leave
  // the focus on the removed entry.
  EXPECT_EQ(window.view->ItemAt(window.view->ItemRect(*keep).center()), keep);
  EXPECT_EQ(window.view->FocusedItem(), keep);
}

TEST_F(ReportEditor, AltPeriodDeletesAndMarksTheDocument) {
  ReportItem* a = Add(0, 0, "A");
  Add(1, 0, "B");
  window.doc->SetModifiedFlag(false);
  Focus(a);
  QTest::keyClick(window.view, Qt::Key_Period, Qt::AltModifier);
  EXPECT_EQ(Texts(), std::vector<std::string>{"B"});
  EXPECT_TRUE(window.doc->IsModified());
}

// The Edit menu names the view's keys beside Insert and Delete; Alt+E, L deletes the
// focused entry as Alt+. does.
TEST_F(ReportEditor, EditMenuShowsTheKeysAndDeletesTheFocusedEntry) {
  ReportItem* a = Add(0, 0, "A");
  Add(1, 0, "B");
  window.doc->SetModifiedFlag(false);
  // The text after the tab is the shortcut the menu shows on the right, which here names the
  // view's Alt keys.
  EXPECT_EQ(window.frame->Action(report_cmd::kInsertNewItem)->text(), QStringLiteral("&Insert New Item...\tAlt+-"));
  EXPECT_EQ(window.frame->Action(cmd::kEditClear)->text(), QStringLiteral("De&lete Selected Item\tAlt+."));
  Focus(a);
  QTest::keyClick(window.frame, Qt::Key_E, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  // L is the mnemonic of "De&lete Selected Item". The popup closes once the command has run, and
  // the focused entry is removed.
  QTest::keyClick(popup, Qt::Key_L);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"B"});
  EXPECT_TRUE(window.doc->IsModified());
}

TEST_F(ReportEditor, PasteRules) {
  // Plain text: one entry on one line.
  QApplication::clipboard()->setText(QStringLiteral("A\r\nB"));
  QTest::keyClick(window.view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Texts(), std::vector<std::string>{"A  B"});
  EXPECT_EQ(window.doc->Items()[0]->m_nType, kItemUserText);
  // Over the entry now at the origin: refused with the message.
  QApplication::clipboard()->setText(QStringLiteral("again"));
  QTest::keyClick(window.view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kPasteOverItem});
  EXPECT_EQ(window.doc->Items().size(), 1u);
  // Text longer than an entry keeps is cut on the way in.
  window.doc->Items()[0]->m_nLine = 9;
  window.doc->AddItem(window.doc->Items()[0]);
  // Forty characters are pasted, and the entry keeps only 23.
  QApplication::clipboard()->setText(QString(40, QLatin1Char('x')));
  QTest::keyClick(window.view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window.doc->Items()[0]->m_strText, std::string(23, 'x'));
}

TEST_F(ReportEditor, CopyThenPasteMakesAnEqualEntryCutRemovesIt) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  ReportItem* item = Add(2, 2, "1234.5");
  item->m_nType = kItemDataValue;
  item->m_nRegister = MakeDataItemId(*gv, 3);
  item->m_pDef = gv;
  item->SetFormat("%8.1f");
  // Setting the restriction and the format lets the copy show that the clip carries more than the
  // text.
  item->m_nRestriction = 1;
  QTest::keyClick(window.view, Qt::Key_C, Qt::ControlModifier);
  // The copy puts the entry on the clipboard in kReportEntryFormat, so the paste below rebuilds a
  // full entry rather than plain text.
  ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kReportEntryFormat));
  QTest::keyClick(window.view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(window.doc->Items().size(), 2u);
  ReportItem* copy = window.doc->Items()[0];
  EXPECT_EQ(copy->m_nLine, 0);
  EXPECT_EQ(copy->m_nColumn, 0);
  EXPECT_EQ(copy->m_nRegister, item->m_nRegister);
  EXPECT_EQ(copy->Format(), "%8.1f");
  EXPECT_EQ(copy->m_nRestriction, 1);
  EXPECT_EQ(copy->m_strText, "1234.5");
  // After the paste, the keyboard focus is back on the view and the new copy is the focused entry,
  // so Ctrl+X cuts the copy and not the original.
  EXPECT_EQ(window.frame->focusWidget(), window.view);
  EXPECT_EQ(window.view->FocusedItem(), copy);

  QTest::keyClick(window.view, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(window.doc->Items().size(), 1u);
  EXPECT_EQ(window.doc->Items()[0], item);
}

TEST_F(ReportEditor, DropsOutsideTheGridOrOfADisplayAreRefused) {
  const QSize cell = window.view->CellSize();
  QMimeData text;
  text.setText(QStringLiteral("dropped"));
  auto drop_at = [&](QPoint p, const QMimeData& data, Qt::KeyboardModifiers mods = {}) {
    return DropAt(window.view->viewport(), p, data, mods);
  };
  // Column 80 is past an 80-column page.
  window.view->resize(100 * cell.width(), 70 * cell.height());
  EXPECT_FALSE(drop_at(QPoint(80 * cell.width() + 1, 1), text));
  EXPECT_FALSE(drop_at(QPoint(1, 60 * cell.height() + 1), text));
  EXPECT_TRUE(window.doc->Items().empty());
  EXPECT_TRUE(drop_at(QPoint(79 * cell.width() + 1, 59 * cell.height() + 1), text));
  ASSERT_EQ(Texts(), std::vector<std::string>{"dropped"});
  EXPECT_EQ(window.doc->Items()[0]->m_nColumn, 79);
  EXPECT_EQ(Pane(), "Line: 060  Col: 080");

  // A display item's block is not a report entry.
  DisplayItem shown(0, 0, "disp");
  QMimeData block;
  // A display item's clip is encoded in the report entry format, with a text version alongside.
  // The drop is still refused, and the text is not used in its place.
  const auto bytes = EncodeReportEntryClip(ClipOf(shown));
  // The encoded bytes are copied into a QByteArray whose size is cast to int as QByteArray's
  // constructor takes it.
  block.setData(kReportEntryFormat, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
  block.setText(QStringLiteral("disp"));
  EXPECT_FALSE(drop_at(QPoint(1, 1), block));
  EXPECT_EQ(window.doc->Items().size(), 1u);
}

TEST_F(ReportEditor, OptionsSwitchTheFontAndKeepSizesInAByte) {
  WhenModal("154", [&](QDialog& d) {
    EXPECT_TRUE(Control<QRadioButton>(d, 101)->isChecked());
    // Radio 101 is the default page size. The columns field 104 stays disabled until custom, radio
    // 103, is chosen.
    EXPECT_FALSE(Control<QLineEdit>(d, 104)->isEnabled());
    QTest::mouseClick(Control<QRadioButton>(d, 103), Qt::LeftButton);
    ASSERT_TRUE(Control<QLineEdit>(d, 104)->isEnabled());
    // 256 does not fit the byte the size is kept in, so the 1 to 255 message appears and the field
    // is refocused.
    TypeInto(Control<QLineEdit>(d, 104), "256");
    ClickButton(d, "OK");
    EXPECT_EQ(messages.texts().back(), "Enter an integer between 1 and 255.");
    EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, 104));
    TypeInto(Control<QLineEdit>(d, 104), "100");
    // Field 108 set to 2 gives 120 total lines, 60 lines a page, matching the 50 pages and 3000
    // lines of the huge document case.
    TypeInto(Control<QLineEdit>(d, 108), "2");
    QComboBox* set = Control<QComboBox>(d, 113);
    set->setFocus();
    // Down moves the character set to index 1, which switches the editor's face to the DOS
    // Cyrillic font.
    QTest::keyClick(set, Qt::Key_Down);
    ClickButton(d, "OK");
  });
  window.Command(report_cmd::kOptions);
  EXPECT_EQ(window.doc->m_nColumns, 100);
  EXPECT_EQ(window.doc->m_nWidth, 100);
  EXPECT_EQ(window.doc->m_nTotalLines, 120);
  EXPECT_EQ(window.doc->m_nCharSet, 1);
  EXPECT_EQ(window.view->EditorFace(), "KTV 866 Bold (DOS Cyrillic)");

  WhenModal("154", [&](QDialog& d) {
    EXPECT_TRUE(Control<QRadioButton>(d, 103)->isChecked());  // 100 x 60 is custom
    QComboBox* set = Control<QComboBox>(d, 113);
    set->setFocus();
    QTest::keyClick(set, Qt::Key_Up);
    // Choosing wide fills in 132 columns and disables the field again. The Up key above returns
    // the character set to 0 and the plain bold face.
    QTest::mouseClick(Control<QRadioButton>(d, 102), Qt::LeftButton);  // wide
    EXPECT_EQ(Control<QLineEdit>(d, 104)->text(), "132");
    EXPECT_FALSE(Control<QLineEdit>(d, 104)->isEnabled());
    ClickButton(d, "OK");
  });
  window.Command(report_cmd::kOptions);
  EXPECT_EQ(window.doc->m_nColumns, 132);
  EXPECT_EQ(window.view->EditorFace(), "KTV Bold");
}

TEST_F(ReportEditor, InsertedEntryStaysWhenItsEditIsCancelled) {
  WhenModal("174", [&](QDialog& d) {
    EXPECT_EQ(Control<QLineEdit>(d, 104)->text(), "New Item");
    // Escape cancels the edit, yet the entry inserted by the command stays, unlike the Alt+- path
    // where Cancel removes it.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  window.Command(report_cmd::kInsertNewItem);
  QTest::qWait(50);  // the edit is posted after the insert
  ASSERT_EQ(Texts(), std::vector<std::string>{"New Item"});
  EXPECT_EQ(window.doc->Items()[0]->m_nType, kItemUserText);
  EXPECT_TRUE(window.doc->IsModified());
  // Tab goes round the entries.
  QApplication::setActiveWindow(window.frame);
  ReportItem* second = Add(5, 5, "two");
  ASSERT_EQ(window.view->FocusedItem(), second);
  // second is the last entry, so Tab wraps round to the first one, "New Item" at the origin.
  QTest::keyClick(window.view, Qt::Key_Tab);
  EXPECT_EQ(window.frame->focusWidget(), window.view);
  EXPECT_EQ(window.view->FocusedItem(), window.doc->Items()[0]);
  EXPECT_EQ(Pane(), "Line: 001  Col: 001");
}

TEST_F(ReportEditor, PrintedPageLine) {
  const std::string line = window.view->PrintLine();
  // rfind starting at position 0 can only match at the start, so this checks that the line begins
  // with the text.
  EXPECT_EQ(line.rfind(" Sample - Printed ", 0), 0u) << line;  // a document never saved has no path
  EXPECT_EQ(line.back(), ' ');
  EXPECT_NE(line.find(", 20"), std::string::npos) << line;
}

TEST_F(ReportEditor, RightClickOutsideTheGridShowsNoMenu) {
  const QSize cell = window.view->CellSize();
  window.view->resize(100 * cell.width(), 70 * cell.height());
  // Column 85 is past the 80-column page, so a right click there opens no menu at all.
  QTest::mouseClick(window.view->viewport(), Qt::RightButton, {}, QPoint(85 * cell.width(), 5));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // A context menu runs its own loop until closed, so the timer is armed before the click and does
  // its checks from inside that loop, then closes the menu.
  QTimer::singleShot(50, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "158");
    popup->close();
  });
  QTest::mouseClick(window.view->viewport(), Qt::RightButton, {}, QPoint(3 * cell.width() + 1, 2 * cell.height() + 1));
  EXPECT_EQ(window.view->RightClickCell(), QPoint(3, 2));
}

TEST_F(ReportEditor, EntriesAreDrawnOnThePageAndScrollWithIt) {
  const QSize cell = window.view->CellSize();
  window.view->resize(40 * cell.width(), 20 * cell.height());
  ReportItem* item = Add(2, 10, "ABCDE");
  ASSERT_TRUE(window.view->hasFocus());
  const QRgb frame = window.view->palette().color(QPalette::Dark).rgb();
  const QRgb face = window.view->palette().color(QPalette::Button).rgb();
  auto pixel = [&](QPoint p) { return window.view->viewport()->grab().toImage().pixel(p); };
  // The focused entry's frame along its edges; the page's face around it.
  const int middle = cell.height() / 2;
  EXPECT_EQ(pixel(QPoint(10 * cell.width(), 2 * cell.height() + middle)), frame);
  // The bottom-right corner pixel at 15 widths plus 1 and 3 heights plus 1 lies in the two extra
  // pixels past the cells, and is still frame.
  EXPECT_EQ(pixel(QPoint(15 * cell.width() + 1, 3 * cell.height() + 1)), frame);
  EXPECT_EQ(pixel(QPoint(10 * cell.width() - 1, 2 * cell.height() + middle)), face);
  // The Down key scrolls one line: the entry is drawn a line higher and found there.
  QTest::keyClick(window.view, Qt::Key_Down);
  ASSERT_EQ(window.view->verticalScrollBar()->value(), cell.height());
  EXPECT_EQ(window.view->FocusedItem(), item);
  EXPECT_EQ(window.view->ItemRect(*item).topLeft(), QPoint(10 * cell.width(), cell.height()));
  EXPECT_EQ(pixel(QPoint(10 * cell.width(), cell.height() + middle)), frame);
  // The entry now spans from height h to 2h+1, so the pixel at 2h+3 is outside it. Both drawing
  // and ItemAt agree that the old place is empty.
  EXPECT_EQ(pixel(QPoint(10 * cell.width(), 2 * cell.height() + 3)), face);
  EXPECT_EQ(window.view->ItemAt(QPoint(10 * cell.width() + 1, cell.height() + 1)), item);
  EXPECT_EQ(window.view->ItemAt(QPoint(10 * cell.width() + 1, 2 * cell.height() + 3)), nullptr);
}

TEST_F(ReportEditor, ClicksOnEntries) {
  const QSize cell = window.view->CellSize();
  window.view->resize(60 * cell.width(), 20 * cell.height());
  ReportItem* a = Add(2, 10, "ABCDE");
  ReportItem* b = Add(5, 0, "B");
  QWidget* page = window.view->viewport();
  const QPoint on_a = window.view->ItemRect(*a).center();

  // A click edits the entry clicked.
  bool edited = false;
  WhenModal("174", [&](QDialog& d) {
    EXPECT_EQ(Control<QLineEdit>(d, 102)->text(), "3");
    edited = true;
    ClickButton(d, "Cancel");
  });
  QTest::mouseClick(page, Qt::LeftButton, {}, on_a);
  EXPECT_TRUE(edited);
  EXPECT_EQ(window.view->FocusedItem(), a);
  EXPECT_EQ(Pane(), "Line: 003  Col: 011");

  // A right click focuses the entry and shows its menu.
  QString shown;
  QTimer::singleShot(50, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      shown = popup->objectName();
      popup->close();
    }
  });
  QTest::mouseClick(page, Qt::RightButton, {}, window.view->ItemRect(*b).center());
  // An entry's menu is "148", unlike the background menu "158".
  EXPECT_EQ(shown, "148");
  EXPECT_EQ(window.view->FocusedItem(), b);
  EXPECT_EQ(Pane(), "Line: 006  Col: 001");

  // Only the page's background takes a drop.
  QMimeData text;
  text.setText(QStringLiteral("dropped"));
  EXPECT_FALSE(DropAt(page, on_a, text));
  EXPECT_EQ(window.doc->Items().size(), 2u);
  EXPECT_TRUE(DropAt(page, QPoint(16 * cell.width() + 1, 2 * cell.height() + 3), text));
  EXPECT_EQ(window.doc->FindItemAt(2, 16)->m_strText, "dropped");
}

TEST_F(ReportEditor, HugeDocumentsDrawScrollAndTab) {
  // 200,000 entries, as many as a 13.6 MB file would have held: the view draws what shows.
  const QSize cell = window.view->CellSize();
  window.view->resize(40 * cell.width(), 20 * cell.height());
  std::vector<std::unique_ptr<ReportItem>> items;
  for (int i = 0; i < 200000; ++i) items.push_back(window.doc->NewTextItem(i / 80, i % 80, "T"));
  window.doc->ReplaceItems(std::move(items));
  window.doc->m_nPages = 50;
  window.doc->RecomputeGrid();
  window.doc->UpdateAllViews(nullptr, 0);
  window.view->viewport()->repaint();
  QScrollBar* down = window.view->verticalScrollBar();
  // 50 pages of 60 lines make 3000 lines, and the scroll range ends one viewport height short of
  // their full height.
  ASSERT_EQ(down->maximum(), 3000 * cell.height() - window.view->viewport()->height());
  down->setValue(2499 * cell.height());
  window.view->viewport()->repaint();
  const int line = window.view->LineFromPoint(1, 1);
  ASSERT_EQ(line, 2499);
  ReportItem* first_shown = window.view->ItemAt(QPoint(1, 1));
  ASSERT_NE(first_shown, nullptr);
  EXPECT_EQ(first_shown->m_nLine, 2499);
  EXPECT_EQ(first_shown->m_nColumn, 0);
  // Tab from the last entry goes round to the first.
  Focus(window.doc->Items().back());
  QTest::keyClick(window.view, Qt::Key_Tab);
  EXPECT_EQ(window.view->FocusedItem(), window.doc->Items().front());
  EXPECT_EQ(Pane(), "Line: 001  Col: 001");
}

// ---------------------------------------------------------------------------------------

class DisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    ASSERT_NE(window.Open(), nullptr);
    // The cast relies on a window opened with true having a CDisplayView as its view.
    view = static_cast<CDisplayView*>(window.view);
  }
  ScriptedMessages messages;
  ReportWindow window{true};
  CDisplayView* view = nullptr;
};

TEST_F(DisplayWindowTest, ScreenGeometryAtTwiceTheDeviceSize) {
  EXPECT_EQ(view->size(), QSize(252, 128));
  EXPECT_EQ(view->CellSize(), QSize(6, 8));
  auto* ab = static_cast<DisplayItem*>(window.doc->NewTextItem(0, 0, "AB").release());
  window.doc->AddItem(ab);
  view->PlaceItem(ab);
  // Screen pixels are twice the 6 by 8 cell, 12 by 16. "AB" is 24 wide and is framed by 2 pixels
  // on each side, so it spans (-2,-2) to (26,18) exclusive.
  EXPECT_EQ(view->ItemRect(*ab), QRect(QPoint(-2, -2), QPoint(25, 17)));  // (-2,-2) to (26,18)
  EXPECT_EQ(view->LineFromPoint(13, 17), 1);
  EXPECT_EQ(view->ColumnFromPoint(13, 17), 1);
  // Colours by attribute, and the fonts kept inside their table whatever is stored.
  ItemLook w = view->LookOf(*ab);
  // The mask drops the alpha. A normal entry shows grey text on the green background, and reverse
  // swaps the two.
  EXPECT_EQ(w.normal_background.rgb() & 0xFFFFFF, 0x40C040u);
  EXPECT_EQ(w.normal_text.rgb() & 0xFFFFFF, 0x646464u);
  ab->m_nAttribute = kAttributeReverse;
  // Even with an out-of-range font and character set stored, the look still takes its font from
  // the device font table.
  ab->m_nFont = 77;
  window.doc->m_nCharSet = 9;
  view->PlaceItem(ab);
  w = view->LookOf(*ab);
  EXPECT_EQ(w.normal_background.rgb() & 0xFFFFFF, 0x646464u);
  EXPECT_EQ(w.normal_text.rgb() & 0xFFFFFF, 0x40C040u);
  EXPECT_EQ(w.font, view->DeviceFontAt(4));
  // Drawn in those colours on the green screen, and found under the mouse.
  ab->m_nLine = 3;
  ab->m_nColumn = 3;
  window.doc->AddItem(ab);
  const QRect r = view->ItemRect(*ab);
  // Column 3 is 3 × 6 × 2 = 36 screen pixels in, less the 2-pixel frame, giving 34.
  EXPECT_EQ(r.left(), 3 * 6 * 2 - 2);
  const QImage screen = view->viewport()->grab().toImage();
  EXPECT_EQ(screen.pixel(r.left(), r.center().y()) & 0xFFFFFF, 0x646464u);
  EXPECT_EQ(screen.pixel(r.left() - 1, r.center().y()) & 0xFFFFFF, 0x40C040u);
  EXPECT_EQ(view->ItemAt(r.center()), ab);
  EXPECT_EQ(view->ItemAt(r.topLeft() - QPoint(1, 0)), nullptr);
}

TEST_F(DisplayWindowTest, ItemDialogSetsFontReverseAndFormat) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  auto* item = static_cast<DisplayItem*>(window.doc->NewTextItem(1, 1, "x").release());
  item->m_nType = kItemDataValue;
  item->m_pDef = gv;
  item->m_nRegister = MakeDataItemId(*gv, 1);
  window.doc->AddItem(item);
  view->PlaceItem(item, true);
  WhenModal("2007", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Display Item");
    QLineEdit* format = Control<QLineEdit>(d, 110);
    ASSERT_TRUE(format->isEnabled());
    TypeInto(format, "%.2f");
    ClickButton(d, "OK");
    // "%.2f" is refused at OK with the flag message, and the format field keeps the focus.
    EXPECT_EQ(messages.texts().back(), "Invalid Format String - Illegal flag character - must be <SPACE>,+, or -");
    EXPECT_EQ(d.focusWidget(), format);
    TypeInto(format, "%9.2f");
    QComboBox* font = Control<QComboBox>(d, 1024);
    EXPECT_EQ(font->itemText(1), "System Font (6x8) ");
    font->setFocus();
    // Down moves the font from its current entry to kFontMedium, and Space toggles the reverse
    // checkbox 1025.
    QTest::keyClick(font, Qt::Key_Down);
    Control<QCheckBox>(d, 1025)->setFocus();
    QTest::keyClick(Control<QCheckBox>(d, 1025), Qt::Key_Space);
    ClickButton(d, "OK");
  });
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(item->Format(), "%9.2f");
  EXPECT_EQ(item->m_nFont, kFontMedium);
  EXPECT_EQ(item->m_nAttribute, kAttributeReverse);
}

TEST_F(DisplayWindowTest, ReportBlocksAreRefusedAndTextDropsMakeOneItem) {
  ReportItem entry(0, 0, "rep");
  QMimeData block;
  const auto bytes = EncodeReportEntryClip(ClipOf(entry));
  block.setData(kReportEntryFormat, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
  block.setText(QStringLiteral("rep"));
  // A report entry block is refused by the display view as well, so nothing is added.
  EXPECT_FALSE(DropAt(view->viewport(), QPoint(20, 20), block));
  EXPECT_TRUE(window.doc->Items().empty());

  QMimeData text;
  text.setText(QStringLiteral("L1\nL2"));
  ASSERT_TRUE(DropAt(view->viewport(), QPoint(13, 17), text));
  ASSERT_EQ(window.doc->Items().size(), 1u);
  EXPECT_EQ(window.doc->Items()[0]->m_strText, "L1 L2");
  EXPECT_EQ(window.doc->Items()[0]->m_nLine, 1);
  EXPECT_NE(dynamic_cast<DisplayItem*>(window.doc->Items()[0]), nullptr);
}

TEST_F(DisplayWindowTest, OptionsChangeTitleAndCharacterSet) {
  WhenModal("172", [&](QDialog& d) {
    // In display options "172", field 1031 is the title and list 1032 the character set, where
    // Down picks set 1.
    TypeInto(Control<QLineEdit>(d, 1031), "Bay 4");
    QComboBox* set = Control<QComboBox>(d, 1032);
    set->setFocus();
    QTest::keyClick(set, Qt::Key_Down);
    ClickButton(d, "OK");
  });
  window.Command(report_cmd::kOptions);
  auto* display = static_cast<CDisplay*>(window.doc);
  EXPECT_EQ(display->GetTitleText(), "Bay 4");
  EXPECT_EQ(display->m_nCharSet, 1);
  EXPECT_TRUE(display->IsModified());
}

}  // namespace
