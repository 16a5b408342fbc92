/*
 * Tests the data-item browse dialog: a tree of directories and their items, offset and arm fields
 * checked on OK, and a find dialog that walks the tree. Open sets the dialog up the way exec
 * would, calling OnInitDialog and then showing and activating it, so focus and visibility can be
 * checked without a modal loop. Controls are found by object names that hold their numeric ids.
 */
#include "views/data_item_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "widgets/find_dialog.h"
#include "widgets/search_box.h"
#include "support/catalogue_lookup.h"
#include "support/scripted_messages.h"
#include "views/data_item_tree.h"

namespace {

class DataItemPicker : public ::testing::Test {
 protected:
  // The picker shown and initialised as exec() would, without the modal loop.
  void Open(const DataItemDef* current, int offset = 0) {
    picker = std::make_unique<CRegisterBrowseDlg>(current);
    // Set before OnInitDialog so that the offset field starts with this value.
    picker->m_nOffset = offset;
    picker->OnInitDialog();
    picker->show();
    // The dialog must be the active window for focusWidget and key clicks to reach its controls.
    QApplication::setActiveWindow(picker.get());
  }
  template <typename T>
  T* Control(QWidget& w, const char* id) {
    return w.findChild<T*>(QString::fromLatin1(id));
  }
  QLineEdit* OffsetEdit() { return Control<QLineEdit>(*picker, "102"); }
  QString OffsetLabel() { return Control<QLabel>(*picker, "103")->text(); }
  QTreeWidget* Tree() { return picker->Tree(); }
  // Clicks the first button whose text matches exactly, mnemonic ampersand included; FAIL returns
  // from this helper only.
  void ClickButton(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == text) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    FAIL() << "no button " << text.toStdString();
  }
  // Ctrl+A selects the old text so the typed digits replace it rather than join it.
  void TypeOffset(const char* text) {
    QTest::mouseClick(OffsetEdit(), Qt::LeftButton);
    QTest::keyClick(OffsetEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(OffsetEdit(), text);
  }
  std::string Current() { return Tree()->currentItem() ? Tree()->currentItem()->text(0).toStdString() : ""; }

  ScriptedMessages messages;
  std::unique_ptr<CRegisterBrowseDlg> picker;
};

// Item 5 of the second directory (15) is preselected, its parent is expanded and the tree has
// focus; with the default arm count the arm field stays hidden.
TEST_F(DataItemPicker, PreselectsTheCurrentItemInItsDirectory) {
  const std::vector<DataItemTreeNode> tree = BuildDataItemTree(false);
  ASSERT_EQ(tree[1].directory, 15);
  const DataItemDef* def = tree[1].items[5];
  Open(def);
  EXPECT_EQ(picker->windowTitle(), "Select Data Item");
  EXPECT_EQ(Tree()->topLevelItemCount(), 24);
  QTreeWidgetItem* item = Tree()->currentItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(0).toStdString(), def->long_name);
  EXPECT_EQ(item->parent()->text(0), "Transaction Data");
  EXPECT_TRUE(item->parent()->isExpanded());
  EXPECT_EQ(picker->focusWidget(), Tree());
  EXPECT_FALSE(Control<QLineEdit>(*picker, "101")->isVisible());  // one arm: no arm field
}

// A fifty-instance item shows its range in the label and keeps the given offset 3. Offset 51 is
// refused with a message, leaves the dialog open and returns focus to the field; 50 is accepted
// and stored.
TEST_F(DataItemPicker, OffsetOfAFiftyInstanceItemIsCheckedOnOk) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  Open(gv, 3);
  EXPECT_EQ(OffsetLabel(), "Offset: (1 - 50)");
  EXPECT_TRUE(OffsetEdit()->isEnabled());
  EXPECT_EQ(OffsetEdit()->text(), "3");

  TypeOffset("51");
  ClickButton(*picker, "OK");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter an integer between 0 and 50."});
  EXPECT_NE(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->focusWidget(), OffsetEdit());

  TypeOffset("50");
  ClickButton(*picker, "OK");
  EXPECT_EQ(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->m_pSelected, gv);
  EXPECT_EQ(picker->m_nOffset, 50);
}

// Home moves to the first directory, which disables the offset and resets it to 0; Enter on a
// directory accepts with no item selected and no message.
TEST_F(DataItemPicker, DirectoryChosenByKeyboardGivesNoItem) {
  Open(FindDefByName("Gross Volume (GV)", 16), 2);
  QTest::keyClick(Tree(), Qt::Key_Home);
  EXPECT_EQ(Current(), "System Run Data");
  EXPECT_EQ(OffsetLabel(), "No Offset Used");
  EXPECT_EQ(OffsetEdit()->text(), "0");
  EXPECT_FALSE(OffsetEdit()->isEnabled());
  // Down into the first directory's items: letters "Numbers only" do not get in.
  QTest::keyClick(Tree(), Qt::Key_Right);
  QTest::keyClick(Tree(), Qt::Key_Down);
  EXPECT_EQ(Current(), "Card Data Pt 1");
  QTest::keyClick(Tree(), Qt::Key_Up);
  QTest::keyClick(Tree(), Qt::Key_Return);
  EXPECT_EQ(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->m_pSelected, nullptr);
  EXPECT_TRUE(messages.texts().empty());
}

// A single-instance item shows no range, and its offset cannot be edited.
TEST_F(DataItemPicker, SingleInstanceItemShowsOffsetOneDisabled) {
  Open(FindDefByName("Valve Status"));
  EXPECT_EQ(OffsetLabel(), "Offset:");
  EXPECT_FALSE(OffsetEdit()->isEnabled());
}

// With m_bNumericOnly set before OnInitDialog, all 24 directories remain but hold 546 items in
// total.
TEST_F(DataItemPicker, NumericOnlyLeavesTextItemsOut) {
  picker = std::make_unique<CRegisterBrowseDlg>(nullptr);
  picker->m_bNumericOnly = true;
  picker->OnInitDialog();
  int items = 0;
  for (int i = 0; i < Tree()->topLevelItemCount(); ++i) items += Tree()->topLevelItem(i)->childCount();
  EXPECT_EQ(Tree()->topLevelItemCount(), 24);
  EXPECT_EQ(items, 546);
}

// With four arms allowed the arm field shows arm 2. Typing 5 is refused and focus returns to the
// field; Backspace empties it, and 4 is then accepted into m_nArm.
TEST_F(DataItemPicker, ArmFieldWhenSeveralArmsAreAllowed) {
  picker = std::make_unique<CRegisterBrowseDlg>(FindDefByName("Valve Status"));
  picker->m_nArmCount = 4;
  picker->m_nArm = 2;
  picker->OnInitDialog();
  picker->show();
  QApplication::setActiveWindow(picker.get());
  QLineEdit* arm = Control<QLineEdit>(*picker, "101");
  ASSERT_TRUE(arm->isVisible());
  EXPECT_EQ(arm->text(), "2");
  QTest::mouseClick(arm, Qt::LeftButton);
  QTest::keyClick(arm, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(arm, "5");
  ClickButton(*picker, "OK");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter an integer between 1 and 4."});
  EXPECT_EQ(picker->focusWidget(), arm);
  QTest::keyClick(arm, Qt::Key_Backspace);
  QTest::keyClicks(arm, "4");
  ClickButton(*picker, "OK");
  EXPECT_EQ(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->m_nArm, 4);
}

// Backward search and from-cursor are disabled. Find Next goes on from the last item of one
// directory into the next directory, and after the last item of the whole tree it reports "Text
// Not Found" and keeps the selection.
TEST_F(DataItemPicker, SearchWalksTheWholeTreeAndSaysWhenItRunsOut) {
  Open(nullptr);
  ClickButton(*picker, "&Search...");
  CFindDialog* find = picker->FindDialog();
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->isVisible());
  EXPECT_FALSE(find->BackwardRadio()->isEnabled());
  EXPECT_FALSE(find->FromCursorCheck()->isEnabled());

  QLineEdit* text = find->SearchBox()->lineEdit();
  QTest::mouseClick(text, Qt::LeftButton);
  QTest::keyClicks(text, "Valve");
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  // Flushes queued events so the tree's current item shows the hit before it is read.
  QApplication::sendPostedEvents();
  EXPECT_EQ(Current(), "Valve Status");
  EXPECT_EQ(Tree()->currentItem()->parent()->text(0), "Meter Run Data");
  // The hit is the last item of its directory: Find Next goes on in the next ones.
  QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
  QApplication::sendPostedEvents();
  EXPECT_EQ(Current(), "VF: Valve Fault Alarm");
  EXPECT_TRUE(messages.texts().empty());

  // The last item of the whole tree, then Find Next: nothing more.
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(text, "Ethernet Host Timeout");
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  QApplication::sendPostedEvents();
  EXPECT_EQ(Current(), "726 Ethernet Host Timeout");
  QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
  QApplication::sendPostedEvents();
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Text Not Found"});
  EXPECT_EQ(Current(), "726 Ethernet Host Timeout");
}

}  // namespace
