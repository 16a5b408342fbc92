// The find dialog with its search box, the access-code and list dialogs, the options
// and About dialogs, and context help ids.
#include <gtest/gtest.h>


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QStyle>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/app_options_dlg.h"
#include "app/program_icon.h"
#include "widgets/context_help.h"
#include "widgets/find_dialog.h"
#include "widgets/password_dialog.h"
#include "widgets/search_box.h"
#include "platform/settings_profile.h"
#include "widgets/string_array_dialog.h"
#include "support/temp_dir.h"

namespace {

// A window that records the find codes posted to it.
class FindOwner : public QWidget {
 public:
  // The find codes in the order they arrive. Because the dialog posts them, a test sees them only
  // after QCoreApplication::processEvents().
  std::vector<int> codes;
  // Takes only kFindDialogEvent, records its code and returns true so QWidget never handles it;
  // every other event goes on to QWidget::event.
  bool event(QEvent* e) override {
    if (e->type() == kFindDialogEvent) {
      auto* f = static_cast<FindDialogEvent*>(e);
      codes.push_back(f->code);
      return true;
    }
    return QWidget::event(e);
  }
};

// Sends one key press with no modifiers and no release, synchronously through sendEvent, so the
// target has handled it before this returns. `repeat` marks the press as auto-repeat, which the
// search box test uses to show that a held Enter adds nothing.
void PressKey(QWidget* target, int key, bool repeat = false, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
  QApplication::sendEvent(target, &press);
}

// One press per character, with the character's code as the key and the character as its text. The
// widget then handles the keys as if they were typed, so the edit's own key handling decides what
// is kept.
void TypeText(QLineEdit* edit, const QString& text) {
  for (QChar c : text) PressKey(edit, c.unicode(), false, QString(c));
}

// Runs `dialog` modally and calls `act` once it is up.
template <typename D, typename F>
int RunModal(D& dialog, F act) {
  // A zero-delay timer tied to the dialog runs `act` only once exec() has its event loop going, so
  // the dialog is up by then. `act` must accept or reject the dialog, or exec() never returns. The
  // lambda captures by reference, which holds because exec() blocks until it has run.
  QTimer::singleShot(0, &dialog, [&] { act(); });
  return dialog.exec();
}


}  // namespace

// The constructor posts code 1, so `owner` sees nothing until events are processed. The clicks
// Find, Find Next, then Find with From Cursor checked post 2, 3 and 4 in that order. The last code
// and the text, in both forms, stay on the dialog.
TEST(FindDialog, PostsItsCodes) {
  FindOwner owner;
  CFindDialog dlg(&owner);
  EXPECT_EQ(dlg.m_nLastCode, 1);
  EXPECT_TRUE(owner.codes.empty());  // posted, not sent
  QCoreApplication::processEvents();
  EXPECT_EQ(owner.codes, (std::vector<int>{1}));

  dlg.show();
  dlg.SearchBox()->setEditText(QStringLiteral("Arm"));
  EXPECT_FALSE(dlg.FindNextButton()->isEnabled());
  dlg.FindButton()->click();
  EXPECT_TRUE(dlg.FindNextButton()->isEnabled());
  dlg.FindNextButton()->click();
  dlg.FromCursorCheck()->setChecked(true);
  dlg.FindButton()->click();
  EXPECT_EQ(dlg.m_nLastCode, 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(owner.codes, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(dlg.m_strText, "Arm");
  EXPECT_EQ(dlg.m_strUpperText, "ARM");
}

TEST(FindDialog, EditingDisablesFindNextAndAnEmptyTextDisablesFind) {
  FindOwner owner;
  CFindDialog dlg(&owner);
  dlg.show();
  QLineEdit* edit = dlg.SearchBox()->lineEdit();
  // Find makes Find Next usable for "ab". Typing "c" turns Find Next off again, and three
  // Backspaces empty "abc", which turns Find off too.
  TypeText(edit, QStringLiteral("ab"));
  dlg.FindButton()->click();
  ASSERT_TRUE(dlg.FindNextButton()->isEnabled());
  TypeText(edit, QStringLiteral("c"));
  EXPECT_FALSE(dlg.FindNextButton()->isEnabled());
  EXPECT_TRUE(dlg.FindButton()->isEnabled());
  for (int i = 0; i < 3; ++i) PressKey(edit, Qt::Key_Backspace);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(dlg.FindButton()->isEnabled());
}

TEST(FindDialog, MatchesAsTypedOrIgnoringCase) {
  FindOwner owner;
  CFindDialog dlg(&owner);
  dlg.SearchBox()->setEditText(QStringLiteral("mEtEr"));
  // Matching is exact in case at first, so "mEtEr" does not match "Meter". After Ignore Case is
  // checked, Find is clicked again before the new rule is checked. "Mete" is shorter than the
  // text, so it never matches.
  dlg.FindButton()->click();
  EXPECT_FALSE(dlg.Matches("Meter 1 Factor"));
  EXPECT_TRUE(dlg.Matches("a mEtEr b"));
  dlg.IgnoreCaseCheck()->setChecked(true);
  dlg.FindButton()->click();
  EXPECT_TRUE(dlg.Matches("Meter 1 Factor"));
  EXPECT_FALSE(dlg.Matches("Mete"));
}

TEST(SearchBox, EnterKeepsTheFifteenNewestAndNeverPressesFind) {
  FindOwner owner;
  CFindDialog dlg(&owner);
  dlg.show();
  QCoreApplication::processEvents();
  // Showing the dialog posts its first code; clearing here leaves only what the Enter keys below
  // would post, which is nothing.
  owner.codes.clear();
  CSearchBox* box = dlg.SearchBox();
  for (int i = 1; i <= 16; ++i) {
    box->setEditText(QStringLiteral("t%1").arg(i));
    PressKey(box->lineEdit(), Qt::Key_Return);
  }
  // Sixteen entries with a cap of 15: t1 falls off, so t16 is at 0 and t2 at 14.
  ASSERT_EQ(box->count(), 15);
  EXPECT_EQ(box->itemText(0), QStringLiteral("t16"));
  EXPECT_EQ(box->itemText(14), QStringLiteral("t2"));
  EXPECT_EQ(box->currentIndex(), 0);

  // A text already there goes to the top once more; a repeated Enter adds nothing.
  box->setEditText(QStringLiteral("t10"));
  // t10 goes to the top. The count stays 15, so t2 drops and t3 becomes last, while the old t10
  // row stays below. That makes two copies, and findText finds the top one at 0.
  PressKey(box->lineEdit(), Qt::Key_Enter);
  PressKey(box->lineEdit(), Qt::Key_Enter, /*repeat=*/true);
  EXPECT_EQ(box->itemText(0), QStringLiteral("t10"));
  EXPECT_EQ(box->findText(QStringLiteral("t10"), Qt::MatchExactly), 0);
  EXPECT_EQ(box->count(), 15);
  EXPECT_EQ(box->itemText(14), QStringLiteral("t3"));
  int copies = 0;
  for (int i = 0; i < box->count(); ++i) copies += box->itemText(i) == QStringLiteral("t10");
  EXPECT_EQ(copies, 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(owner.codes.empty());
}

TEST(PasswordDialog, DigitsOnlyAndNeverShown) {
  CPasswordDialog dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter Access Code"));
  EXPECT_EQ(dlg.CodeEdit()->echoMode(), QLineEdit::Password);
  // "12a3-4" is typed but only its digits are kept, giving "1234".
  int result = RunModal(dlg, [&] {
    TypeText(dlg.CodeEdit(), QStringLiteral("12a3-4"));
    dlg.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.m_strPassword, "1234");
}

TEST(StringArrayDialog, ReportsTheRowOrMinusOne) {
  std::vector<std::string> rows = {"first \t\t(Com1,  Address 1)", "second", "third"};
  {
    CStringArrayDialog dlg(&rows);
    ASSERT_EQ(dlg.List()->count(), 3);
    EXPECT_EQ(dlg.List()->item(1)->text(), QStringLiteral("second"));
    // Accepting with no row chosen reports -1, while choosing row 2 first reports 2.
    RunModal(dlg, [&] { dlg.accept(); });
    EXPECT_EQ(dlg.m_nSelected, -1);
  }
  {
    CStringArrayDialog dlg(&rows);
    RunModal(dlg, [&] {
      dlg.List()->setCurrentRow(2);
      dlg.accept();
    });
    EXPECT_EQ(dlg.m_nSelected, 2);
  }
}

// The list starts with no row chosen: Enter then chooses nothing and the dialog stays;
// once a row is chosen (by the arrow key, or a click), Enter or OK takes it.
TEST(StringArrayDialog, EnterWaitsForARowToBeChosen) {
  std::vector<std::string> rows = {"first \t\t(Com1,  Address 1)", "second", "third"};
  {
    CStringArrayDialog dlg(&rows);
    bool stayed = false;
    int result = RunModal(dlg, [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      QTest::keyClick(focused, Qt::Key_Return);
      stayed = dlg.isVisible();
      ASSERT_TRUE(stayed) << "Enter closed the list with no row chosen";
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dlg.m_nSelected, 1);  // the arrow leaves the first row, which has the focus frame
  }
  {
    CStringArrayDialog dlg(&rows);
    int result = RunModal(dlg, [&] {
      QListWidget* list = dlg.List();
      // Clicks the centre of the third row, then clicks whichever button reads OK once its '&'
      // mnemonic marks are removed.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
      for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text().remove('&') == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dlg.m_nSelected, 2);
  }
}

// A row names a document by its file's name, which may hold national letters (UTF-8).
TEST(StringArrayDialog, ShowsARowsNationalLetters) {
  std::vector<std::string> rows = {"\xC5\xBElu\xC5\xA5\xC3\xA1k.cr \t\t(TCP/IP,  Address 1)"};
  CStringArrayDialog dlg(&rows);
  // The row is stored as UTF-8 bytes. It equals this UTF-16 text only if the dialog decodes it as
  // UTF-8.
  EXPECT_EQ(dlg.List()->item(0)->text(), QString::fromUtf16(u"\u017Elu\u0165\u00E1k.cr \t\t(TCP/IP,  Address 1)"));
}

TEST(AboutDlg, ShowsTheProgramsIconAndRevision) {
  CAboutDlg dlg;
  EXPECT_EQ(dlg.m_strRevision, QStringLiteral("Tolvane Revision 0.24"));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Tolvane"));
  // The label named "icon4" holds the icon. Its image is scaled by the pixmap's device pixel
  // ratio, so the size check multiplies by it.
  auto* label = dlg.findChild<QLabel*>(QStringLiteral("icon4"));
  ASSERT_NE(label, nullptr);
  const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), QSize(kAboutIconSize, kAboutIconSize) * label->pixmap().devicePixelRatio());
  const QSize size(kAboutIconSize, kAboutIconSize);
  // The icon must match the program's own icon at the same size and must differ from the style's
  // standard computer icon.
  EXPECT_EQ(shown, ProgramIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
  EXPECT_NE(shown, dlg.style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(size).toImage().convertToFormat(
                       QImage::Format_ARGB32));
  // The installed picture at half its size: the blue ground, the white arm, the yellow drop.
  EXPECT_EQ(shown.pixelColor(4, 16), QColor(0x2c, 0x5a, 0xa0));
  EXPECT_EQ(shown.pixelColor(16, 10), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(16, 25), QColor(0xf0, 0xc8, 0x28));
}

TEST(AppOptionsDlg, OkWritesEveryValueAndCancelWritesNothing) {
  TempDir dir;
  std::string file = dir.File("Tolvane.ini");
  SettingsProfile profile(file);
  CAppOptionsDlg dlg(profile);
  EXPECT_EQ(dlg.m_options, AppOptions{});
  EXPECT_EQ(GetContextHelpId(&dlg), 1140);

  // Changes made and then rejected must leave both m_options and the settings file untouched:
  // still the defaults, and an empty file.
  RunModal(dlg, [&] {
    EXPECT_EQ(dlg.Combo(108)->count(), 3);
    EXPECT_TRUE(dlg.Check(1025)->isChecked());
    EXPECT_EQ(dlg.CutoffEdit()->value(), 90);
    EXPECT_FALSE(dlg.Check(1033)->isEnabled());
    EXPECT_FALSE(dlg.Combo(1038)->isEnabled());
    dlg.Combo(108)->setCurrentIndex(2);
    dlg.Check(101)->setChecked(true);
    dlg.reject();
  });
  EXPECT_EQ(dlg.m_options, AppOptions{});
  EXPECT_EQ(ReadTextFile(file), "");

  int result = RunModal(dlg, [&] {
    // Combo 108 is back at 0, so the first run's choice of 2 was dropped. Picking the text "Level
    // 3 only" is stored as print_suppress_below_lvl 2.
    EXPECT_EQ(dlg.Combo(108)->currentIndex(), 0);  // Cancel kept nothing
    dlg.Combo(108)->setCurrentText(QStringLiteral("Level 3 only"));
    dlg.Combo(1037)->setCurrentIndex(3);
    dlg.Check(101)->setChecked(true);
    dlg.Check(1025)->setChecked(false);
    dlg.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.m_options.print_suppress_below_lvl, 2);
  // A fresh profile rereads the file. Its options must equal what the dialog holds, and every key
  // in kAppOptionKeys must appear in the file as "key=".
  SettingsProfile reread(file);
  AppOptions stored = LoadAppOptions(reread);
  EXPECT_EQ(stored, dlg.m_options);
  EXPECT_EQ(stored.view_show_sec_lvl, 1);
  EXPECT_EQ(stored.trans_log_mode, 3);
  EXPECT_EQ(stored.display_after_retrieval, 0);
  std::string text = ReadTextFile(file);
  for (const auto& k : kAppOptionKeys) EXPECT_NE(text.find(std::string(k.key) + "="), std::string::npos) << k.key;
}

TEST(ContextHelp, NearestIdOrTheDefault) {
  QWidget dialog;
  SetContextHelpId(&dialog, 1140);
  auto* inner = new QWidget(&dialog);
  auto* leaf = new QCheckBox(inner);
  // The lookup walks up the parents to the nearest set id. With nothing on the leaf or `inner`, it
  // reaches the dialog's 1140; once `inner` has 130, that nearer id wins. A parentless widget with
  // no id, and a null widget, both give kDefaultHelpId.
  EXPECT_EQ(FindContextHelpId(leaf), 1140);
  SetContextHelpId(inner, 130);
  EXPECT_EQ(FindContextHelpId(leaf), 130);
  QWidget lone;
  EXPECT_EQ(FindContextHelpId(&lone), kDefaultHelpId);
  EXPECT_EQ(FindContextHelpId(nullptr), kDefaultHelpId);
}
