// The menus of every kind of frame, walked as the keyboard user meets them: every
// command and every menu has a mnemonic, the mnemonics of one menu differ (save the
// pairs the program's own menu texts fix), and no two commands of one frame share a
// shortcut.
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

// Commands whose menu texts, as the program has them, give them the mnemonic of an
// earlier command of the same menu: the key moves to the first, pressed again to the
// next, and Enter picks.
struct SharedMnemonic {
  const char* menu;
  const char* text;
};
constexpr SharedMnemonic kSharedMnemonics[] = {
    {"&New", "Display &Configuration"},  // after "&Corrant.net Data File "
    {"&Corrant", "&Audit Log to File..."},  // after "Read &All"
    {"&Corrant", "&Retry Communications"},  // after "&Read Selected Folder"
    {"&Corrant", "&Upgrade Firmware..."},   // after "D&ump All"
    {"&Corrant", "&Terminal Emulator"},     // after "&Transaction Log to File..."
    {"&Edit", "Move &Down"},                // the equation list, after "&Delete"
    {"&Edit", "&Dump Equations to Corrant.net"},
    {"&Edit", "&Dump driver card database to Corrant.net"},  // after "&Delete Card"
};
// The terminal's command templates are labelled by their two-letter codes, too few
// letters for a popup of fifteen: there a code may share its mnemonic.
const QString kTemplatesMenu = QStringLiteral("&Commands");

// Commands still without a mnemonic, each waiting on the work of its own window.
// Commands that may stand without a mnemonic: none.
constexpr std::array<SharedMnemonic, 0> kWithoutMnemonic{};

bool Listed(const auto& table, const QString& menu, const QString& text) {
  for (const SharedMnemonic& s : table)
    if (menu == QLatin1String(s.menu) && text == QLatin1String(s.text)) return true;
  return false;
}

// Walks one menu and its submenus; `shortcuts` gathers the frame's keys.
void AuditMenu(QMenu* menu, const QString& where, bool templates, std::map<QString, QString>& shortcuts,
               std::vector<std::string>& faults) {
  std::map<QChar, QString> taken;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString text = a->text();
    const QString path = where + QStringLiteral(" > ") + text;
    const QChar key = Mnemonic(text);
    if (key.isNull()) {
      if (!Listed(kWithoutMnemonic, menu->title(), text)) faults.push_back("no mnemonic: " + path.toStdString());
    } else if (auto it = taken.find(key); it != taken.end()) {
      if (!templates && !Listed(kSharedMnemonics, menu->title(), text))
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
    if (QMenu* sub = a->menu()) AuditMenu(sub, path, templates, shortcuts, faults);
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
    AuditMenu(menu, name + QStringLiteral(": ") + menu->title(),
              qobject_cast<CEmulatorFrame*>(&frame) && menu->title() == kTemplatesMenu, shortcuts, faults);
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

// Offline, the controller menu's reads are disabled; the commands that share their
// mnemonics still run from the keyboard.
TEST_F(MenuAudit, AnOfflineControllerMenuStillRunsRetryByItsKey) {
  ASSERT_TRUE(Start());
  auto* config = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* frame = FrameOf(config);
  ASSERT_NE(frame, nullptr);
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  frame->UpdateCommands();
  ASSERT_FALSE(frame->Action(150)->isEnabled());  // Read Selected Folder
  QSignalSpy retry(frame->Action(144), &QAction::triggered);
  QTest::keyClick(frame, Qt::Key_C, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_R);
  EXPECT_EQ(retry.count(), 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
