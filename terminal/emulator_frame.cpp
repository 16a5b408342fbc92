/*
 * Wraps the terminal view in a document frame and builds the terminal's menus, with the
 * "&Commands" pop-ups made from the template tables. OnCreateClient installs the view and hides
 * the toolbar. Each menu refreshes its commands as it opens. A close asked for while the view runs
 * is ignored and the run is cancelled. The view's stepEnded signal then finishes the close once
 * nothing runs.
 */
#include "terminal/emulator_frame.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "config/device_commands.h"
#include "config/qt_session_ui.h"
#include "foundation/commands.h"
#include "terminal/command_templates.h"
#include "terminal/emulator_view.h"

namespace {

QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }

}  // namespace

CEmulatorFrame::CEmulatorFrame(CMultiDocTemplate& doc_template, Document& doc) : CDocFrame(doc_template, doc) {}

// Walks the document's views and returns the window of the first terminal view whose top-level
// window is a CEmulatorFrame; nullptr when no view qualifies.
CEmulatorFrame* FindEmulatorFrame(const Document& doc) {
  for (View* v : doc.GetViews()) {
    if (auto* view = dynamic_cast<CEmulatorView*>(v))
      if (auto* frame = qobject_cast<CEmulatorFrame*>(view->window())) return frame;
  }
  return nullptr;
}

bool CEmulatorFrame::OnCreateClient() {
  view_ = new CEmulatorView(this);
  setCentralWidget(view_);
  AddView(view_, view_);
  // The terminal has no toolbar.
  if (QToolBar* bar = ToolBar()) bar->hide();
  // Acts only after a close was held back and the run has ended; clearing closePending_ first
  // stops a later step from closing the window again, and the queued call makes the close happen
  // after the view's step has returned.
  connect(view_, &CEmulatorView::stepEnded, this, [this] {
    if (!closePending_ || view_->Running()) return;
    closePending_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  });
  return true;
}

void CEmulatorFrame::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  AddCommand(file, cmd::kFileSaveAs, QStringLiteral("Save Log &As..."));
  file->addSeparator();
  AddCommand(file, cmd::kFilePrint, QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  AddCommand(file, cmd::kFilePrintPreview, QStringLiteral("Print Pre&view"));
  AddCommand(file, cmd::kFilePrintSetup, QStringLiteral("P&rint Setup..."));
  file->addSeparator();
  AddCommand(file, cmd::kFileClose, QStringLiteral("&Close"));

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  AddCommand(edit, cmd::kEditUndo, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  edit->addSeparator();
  AddCommand(edit, cmd::kEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  AddCommand(edit, cmd::kEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  AddCommand(edit, cmd::kEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  AddCommand(tools, device_cmd::kRetryCommunications, QStringLiteral("&Retry Communications"));
  AddCommand(tools, device_cmd::kGoOffline, QStringLiteral("Go &Offline"));

  QMenu* commands = bar->addMenu(QStringLiteral("&Commands"));
  for (const CommandPopup& popup : CommandPopups()) {
    QMenu* sub = commands->addMenu(QString::fromLatin1(popup.title));
    const std::vector<const CommandTemplate*> items = PopupTemplates(popup);
    // Both come from the same pop-up in the same order, so labels[i] belongs to items[i].
    const std::vector<std::string> labels = PopupMenuLabels(popup);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Only the template with id kFirstTemplateId + 101 (18101) gets the F4 shortcut; every other
      // item has none.
      QAction* a = AddCommand(sub, items[i]->id, Latin1(labels[i]),
                              items[i]->id == kFirstTemplateId + 101 ? QKeySequence(Qt::Key_F4) : QKeySequence());
      // The status tip is the template's prompt, or when the prompt is null, the first two
      // characters of its text.
      a->setStatusTip(QString::fromLatin1(items[i]->prompt ? items[i]->prompt : std::string(items[i]->text, 2).c_str()));
    }
  }

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  AddCommand(view, cmd::kViewToolbar, QStringLiteral("&Toolbar"))->setCheckable(true);
  AddCommand(view, cmd::kViewStatusBar, QStringLiteral("&Status Bar"))->setCheckable(true);

  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  AddCommand(options, cmd::kAppOptions, QStringLiteral("&General Options..."));
  AddCommand(options, device_cmd::kDeviceOptions, QStringLiteral("Options for this &Corrant..."));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  AddCommand(help, cmd::kHelpFinder, QStringLiteral("&Help Topics"));
  help->addSeparator();
  AddCommand(help, cmd::kAppAbout, QStringLiteral("&About Tolvane..."));

  // findChildren reaches the template sub-menus too, so every menu and pop-up updates its
  // commands' enabled state each time it opens.
  for (QMenu* m : bar->findChildren<QMenu*>()) connect(m, &QMenu::aboutToShow, this, &CDocFrame::UpdateCommands);
}

bool CEmulatorFrame::OnUpdateCommand(CmdUI& ui) {
  if (ui.id == cmd::kViewToolbar) {
    // The toolbar was hidden in OnCreateClient, so its toggle stays disabled whatever the base
    // frame would decide.
    ui.Enable(false);  // there is none
    return true;
  }
  return CDocFrame::OnUpdateCommand(ui);
}

void CEmulatorFrame::OnUpdateStatusPanes() { ShowConnectionPanes(*this); }

void CEmulatorFrame::closeEvent(QCloseEvent* event) {
  // One rule whatever runs (a typed command, a macro in a wait, on its link or between
  // its lines): the close stops it as Cancel does, and the frame closes once it has ended.
  // The line under way holds the document until then.
  if (view_ && view_->Running()) {
    // Ignoring the event keeps the window open; with closePending_ set, the stepEnded handler
    // closes it once the cancelled run has ended.
    event->ignore();
    closePending_ = true;
    view_->CancelRun();
    return;
  }
  CDocFrame::closeEvent(event);
}
