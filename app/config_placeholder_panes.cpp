/*
 * Gives a folder tree with its header hidden, and a code list whose style switches it between list
 * mode and icon mode with 16- or 32-pixel icons. Each widget carries an object name for lookup.
 */
#include "app/config_placeholder_panes.h"

#include <QHeaderView>

PlaceholderFolderTree::PlaceholderFolderTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setObjectName(QStringLiteral("folderTree"));
}

PlaceholderCodeList::PlaceholderCodeList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("codeList"));
  SetListStyle(Style::Details);
}

void PlaceholderCodeList::SetListStyle(Style style) {
  style_ = style;
  bool icons = style == Style::SmallIcons || style == Style::LargeIcons;
  setViewMode(icons ? QListView::IconMode : QListView::ListMode);
  setIconSize(style == Style::LargeIcons ? QSize(32, 32) : QSize(16, 16));
}
