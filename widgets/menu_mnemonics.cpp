/*
 * Installs a key filter on a menu, parented to the menu and so deleted with it. For a single
 * letter typed alone or with Alt or Shift, the filter collects the visible non-separator actions
 * whose mnemonic matches and splits them into enabled and disabled ones. Qt keeps the key unless
 * both kinds exist. A lone enabled match without a submenu is made active and sent Return;
 * otherwise the active action steps to the next enabled match, wrapping round.
 */
#include "widgets/menu_mnemonics.h"

#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

bool HasMnemonic(const QAction* a, QChar upper) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
  // The low 16 bits drop the modifier bits and leave the key code to compare with the letter in
  // upper case.
  return !mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == upper.unicode();
}

class MnemonicFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!menu || key->text().size() != 1 ||
        (mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier))
      return false;
    const QChar upper = key->text().at(0).toUpper();
    std::vector<QAction*> enabled;
    bool disabled_too = false;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible() || !HasMnemonic(a, upper)) continue;
      if (a->isEnabled()) enabled.push_back(a);
      else disabled_too = true;
    }
    // Without a disabled command in the way Qt's own handling is right.
    if (!disabled_too || enabled.empty()) return false;
    // A match that opens a submenu is not triggered this way; it falls through to stepping.
    if (enabled.size() == 1 && !enabled.front()->menu()) {
      // As Qt does for a mnemonic of its own: Enter on the command closes the menus first.
      menu->setActiveAction(enabled.front());
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(menu, &enter);
      return true;
    }
    // With three enabled matches and the second one active, next is 2; with the third active it
    // wraps to 0; with none active it is the first.
    std::size_t next = 0;
    for (std::size_t i = 0; i < enabled.size(); ++i)
      if (enabled[i] == menu->activeAction()) next = (i + 1) % enabled.size();
    menu->setActiveAction(enabled[next]);
    return true;
  }
};

}  // namespace

void StepMnemonicsOverEnabledCommands(QMenu* menu) {
  if (!menu) return;
  menu->installEventFilter(new MnemonicFilter(menu));
}
