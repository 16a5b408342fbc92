/*
 * Fills a translation frame's Edit menu with editing, find, read and dump items, then appends an
 * Options menu, each item registered through the frame's AddCommand with its command id and label.
 */
#include "translation/translation_menus.h"

#include <QMenu>
#include <QMenuBar>

#include "foundation/commands.h"
#include "widgets/doc_frame.h"

void AddTranslationMenus(CDocFrame& frame, QMenuBar* bar, QMenu* edit) {
  // Cut, copy and paste have no meaning in the list and stay disabled.
  frame.AddCommand(edit, cmd::kEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  // Only the editing and find items get Ctrl shortcuts.
  frame.AddCommand(edit, cmd::kEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  frame.AddCommand(edit, cmd::kEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  // Separators split the menu into editing, find, and the read and dump items.
  edit->addSeparator();
  frame.AddCommand(edit, cmd::kEditFind, QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
  edit->addSeparator();
  frame.AddCommand(edit, cmd::kReadAll, QStringLiteral("&Read all translation entries from Corrant.net"));
  frame.AddCommand(edit, cmd::kDumpAll, QStringLiteral("&Dump translated text to Corrant.net"));
  // addMenu appends, so Options comes after whatever menus the bar already holds.
  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  frame.AddCommand(options, cmd::kAppOptions, QStringLiteral("&General..."));
  frame.AddCommand(options, cmd::kTranslationOptions, QStringLiteral("&Options for this Translation.."));
}
