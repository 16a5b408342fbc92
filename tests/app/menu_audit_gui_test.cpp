// The menus of every kind of frame, walked as the keyboard user meets them: every
// command and every menu has a mnemonic, the mnemonics of one menu (and of each submenu)
// differ, so that a letter runs one command and never steps onto another, and no two
// commands of one frame share a shortcut.
#include <gtest/gtest.h>

#include <array>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "terminal/emulator_frame.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "app_fixture.h"

namespace {

using MenuAudit = AppFixture;

// The mnemonic of a menu text: the character after a single '&', lower case; 0 when none.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// Walks one menu and its submenus; `shortcuts` gathers the frame's keys.
void AuditMenu(QMenu* menu, const QString& where, std::map<QString, QString>& shortcuts,
               std::vector<std::string>& faults) {
  std::map<QChar, QString> taken;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString text = a->text();
    const QString path = where + QStringLiteral(" > ") + text;
    const QChar key = Mnemonic(text);
    if (key.isNull()) {
      faults.push_back("no mnemonic: " + path.toStdString());
    } else if (auto it = taken.find(key); it != taken.end()) {
      faults.push_back("mnemonic '" + QString(key).toStdString() + "' twice in " + where.toStdString() + ": " +
                       it->second.toStdString() + " / " + text.toStdString());
    } else {
      taken[key] = text;
    }
    for (const QKeySequence& k : a->shortcuts()) {
      const QString name = k.toString();
      if (auto it = shortcuts.find(name); it != shortcuts.end() && it->second != path)
        faults.push_back("shortcut " + name.toStdString() + " twice: " + it->second.toStdString() + " / " +
                         path.toStdString());
      shortcuts[name] = path;
    }
    if (QMenu* sub = a->menu()) AuditMenu(sub, path, shortcuts, faults);
  }
}

std::vector<std::string> AuditFrame(CDocFrame& frame) {
  std::vector<std::string> faults;
  std::map<QString, QString> shortcuts;
  std::map<QChar, QString> titles;
  const QString name = frame.windowTitle();
  for (QAction* a : frame.menuBar()->actions()) {
    QMenu* menu = a->menu();
    if (!menu) continue;
    const QChar key = Mnemonic(menu->title());
    if (key.isNull()) faults.push_back("menu without mnemonic: " + menu->title().toStdString());
    else if (titles.count(key))
      faults.push_back("menu mnemonic twice: " + titles[key].toStdString() + " / " + menu->title().toStdString());
    else titles[key] = menu->title();
    AuditMenu(menu, name + QStringLiteral(": ") + menu->title(), shortcuts, faults);
  }
  return faults;
}

CDocFrame* FrameOf(Document* doc) {
  for (CDocFrame* f : CDocFrame::AllFrames())
    if (f->GetActiveDocument() == doc && !qobject_cast<CEmulatorFrame*>(f)) return f;
  return nullptr;
}

TEST_F(MenuAudit, EveryFrameKindHasMnemonicsAndDistinctShortcuts) {
  ASSERT_TRUE(Start());
  auto* config = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* main = FrameOf(config);
  ASSERT_NE(main, nullptr);

  struct Kind {
    const char* name;
    int new_command;  // 0: the frame opened above
  };
  const Kind kinds[] = {{"configuration", 0},
                        {"report", cmd::kFileNewReport},
                        {"equation set", cmd::kFileNewEquationSet},
                        {"translation", cmd::kFileNewTranslation},
                        {"card database", cmd::kFileNewDatabase},
                        {"display", cmd::kFileNewDisplay}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    CDocFrame* frame = main;
    if (kind.new_command) {
      const auto before = CDocFrame::AllFrames();
      ASSERT_TRUE(main->RouteCommand(kind.new_command));
      const auto after = CDocFrame::AllFrames();
      ASSERT_EQ(after.size(), before.size() + 1);
      frame = after.back();
    }
    const std::vector<std::string> faults = AuditFrame(*frame);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }

  SCOPED_TRACE("terminal");
  app->OnTerminalEmulator(*config);
  CEmulatorFrame* terminal = FindEmulatorFrame(*config);
  ASSERT_NE(terminal, nullptr);
  const std::vector<std::string> faults = AuditFrame(*terminal);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_TRUE(messages.shown().empty());
}

}  // namespace

namespace {

// Opens the controller menu with Alt+C and presses `key` in it, then Enter while a menu
// is still open, as a user who expects the letter to pick a command would.
void PressInControllerMenu(CDocFrame* frame, Qt::Key key) {
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  frame->UpdateCommands();
  QTest::keyClick(frame, Qt::Key_C, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, key);
  if (QWidget* still = QApplication::activePopupWidget()) QTest::keyClick(still, Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Each letter of the controller menu runs its own command, online and offline: U is the
// firmware wizard and never writes the whole configuration, Y retries.
TEST_F(MenuAudit, ControllerMenuLettersReachOneCommandEach) {
  ASSERT_TRUE(Start());
  auto* config = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* frame = FrameOf(config);
  ASSERT_NE(frame, nullptr);
  QSignalSpy dump_all(frame->Action(153), &QAction::triggered);
  QSignalSpy upgrade(frame->Action(148), &QAction::triggered);
  QSignalSpy retry(frame->Action(144), &QAction::triggered);

  // Online over the network: Dump All and the upgrade are both enabled.
  config->m_nCommPort = 0;
  config->ConnectionState = 4;
  frame->UpdateCommands();
  ASSERT_TRUE(frame->Action(153)->isEnabled());
  ASSERT_TRUE(frame->Action(148)->isEnabled());
  messages.Answer(MsgResult::Cancel);  // the wizard's warning
  PressInControllerMenu(frame, Qt::Key_U);
  EXPECT_EQ(dump_all.count(), 0);
  EXPECT_EQ(upgrade.count(), 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].caption, "Firmware Upgrade Wizard");

  // Offline the reads are disabled; Retry still runs by its key.
  config->ConnectionState = 1;
  frame->UpdateCommands();
  ASSERT_FALSE(frame->Action(150)->isEnabled());  // Read Selected Folder
  PressInControllerMenu(frame, Qt::Key_Y);
  EXPECT_EQ(retry.count(), 1);
  EXPECT_EQ(dump_all.count(), 0);
}

}  // namespace
