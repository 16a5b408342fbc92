/*
 * Builds a configuration frame's client: a horizontal splitter with the folder tree at index 0 and
 * the code list at index 1. The panes come from the registered factories, or else are the real
 * views. The command handlers take the terminal emulator command and the range of list-style
 * commands, asking the list for its style through CodeListStyle. Every other id goes to CDocFrame.
 */
#include "app/main_frame.h"

#include <QSplitter>

#include "foundation/commands.h"
#include "app/tolvane_app.h"
#include "config/device_commands.h"
#include "config/qt_session_ui.h"
#include "config/tolvane_doc.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"

namespace {
// Shared by every frame created afterwards; an empty function means the real view is made.
CMainFrame::PaneFactory g_tree_factory;
CMainFrame::PaneFactory g_list_factory;
}  // namespace

void CMainFrame::SetPaneFactories(PaneFactory tree, PaneFactory list) {
  g_tree_factory = std::move(tree);
  g_list_factory = std::move(list);
}

CMainFrame::CMainFrame(CMultiDocTemplate& doc_template, Document& doc) : CDocFrame(doc_template, doc) {}

bool CMainFrame::OnCreateClient() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  QWidget* tree = g_tree_factory ? g_tree_factory(*this) : new CDirectoryTreeView;
  QWidget* list = g_list_factory ? g_list_factory(*this) : new CParamListView;
  View* tree_view = dynamic_cast<View*>(tree);
  View* list_view = dynamic_cast<View*>(list);
  // If either pane is missing or is not a View, the whole client is undone. splitter_ goes back to
  // null, so GetListView answers none instead of a half-built splitter.
  if (!tree || !list || !tree_view || !list_view) {
    delete tree;
    delete list;
    delete splitter_;
    splitter_ = nullptr;
    return false;
  }
  splitter_->addWidget(tree);
  splitter_->addWidget(list);
  // Only the list stretches: widening the frame widens the list while the tree keeps its starting
  // 170 pixels.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({170, 400});
  setCentralWidget(splitter_);
  AddView(tree, tree_view);
  AddView(list, list_view);
  return true;
}

CodeListStyle* CMainFrame::GetListView() const {
  if (!splitter_ || splitter_->count() < 2) return nullptr;
  return dynamic_cast<CodeListStyle*>(splitter_->widget(1));
}

bool CMainFrame::OnUpdateCommand(CmdUI& ui) {
  using Style = CodeListStyle::Style;
  if (ui.id == device_cmd::kTerminalEmulator) {
    ui.Enable(dynamic_cast<CTolvaneDoc*>(GetActiveDocument()) != nullptr);
    return true;
  }
  // The view ids from kViewSmallIcons to kViewByName are handled as one range. The ids up to
  // kViewDetails must run in the order of kStyles, with LineUp and ByName after them.
  if (ui.id < cmd::kViewSmallIcons || ui.id > cmd::kViewByName) return CDocFrame::OnUpdateCommand(ui);
  CodeListStyle* list = GetListView();
  if (!list) {
    ui.Enable(false);
    return true;
  }
  Style style = list->GetListStyle();
  switch (ui.id) {
    case cmd::kViewLineUp:
      ui.Enable(style == Style::LargeIcons || style == Style::SmallIcons);
      return true;
    case cmd::kViewByName:
      ui.Enable();
      return true;
    default: {
      static constexpr Style kStyles[] = {Style::SmallIcons, Style::LargeIcons, Style::List, Style::Details};
      ui.Enable();
      // For example, kViewList is two past kViewSmallIcons, so it picks kStyles[2], List, and
      // shows the radio mark when the list is in that style.
      ui.SetRadio(style == kStyles[ui.id - cmd::kViewSmallIcons]);
      return true;
    }
  }
}

bool CMainFrame::OnCommand(int id) {
  using Style = CodeListStyle::Style;
  if (id == device_cmd::kTerminalEmulator) {
    auto* doc = dynamic_cast<CTolvaneDoc*>(GetActiveDocument());
    if (doc && CTolvaneApp::Current()) CTolvaneApp::Current()->OnTerminalEmulator(*doc);
    return true;
  }
  if (id < cmd::kViewSmallIcons || id > cmd::kViewByName) return CDocFrame::OnCommand(id);
  CodeListStyle* list = GetListView();
  if (!list) return true;
  static constexpr Style kStyles[] = {Style::SmallIcons, Style::LargeIcons, Style::List, Style::Details};
  // Any other id in the range that is not a style is LineUp or ByName; ByName changes nothing here
  // but still refreshes the commands.
  if (id <= cmd::kViewDetails) list->SetListStyle(kStyles[id - cmd::kViewSmallIcons]);
  else if (id == cmd::kViewLineUp) list->ArrangeIcons();
  UpdateCommands();
  return true;
}

void CMainFrame::OnUpdateStatusPanes() { ShowConnectionPanes(*this); }
