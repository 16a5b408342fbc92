// The folder tree: the left pane of a configuration frame. It shows the 26 folders;
// selecting one stores it in the document and makes the code list show its codes. A
// folder can be dragged out in the "CorrantData" format; nothing is dropped on the tree.
#pragma once

#include <QTreeWidget>

#include "foundation/document.h"

class QMimeData;

class CDirectoryTreeView : public QTreeWidget, public View {
  Q_OBJECT
 public:
  explicit CDirectoryTreeView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  // Rebuilds the tree only while the document has no folder selected (or the tree is
  // still empty).
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // The folder slot of a tree item.
  static int FolderOf(const QTreeWidgetItem* item);
  QTreeWidgetItem* ItemOfFolder(int folder) const;
  // The drag data of `item`: its folder in the "CorrantData" format.
  static QMimeData* MakeDragData(const QTreeWidgetItem* item);
  // Nothing may be dropped on the tree.
  static bool CanDropOn(int dragged_folder, const QTreeWidgetItem* target) { return false; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void startDrag(Qt::DropActions supported) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Fills the tree and selects `folder`, or "Pulse Outputs" for -1.
  void Rebuild(int folder);
  void OnSelChanged(QTreeWidgetItem* current);
  void SetDropTarget(QTreeWidgetItem* item);
  void ActivateListPane();

  QTreeWidgetItem* drop_target_ = nullptr;
  int dragged_folder_ = -1;
  bool rebuilding_ = false;
  // Updates before the first one are left out: the initial update builds the tree once.
  bool initialised_ = false;
};
