/*
 * Fills a report or display frame's menus. The Edit menu gets insert, edit and delete, then cut,
 * copy and paste, then read and dump. A new Options menu is added to the bar for the options
 * command. `display` only chooses the wording of the read, dump and options texts.
 */
#include "report/report_menus.h"

#include <QMenu>
#include <QMenuBar>

#include "foundation/commands.h"
#include "report/report_view.h"
#include "widgets/doc_frame.h"

// The Edit menu must already exist, while Options is appended at the end of the bar; only cut,
// copy and paste get real shortcuts here.
void AddReportMenus(CDocFrame& frame, QMenuBar* bar, QMenu* edit, bool display) {
  // The view's own keys, Alt+- and Alt+., are shown beside their commands as text: as
  // shortcuts they would take the keys from the entry windows that handle them.
  frame.AddCommand(edit, report_cmd::kInsertNewItem, QStringLiteral("&Insert New Item...\tAlt+-"));
  frame.AddCommand(edit, report_cmd::kEditSelectedItem, QStringLiteral("&Edit Selected Item..."));
  frame.AddCommand(edit, cmd::kEditClear, QStringLiteral("De&lete Selected Item\tAlt+."));
  edit->addSeparator();
  frame.AddCommand(edit, cmd::kEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  frame.AddCommand(edit, cmd::kEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  frame.AddCommand(edit, cmd::kEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  edit->addSeparator();
  frame.AddCommand(edit, report_cmd::kRead,
                   display ? QStringLiteral("&Read Display from Corrant.net") : QStringLiteral("&Read Report from Corrant.net"));
  frame.AddCommand(edit, report_cmd::kDump,
                   display ? QStringLiteral("&Dump Display to Corrant.net") : QStringLiteral("&Dump Report to Corrant.net"));
  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  frame.AddCommand(options, report_cmd::kOptions,
                   display ? QStringLiteral("Options for this &display...") : QStringLiteral("&Options for Report..."));
}
