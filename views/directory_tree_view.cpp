/*
 * Shows the configuration folders as a tree, writes the chosen folder into the config document and
 * lets a folder be dragged out as CorrantData. Rebuild stores each folder number in its item's
 * UserRole and sets rebuilding_ so that selections it makes itself don't reach the document.
 * OnSelChanged writes m_nSelectedFolder and updates the other views. Tab moves the focus to the
 * splitter's second pane. Drag events highlight the item under the cursor but refuse every drop.
 */
#include "views/directory_tree_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSplitter>

#include "widgets/folder_images.h"
#include "widgets/list_font.h"
#include "widgets/image_drag_source.h"
#include "config/config_document.h"
#include "dictionary/data_item.h"
#include "views/config_view_support.h"
#include "views/corrant_data.h"

CDirectoryTreeView::CDirectoryTreeView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  setAutoScroll(true);
  // currentItemChanged fires for programmatic selection too; OnSelChanged drops those through
  // rebuilding_.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
}

void CDirectoryTreeView::OnInitialUpdate() {
  initialised_ = true;
  setFont(ListFont(9));
  setIconSize(QSize(16, 16));
  View::OnInitialUpdate();
}

void CDirectoryTreeView::OnUpdate(View*, long) {
  ConfigDocument* model = ConfigModelOf(GetDocument());
  if (model == nullptr || !initialised_) return;
  // A further window on a document whose folder is chosen builds its tree too, showing
  // that folder.
  if (model->m_nSelectedFolder == -1 || topLevelItemCount() == 0) Rebuild(model->m_nSelectedFolder);
}

int CDirectoryTreeView::FolderOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

QTreeWidgetItem* CDirectoryTreeView::ItemOfFolder(int folder) const {
  // Walks every item depth first, collapsed children included; the const_cast is there because the
  // iterator takes a non-const tree.
  for (QTreeWidgetItemIterator it(const_cast<CDirectoryTreeView*>(this)); *it; ++it)
    if (FolderOf(*it) == folder) return *it;
  return nullptr;
}

void CDirectoryTreeView::Rebuild(int folder) {
  setUpdatesEnabled(false);
  // Set before clear() so that current-item changes during clearing and filling are not written to
  // the document.
  rebuilding_ = true;
  clear();
  auto add = [this](QTreeWidgetItem* parent, int folder, int image) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromLatin1(FolderNames[folder]));
    item->setData(0, Qt::UserRole, folder);
    item->setIcon(0, FolderImage(image));
    return item;
  };
  // Folder 0 is a root with folders 1 to 4 under it, folders 5 to 12 are roots with icons 1 to 8,
  // and folder 13 is a root holding folders kFirstRecipeFolder to kFolderCount - 1, all with icon
  // 9.
  QTreeWidgetItem* configuration = add(nullptr, 0, 0);
  for (int f = 1; f <= 4; ++f) add(configuration, f, 0);
  for (int f = 5; f <= 12; ++f) add(nullptr, f, f - 4);
  QTreeWidgetItem* recipe = add(nullptr, 13, 9);
  for (int f = kFirstRecipeFolder; f < kFolderCount; ++f) add(recipe, f, 9);
  rebuilding_ = false;

  scrollToItem(configuration);
  setEnabled(true);
  configuration->setExpanded(true);
  if (QTreeWidgetItem* chosen = folder >= 0 ? ItemOfFolder(folder) : nullptr) {
    if (chosen->parent()) chosen->parent()->setExpanded(true);
    rebuilding_ = true;  // the document already has this folder
    setCurrentItem(chosen);
    rebuilding_ = false;
  } else {
    // Unlike the branch above, this selection goes through OnSelChanged and stores the folder in
    // the document.
    setCurrentItem(itemBelow(configuration));  // "Pulse Outputs": selects folder 1
  }
  setUpdatesEnabled(true);
}

void CDirectoryTreeView::OnSelChanged(QTreeWidgetItem* current) {
  if (rebuilding_ || current == nullptr) return;
  ConfigDocument* model = ConfigModelOf(GetDocument());
  if (model == nullptr) return;
  model->m_nSelectedFolder = FolderOf(current);
  // Since m_nSelectedFolder is now a real folder, a later OnUpdate on this view rebuilds only when
  // the tree is empty.
  GetDocument()->UpdateAllViews(this);
}

bool CDirectoryTreeView::OnCommand(int id) { return GetDocument() && OnPrintCommand(id, *GetDocument(), this); }

bool CDirectoryTreeView::OnUpdateCommand(CmdUI& ui) { return OnUpdatePrintCommand(ui); }

void CDirectoryTreeView::ActivateListPane() {
  // Does nothing unless the tree sits in a splitter with at least two panes.
  if (auto* splitter = qobject_cast<QSplitter*>(parentWidget()); splitter && splitter->count() > 1)
    splitter->widget(1)->setFocus(Qt::TabFocusReason);
}

void CDirectoryTreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab) {
    ActivateListPane();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

// TAB moves to the code list rather than along the focus chain.
bool CDirectoryTreeView::focusNextPrevChild(bool next) {
  if (!next) return QTreeWidget::focusNextPrevChild(next);
  ActivateListPane();
  return true;
}

QMimeData* CDirectoryTreeView::MakeDragData(const QTreeWidgetItem* item) {
  auto* data = new QMimeData;
  const std::string payload = EncodeCorrantFolder(FolderOf(item));
  data->setData(QString::fromLatin1(kCorrantDataMimeType),
                QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
  return data;
}

void CDirectoryTreeView::startDrag(Qt::DropActions) {
  QTreeWidgetItem* item = currentItem();
  if (item == nullptr) return;
  // dragged_folder_ holds the folder only between here and the reset after DoDragDrop.
  dragged_folder_ = FolderOf(item);
  const QRect rect = visualItemRect(item);
  const QPixmap image = viewport()->grab(rect);
  // The hotspot is the cursor relative to the item's top-left corner, so the grabbed image stays
  // under the cursor where it was picked up.
  const QPoint hotspot = viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft();
  CImageDragSource(image, hotspot).DoDragDrop(this, MakeDragData(item), Qt::CopyAction, Qt::CopyAction);
  dragged_folder_ = -1;
  // The drag may end over the tree itself, so any highlight left by drag moves is cleared.
  SetDropTarget(nullptr);
}

void CDirectoryTreeView::SetDropTarget(QTreeWidgetItem* item) {
  if (drop_target_ == item) return;
  if (drop_target_) drop_target_->setData(0, Qt::BackgroundRole, QVariant());
  drop_target_ = item;
  if (drop_target_) drop_target_->setData(0, Qt::BackgroundRole, palette().brush(QPalette::Highlight));
}

void CDirectoryTreeView::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted for the move events to follow; a drop is never allowed.
  if (event->mimeData()->hasFormat(QString::fromLatin1(kCorrantDataMimeType))) event->accept();
  else event->ignore();
}

void CDirectoryTreeView::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasFormat(QString::fromLatin1(kCorrantDataMimeType))) {
    event->ignore();
    return;
  }
  // Highlights the item under the cursor and scrolls its neighbours into view, so dragging near an
  // edge scrolls the tree.
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  SetDropTarget(item);
  if (item) {
    if (QTreeWidgetItem* below = itemBelow(item)) scrollToItem(below);
    if (QTreeWidgetItem* above = itemAbove(item)) scrollToItem(above);
  }
  const std::optional<int> dragged = DecodeCorrantFolder(
      event->mimeData()->data(QString::fromLatin1(kCorrantDataMimeType)).toStdString());
  // CanDropOn returns false, so every move ends in ignore(); the target is still highlighted.
  if (item && dragged && CanDropOn(*dragged, item)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void CDirectoryTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget(nullptr);
  event->accept();
}

void CDirectoryTreeView::dropEvent(QDropEvent* event) {
  // Any drop that reaches here is refused and the highlight removed.
  SetDropTarget(nullptr);
  event->ignore();
}
