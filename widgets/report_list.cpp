/*
 * Turns a tree widget into a flat, single-selection report list by setting its flags; rows already
 * present keep their order and content.
 */
#include "widgets/report_list.h"

#include <QHeaderView>
#include <QTreeWidget>

void SetUpReportList(QTreeWidget& list) {
  list.setRootIsDecorated(false);
  list.setItemsExpandable(false);
  list.setUniformRowHeights(true);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.setAllColumnsShowFocus(true);
  list.setSortingEnabled(false);
  list.header()->setSectionsClickable(false);
}
