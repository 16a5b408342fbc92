// The code list: the right pane of a configuration frame. One row per value record of
// the folder selected in the tree; Enter or a double-click edits the code.
#pragma once

#include <memory>

#include <QTreeWidget>

#include "foundation/document.h"
#include "views/code_list_style.h"

class DBParam;
class ConfigDocument;
class ParamEditDialogs;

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
  // Details shows every column under its header; the other styles show the names alone.
  void SetListStyle(Style style) override;
  void ArrangeIcons() override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  ConfigDocument* Model() const;
  bool ShowSecurityLevels() const;
  void SetColumns(bool with_level);
  void FillRow(QTreeWidgetItem* row, const DBParam& param, bool with_level);
  void ActivateTreePane();

  std::unique_ptr<ParamEditDialogs> dialogs_;
  Style style_ = Style::Details;
  // Updates before the first one are left out: the initial update fills the list once.
  bool initialised_ = false;
};
