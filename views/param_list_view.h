// The code list: the right pane of a configuration frame. One row per value record of
// the folder selected in the tree; Enter or a double-click edits the code.
#pragma once

#include <memory>

#include <QListView>
#include <QTreeWidget>

#include "foundation/document.h"
#include "views/code_list_style.h"

class DBParam;
class ConfigDocument;
class ParamEditDialogs;

// The view of the list's icon styles. An icon can be put where a drag leaves it.
class CodeIconView : public QListView {
  Q_OBJECT
 public:
  using QListView::QListView;
  using QListView::setPositionForIndex;
};

class CParamListView : public QTreeWidget, public View, public CodeListStyle {
  Q_OBJECT
 public:
  explicit CParamListView(QWidget* parent = nullptr);
  ~CParamListView() override;

  void OnInitialUpdate() override;
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // Rebuilds the rows from the document's selected folder.
  void RefillParamList();
  // Edits the code of `row`; redraws it and marks the document modified when the edit
  // says so. False when nothing happened, also while another device command runs.
  bool EditRow(int row);
  // The record shown in `row`, or null.
  DBParam* RecordOfRow(int row) const;

  // The dialogs that edits run; the view's own modal dialogs unless a test sets others.
  void SetEditDialogs(std::unique_ptr<ParamEditDialogs> dialogs);

  Style GetListStyle() const override { return style_; }
  // Details shows every column under its header. The other styles show the names alone
  // in an icon view over the list, with the same rows and the same current row: large
  // icons, small icons, or a list in columns.
  void SetListStyle(Style style) override;
  // Puts every icon of the icon styles back on its place in the grid.
  void ArrangeIcons() override;
  // The view of the icon and list styles; null until one is first chosen.
  CodeIconView* IconView() const { return icons_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ConfigDocument* Model() const;
  bool ShowSecurityLevels() const;
  void SetColumns(bool with_level);
  void FillRow(QTreeWidgetItem* row, const DBParam& param, bool with_level);
  QString ValueColumnText(const DBParam& param) const;
  void ActivateTreePane();

  // Keys of the list that edit or change pane, in whichever view has the focus; true
  // when taken.
  bool HandleListKey(QKeyEvent* event);
  void MakeIconView();

  std::unique_ptr<ParamEditDialogs> dialogs_;
  Style style_ = Style::Details;
  CodeIconView* icons_ = nullptr;
  int columns_made_ = 0;
  // Updates before the first one are left out: the initial update fills the list once.
  bool initialised_ = false;
  int char_set_ = 0;  // the code page of text codes, read at each refill
};
