// Empty stand-ins for the folder tree and the program-code list of a configuration
// frame, used until those views are built.
#pragma once

#include <QListWidget>
#include <QTreeWidget>

#include "app/document.h"
#include "app/main_frame.h"

class PlaceholderFolderTree : public QTreeWidget, public View {
  Q_OBJECT
 public:
  explicit PlaceholderFolderTree(QWidget* parent = nullptr);
};

class PlaceholderCodeList : public QListWidget, public View, public CodeListStyle {
  Q_OBJECT
 public:
  explicit PlaceholderCodeList(QWidget* parent = nullptr);
  Style GetListStyle() const override { return style_; }
  void SetListStyle(Style style) override;
  void ArrangeIcons() override { doItemsLayout(); }

 private:
  Style style_ = Style::Details;
};
