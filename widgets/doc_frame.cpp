/*
 * Runs document windows: a list of every live frame, each frame's toolbar, status panes and cached
 * actions. Commands are routed to the active view, the document, the frame and then the host in
 * turn, both to run them and to decide whether they are enabled or checked. Frames are set up with
 * LoadFrame and then InitialUpdateFrame. Closing passes through OnClose, which refuses while the
 * document is busy and closes only this frame while another frame shows the document. DestroyFrame
 * detaches the views, queues deletion and closes the document with its last view.
 */
#include "widgets/doc_frame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "widgets/file_name_text.h"
#include "widgets/first_paint.h"
#include "foundation/commands.h"
#include "foundation/message_service.h"
#include "widgets/doc_template.h"
#include "widgets/main_window.h"
#include "widgets/menu_mnemonics.h"
#include "widgets/toolbar_icons.h"

namespace {

// Every use checks for null. Without a host, the menus stay empty, Read and Dump stay disabled,
// and closing the last document just destroys the frame.
FrameHost* g_host = nullptr;

// Frames in creation order. It is a function-local static so it exists before any constructor
// runs. AllFrames returns a copy, so loops over it survive frames being added or removed.
std::vector<CDocFrame*>& Frames() {
  static std::vector<CDocFrame*> frames;
  return frames;
}

// The pane texts that size the program's two panes.
constexpr char kPositionPaneSizer[] = "Line:    0    Column:    0";
constexpr char kPortPaneSizer[] = "TCP/IP: 000.000.000.000 : 00000";
constexpr char kBlankPane[] = "   ";

}  // namespace

void SetFrameHost(FrameHost* host) { g_host = host; }
FrameHost* GetFrameHost() { return g_host; }

bool DeviceDocumentOpen() { return g_host && g_host->DeviceDocumentCount() > 0; }

void UpdateAllFrameCommands() {
  for (CDocFrame* f : CDocFrame::AllFrames()) f->UpdateCommands();
}

CDocFrame::CDocFrame(CMultiDocTemplate& doc_template, Document& doc) : template_(doc_template), document_(&doc) {
  Frames().push_back(this);
}

// Each view still tied to a document is removed from it, so no document keeps a view of a deleted
// frame.
CDocFrame::~CDocFrame() {
  auto& frames = Frames();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
  for (auto& [widget, view] : views_) {
    if (Document* d = view->GetDocument()) d->RemoveView(view);
  }
}

std::vector<CDocFrame*> CDocFrame::AllFrames() { return Frames(); }

// A frame whose document_ was cleared by DestroyFrame never matches a non-null doc.
void CDocFrame::ShowFramesOf(Document* doc) {
  for (CDocFrame* f : AllFrames()) {
    if (f->GetActiveDocument() != doc) continue;
    f->UpdateFrameTitle();
    f->UpdateCommands();
    f->show();
    f->raise();
    f->activateWindow();
  }
}

bool CDocFrame::LoadFrame() {
  CreateBars();
  BuildMenus();
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) StepMnemonicsOverEnabledCommands(menu);
  // Returning false here, before SetMainWindowWidget, leaves the previous main window in place.
  if (!OnCreateClient()) return false;
  SetMainWindowWidget(this);
  SetPaneText(ID_INDICATOR_POSITION, QString::fromLatin1(kBlankPane));
  SetPaneText(ID_INDICATOR_PORT, QString::fromLatin1(kBlankPane));
  // Never larger than the screen's free area: a large scale factor makes the usual size
  // too big for it.
  QSize size(800, 560);
  // boundedTo takes the smaller of each dimension: with 1024x500 available, 800x560 becomes
  // 800x500.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size());
  resize(size);
  return true;
}

void CDocFrame::CreateBars() {
  // The same toolbar serves every frame.
  toolbar_ = addToolBar(tr("Standard"));
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setMovable(true);
  struct Button {
    int id;
    const char* tip;
  };
  // An id of 0 marks a separator. Each tip also serves as the action's text until BuildMenus,
  // which runs later, names it through AddCommand.
  static constexpr Button kButtons[] = {
      {cmd::kFileNew, "New"},      {cmd::kFileOpen, "Open"},  {cmd::kFileSave, "Save"},  {0, nullptr},
      {cmd::kEditCut, "Cut"},      {cmd::kEditCopy, "Copy"},  {cmd::kEditPaste, "Paste"}, {0, nullptr},
      {cmd::kReadAll, "Read All"}, {cmd::kDumpAll, "Dump All"}, {0, nullptr},
      {cmd::kFilePrint, "Print"},  {cmd::kAppAbout, "About"},
  };
  for (const Button& b : kButtons) {
    if (b.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    // Action reuses the command's action, so a button and its menu entry share one action and one
    // enabled state.
    QAction* a = Action(b.id);
    if (a->text().isEmpty()) a->setText(tr(b.tip));
    a->setIcon(ToolbarIcon(b.id));
    a->setToolTip(tr(b.tip));
    toolbar_->addAction(a);
  }

  QStatusBar* bar = statusBar();
  bar->showMessage(tr("Ready"));
  auto add_pane = [&](int id, const QString& sizer) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("pane%1").arg(id));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The minimum width is the sizer text's width in the label's own font plus 8 pixels, so the
    // pane keeps its width as its text changes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizer) + 8);
    bar->addPermanentWidget(label);
    // panes_ is how SetPaneText and Pane find a pane by its indicator id.
    panes_[id] = label;
  };
  add_pane(ID_INDICATOR_POSITION, QString::fromLatin1(kPositionPaneSizer));
  add_pane(ID_INDICATOR_PORT, QString::fromLatin1(kPortPaneSizer));
  add_pane(ID_INDICATOR_CAPS, QStringLiteral("CAP"));
  add_pane(ID_INDICATOR_NUM, QStringLiteral("NUM"));
}

void CDocFrame::BuildMenus() {
  if (g_host) g_host->BuildMenus(*this);
}

// With no factory, the client area is left empty and creation succeeds; a factory that returns
// null fails LoadFrame. Only a client that is itself a View is registered; other views need
// AddView.
bool CDocFrame::OnCreateClient() {
  if (!client_factory_) return true;
  QWidget* client = client_factory_(*this);
  if (!client) return false;
  setCentralWidget(client);
  if (auto* view = dynamic_cast<View*>(client)) AddView(client, view);
  return true;
}

void CDocFrame::AddView(QWidget* widget, View* view) {
  views_.emplace_back(widget, view);
  if (document_) document_->AddView(view);
}

// Returns the view whose widget holds or contains the focus. With the focus elsewhere or nowhere,
// it returns the first view, and null when the frame has none.
View* CDocFrame::GetActiveView() const {
  QWidget* focus = QApplication::focusWidget();
  for (const auto& [widget, view] : views_) {
    if (focus && (focus == widget || widget->isAncestorOf(focus))) return view;
  }
  return views_.empty() ? nullptr : views_.front().second;
}

void CDocFrame::InitialUpdateFrame(bool make_visible) {
  for (const auto& [widget, view] : views_) view->OnInitialUpdate();
  UpdateFrameTitle();
  UpdateCommands();
  if (make_visible) {
    show();
    raise();
    activateWindow();
    // OnFrameShown waits until the frame has painted; document_ is read when the callback runs,
    // not when it is queued.
    AfterFirstPaint(this, [this] {
      if (document_) document_->OnFrameShown();
    });
  }
}

void CDocFrame::UpdateFrameTitle() {
  // The override wins; otherwise a document titled "a.cfg" gives "a.cfg - " and the template's
  // title, or the built-in name when that is empty, and no title gives the name alone.
  if (!title_override_.isEmpty()) {
    setWindowTitle(title_override_);
    return;
  }
  QString title = document_ ? TitleText(*document_) : QString();
  QString app = QString::fromStdString(template_.Strings().window_title);
  if (app.isEmpty()) app = QStringLiteral("Tolvane");
  setWindowTitle(title.isEmpty() ? app : title + QStringLiteral(" - ") + app);
}

QString CDocFrame::TitleText(const Document& doc) { return FileNameText(doc.GetTitle()); }

void CDocFrame::SetTitleOverride(const QString& title) {
  title_override_ = title;
  UpdateFrameTitle();
}

QAction* CDocFrame::Action(int id) {
  auto it = actions_.find(id);
  if (it != actions_.end()) return it->second;
  // Each action is made once per id, parented to the frame and cached. Its trigger goes through
  // RouteCommand, which asks for the command's state again before running it.
  auto* a = new QAction(this);
  a->setData(id);
  connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
  actions_[id] = a;
  addAction(a);  // shortcuts work without a visible menu entry
  return a;
}

QAction* CDocFrame::AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key) {
  QAction* a = Action(id);
  a->setText(text);
  if (!key.isEmpty()) a->setShortcut(key);
  menu->addAction(a);
  return a;
}

bool CDocFrame::RouteCommand(int id) {
  // A command whose state changed since the last UpdateCommands is refused here instead of run.
  CmdUI ui = RouteUpdate(id);
  if (!ui.enabled) {
    // A Read or Dump can arrive after its button went grey (a key pressed as the last
    // configuration document closed): it says why it does nothing.
    if ((id == cmd::kReadAll || id == cmd::kDumpAll) && !DeviceDocumentOpen())
      ShowMessage(cmd::kNoConfigurationDocument, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  // A command that waits runs the event loop, where the user may close this window:
  // the document stays busy, and refuses, until the command returns. Close and Exit
  // are the two commands that mean to close it.
  DocumentCommand busy(id == cmd::kFileClose || id == cmd::kAppExit ? nullptr : document_, true);
  bool done = false;
  // The first handler that returns true ends the route; false means nobody took the command.
  if (View* v = GetActiveView(); v && v->OnCommand(id)) done = true;
  else if (document_ && document_->OnCommand(id)) done = true;
  else if (OnCommand(id)) done = true;
  else if (g_host && g_host->OnCommand(id)) done = true;
  return done;
}

CmdUI CDocFrame::RouteUpdate(int id) {
  CmdUI ui;
  ui.id = id;
  // Each level gets a fresh CmdUI. An answer counts only when the handler returns true and marks
  // it handled, so a level that half-filled ui leaves nothing behind.
  if (View* v = GetActiveView(); v && v->OnUpdateCommand(ui) && ui.handled) return ui;
  ui = CmdUI{};
  ui.id = id;
  if (document_ && document_->OnUpdateCommand(ui) && ui.handled) return ui;
  ui = CmdUI{};
  ui.id = id;
  if (OnUpdateCommand(ui) && ui.handled) return ui;
  ui = CmdUI{};
  ui.id = id;
  if (g_host && g_host->OnUpdateCommand(ui) && ui.handled) return ui;
  ui = CmdUI{};
  ui.id = id;
  return ui;  // nobody handles it: disabled
}

void CDocFrame::UpdateCommands() {
  if (destroying_) return;
  for (auto& [id, action] : actions_) {
    CmdUI ui = RouteUpdate(id);
    action->setEnabled(ui.enabled);
    // Checkable is only ever switched on: an action once checked or radio stays checkable, so a
    // later update shows it unchecked rather than as a plain command.
    action->setCheckable(ui.checked || ui.radio || action->isCheckable());
    action->setChecked(ui.checked);
  }
  OnUpdateStatusPanes();
  emit commandsUpdated();
}

bool CDocFrame::OnCommand(int id) {
  switch (id) {
    case cmd::kFileSave:
      if (document_) document_->DoFileSave();
      // The title is refreshed because a save may give the document a new file name.
      UpdateFrameTitle();
      return true;
    case cmd::kFileSaveAs:
      if (document_) document_->DoSaveAs();
      UpdateFrameTitle();
      return true;
    // The last open document ends the program through the host. Any other document is closed by
    // its own template, which may differ from this frame's.
    case cmd::kFileClose: {
      Document* doc = document_;
      if (!doc || !doc->CanCloseFrame()) return true;
      if (g_host && g_host->GetOpenDocumentCount() < 2) g_host->CloseAllDocumentsAndExit();
      else OwningTemplate(doc).CloseDocument(doc);
      return true;
    }
    case cmd::kViewToolbar:
      toolbar_->setVisible(!toolbar_->isVisible());
      UpdateCommands();
      return true;
    case cmd::kViewStatusBar:
      statusBar()->setVisible(!statusBar()->isVisible());
      UpdateCommands();
      return true;
    default:
      return false;
  }
}

bool CDocFrame::OnUpdateCommand(CmdUI& ui) {
  switch (ui.id) {
    case cmd::kReadAll:
    case cmd::kDumpAll:
      // Enabled exactly when a configuration document is open: the designers' transfers
      // talk to its controller.
      ui.Enable(DeviceDocumentOpen());
      return true;
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kFileClose:
      ui.Enable(document_ != nullptr);
      return true;
    case cmd::kViewToolbar:
      ui.Enable();
      // isHidden, unlike isVisible, is false for a toolbar not explicitly hidden, so a frame not
      // yet shown still reports it checked.
      ui.SetCheck(toolbar_ && !toolbar_->isHidden());
      return true;
    case cmd::kViewStatusBar:
      ui.Enable();
      ui.SetCheck(!statusBar()->isHidden());
      return true;
    default:
      return false;
  }
}

QLabel* CDocFrame::Pane(int id) const {
  auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second;
}

void CDocFrame::SetPaneText(int id, const QString& text) {
  if (QLabel* p = Pane(id)) p->setText(text);
}

void CDocFrame::OnUpdateStatusPanes() {
  if (!document_) {
    SetPaneText(ID_INDICATOR_POSITION, QString::fromLatin1(kBlankPane));
    SetPaneText(ID_INDICATOR_PORT, QString::fromLatin1(kBlankPane));
  }
}

CMultiDocTemplate& CDocFrame::OwningTemplate(Document* doc) const {
  return doc && doc->GetDocTemplate() ? *doc->GetDocTemplate() : template_;
}

void CDocFrame::DestroyFrame() {
  // Runs at most once, through destroying_. document_ and the main-window role are cleared before
  // hide(), and changeEvent and UpdateCommands then do nothing. The last-view check comes after
  // this frame's views are detached, so the document closes only when no other frame shows it.
  if (destroying_) return;
  destroying_ = true;
  Document* doc = document_;
  for (auto& [widget, view] : views_) {
    if (view->GetDocument()) view->GetDocument()->RemoveView(view);
  }
  document_ = nullptr;
  if (MainWindowWidget() == this) SetMainWindowWidget(nullptr);
  hide();
  deleteLater();
  if (doc && doc->GetViews().empty()) OwningTemplate(doc).OnLastViewClosed(doc);
}

void CDocFrame::OnClose() {
  if (destroying_) return;
  Document* doc = document_;
  if (doc && doc->IsBusy()) {
    doc->RefuseCloseWhileBusy();
    return;
  }
  // While another frame shows the document, this one closes alone and the document stays.
  for (CDocFrame* other : Frames()) {
    if (other != this && doc && other->document_ == doc) {
      DestroyFrame();
      return;
    }
  }
  // Without a host, the frame counts as the one open document, but having nothing to exit through,
  // it is simply destroyed.
  int open = g_host ? g_host->GetOpenDocumentCount() : 1;
  if (doc && !doc->CanCloseFrame()) return;
  if (open < 2 && (MainWindowWidget() == this || MainWindowWidget() == nullptr)) {
    if (g_host) {
      g_host->CloseAllDocumentsAndExit();
      return;
    }
  }
  DestroyFrame();
}

void CDocFrame::closeEvent(QCloseEvent* event) {
  // The event is always ignored, so Qt never closes the window itself; OnClose decides, and a
  // close from code is answered at once.
  event->ignore();
  if (!event->spontaneous()) {
    OnClose();
    return;
  }
  // The window system's close (the close box, Alt+F4) is answered once its delivery is
  // over: a box shown while X11 still delivers it (the save question, a busy refusal) is
  // mapped but never drawn. Closes that come before then count once.
  if (close_queued_) return;
  close_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before OnClose runs, so a close that arrives while its save question
        // is up is queued again.
        close_queued_ = false;
        OnClose();
      },
      Qt::QueuedConnection);
}

void CDocFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Activation makes this frame the main window and refreshes its command states, which other
  // windows may have changed; a frame being destroyed is skipped.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !destroying_) {
    SetMainWindowWidget(this);
    UpdateCommands();
  }
}
