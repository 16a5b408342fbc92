// A menu whose commands share mnemonics, one of them disabled: every enabled command
// stays reachable by its key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "widgets/menu_mnemonics.h"

namespace {

// Each triggered command appends its text and ";" to `triggered`, so a test can see which ran and
// in what order.
class SharedMnemonics : public ::testing::Test {
 protected:
  SharedMnemonics() {
    // The controller menu offline: its reads and logs are disabled.
    for (const char* text : {"&Read Selected Folder", "Read &All", "&Audit Log to File...",
                             "&Transaction Log to File...", "&Retry Communications", "Options for this &Corrant...",
                             "&Terminal Emulator", "&Delete", "Move &Down", "&Dump Equations"}) {
      QAction* a = menu.addAction(QString::fromLatin1(text));
      actions[text] = a;
      // `text` points to a string literal, so the lambda's copy stays valid for the menu's life.
      QObject::connect(a, &QAction::triggered, [this, text] { triggered += std::string(text) + ";"; });
    }
    for (const char* off : {"&Read Selected Folder", "Read &All", "&Audit Log to File...",
                            "&Transaction Log to File...", "&Delete"})
      actions[off]->setEnabled(false);
    // Called after the five commands are disabled, so it works over the enabled set.
    StepMnemonicsOverEnabledCommands(&menu);
  }
  // A failed ASSERT here returns only from Open, not from the calling test.
  void Open() {
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  }

  QMenu menu;
  std::map<std::string, QAction*> actions;
  std::string triggered;
};

TEST_F(SharedMnemonics, TheOnlyEnabledCommandOfAKeyRunsAtOnce) {
  struct Case {
    char key;
    const char* runs;
  };
  // r, t and c each have one enabled command, with the disabled "&Read Selected Folder" and
  // "&Transaction Log to File..." sharing r and t.
  for (const Case& c : {Case{'r', "&Retry Communications"}, Case{'t', "&Terminal Emulator"},
                        Case{'c', "Options for this &Corrant..."}}) {
    SCOPED_TRACE(c.key);
    triggered.clear();
    Open();
    QTest::keyClick(&menu, c.key);
    EXPECT_EQ(triggered, std::string(c.runs) + ";");
    // Running a command closes the menu, so each case opens it again.
    EXPECT_FALSE(menu.isVisible());
  }
  // No enabled command of the key: nothing runs.
  triggered.clear();
  Open();
  // Both commands of a, "Read &All" and "&Audit Log to File...", are disabled.
  QTest::keyClick(&menu, 'a');
  EXPECT_EQ(triggered, "");
  // Nothing closed the menu, so it is hidden here.
  menu.hide();
}

TEST_F(SharedMnemonics, EnabledCommandsOfOneKeyTakeTurnsAndEnterPicks) {
  Open();
  // d has two enabled commands, with "&Delete" disabled, so each press only moves the highlight
  // between them and skips the disabled one.
  QTest::keyClick(&menu, 'd');
  EXPECT_EQ(menu.activeAction(), actions["Move &Down"]);
  QTest::keyClick(&menu, 'd');
  EXPECT_EQ(menu.activeAction(), actions["&Dump Equations"]);
  QTest::keyClick(&menu, 'd');
  EXPECT_EQ(menu.activeAction(), actions["Move &Down"]);
  // The fourth press brings the highlight back to "&Dump Equations" without running anything;
  // Return runs the highlighted command.
  QTest::keyClick(&menu, 'd');
  EXPECT_EQ(triggered, "");
  QTest::keyClick(&menu, Qt::Key_Return);
  EXPECT_EQ(triggered, "&Dump Equations;");
}

}  // namespace
