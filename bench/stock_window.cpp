// The second yardstick of the start-up benchmark: the configuration document's frame as a
// plain Qt program builds it by stock means: the same menus, a toolbar of ten buttons with
// the style's icons, a status bar with its four panes, and a splitter with a tree of 28
// folders (icons from the style) beside a five-column list of the first folder's four codes.
// Like the program, it says "painted" and quits once the window has painted when
// TOLVANE_QUIT_AFTER_SHOW is set.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include "widgets/first_paint.h"

namespace {

void AddMenus(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  QMenu* file_new = file->addMenu(QStringLiteral("&New"));
  file_new->addAction(QStringLiteral("&Corrant.net Data File "), QKeySequence(Qt::CTRL | Qt::Key_N));
  for (const char* t : {"&Report Configuration", "&Equation Set", "&Translation ", "&Driver Database",
                        "D&isplay Configuration"})
    file_new->addAction(QString::fromLatin1(t));
  file->addAction(QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addAction(QStringLiteral("&Close"));
  file->addAction(QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addAction(QStringLiteral("Save &As..."));
  file->addSeparator();
  file->addAction(QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  file->addAction(QStringLiteral("Print Pre&view"));
  file->addAction(QStringLiteral("P&rint Setup..."));
  file->addSeparator();
  // The eight recent-file slots are empty actions, hidden at once: they count as menu items but
  // are not drawn.
  for (int i = 0; i < 8; ++i) file->addAction(QString())->setVisible(false);  // the recent files
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"));

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  edit->addAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  edit->addAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

  QMenu* device = bar->addMenu(QStringLiteral("&Corrant"));
  // Each empty string in this list marks a separator, not an action.
  for (const char* t : {"&Read Selected Folder", "Read A&ll", "", "&Dump Selected Folder", "Du&mp All", "",
                        "&Event Log to File...", "&Audit Log to File...", "&Transaction Log to File...", "",
                        "Retr&y Communications", "Go &Offline", "Options for this Corrant...", "",
                        "&Browse Corrant...", "&Upgrade Firmware...", "Term&inal Emulator"}) {
    // Only the first character is tested, so only an empty string gives a separator; every other
    // entry becomes an action with its text read as Latin-1.
    if (*t == '\0') device->addSeparator();
    else device->addAction(QString::fromLatin1(t));
  }

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->addAction(QStringLiteral("&Toolbar"))->setCheckable(true);
  view->addAction(QStringLiteral("&Status Bar"))->setCheckable(true);
  view->addSeparator();
  for (const char* t : {"Lar&ge Icons", "S&mall Icons", "&List", "&Details"}) view->addAction(QString::fromLatin1(t));
  view->addSeparator();
  view->addAction(QStringLiteral("Line &Up Icons"));
  view->addAction(QStringLiteral("Sort by &Name"));
  view->addSeparator();
  view->addAction(QStringLiteral("General Options..."));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&Help Topics"));
  help->addAction(QStringLiteral("Corrant on the &Web"));
  help->addSeparator();
  help->addAction(QStringLiteral("&About Tolvane for Corrant.net..."));
}

// Builds one toolbar whose icons come from the widget's current style, so the buttons look
// different under different styles.
void AddToolBar(QMainWindow& window) {
  QToolBar* bar = window.addToolBar(QStringLiteral("Standard"));
  QStyle* style = window.style();
  // SP_CustomBase is not drawn as an icon here; it marks a separator. Of the thirteen entries,
  // three are markers, which leaves ten buttons, each labelled "button".
  const QStyle::StandardPixmap kIcons[] = {
      QStyle::SP_FileIcon,          QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_CustomBase,
      QStyle::SP_TrashIcon,         QStyle::SP_FileLinkIcon,     QStyle::SP_ArrowDown,        QStyle::SP_CustomBase,
      QStyle::SP_ArrowLeft,         QStyle::SP_ArrowRight,       QStyle::SP_CustomBase,
      QStyle::SP_ComputerIcon,      QStyle::SP_MessageBoxQuestion};
  for (QStyle::StandardPixmap p : kIcons) {
    if (p == QStyle::SP_CustomBase) bar->addSeparator();
    else bar->addAction(style->standardIcon(p), QStringLiteral("button"));
  }
}

// Shows "Ready" as the temporary message, then adds four permanent panes that stay empty and are
// only sized.
void AddStatusBar(QMainWindow& window) {
  QStatusBar* bar = window.statusBar();
  bar->showMessage(QStringLiteral("Ready"));
  for (const char* sizer : {"Line:    0    Column:    0", "TCP/IP:255.255.255.255 : 65535", "CAP", "NUM"}) {
    auto* pane = new QLabel(&window);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    // Each pane is at least as wide as its sample text in the pane's own font, plus 8 pixels for
    // the sunken frame. The sample strings are never shown.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(sizer)) + 8);
    bar->addPermanentWidget(pane);
  }
}

// Builds the client area: a folder tree and a five-column list side by side in a horizontal
// splitter. The splitter is parented to the window before it is set as the central widget.
QWidget* MakeClient(QMainWindow& window) {
  auto* splitter = new QSplitter(Qt::Horizontal, &window);
  auto* tree = new QTreeWidget(splitter);
  tree->setHeaderHidden(true);
  QStyle* style = tree->style();
  // With a null parent the item goes to the top level of the tree; otherwise it becomes a child of
  // `parent`. Every item gets a style icon.
  auto add = [&](QTreeWidgetItem* parent, const QString& text, QStyle::StandardPixmap icon) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setIcon(0, style->standardIcon(icon));
    return item;
  };
  // The tree holds a Configuration node with four child folders, then eight top-level folders with
  // a different icon, then a Recipe node with twelve children.
  QTreeWidgetItem* configuration = add(nullptr, QStringLiteral("Configuration"), QStyle::SP_DirIcon);
  for (int i = 1; i <= 4; ++i) add(configuration, QStringLiteral("Folder %1").arg(i), QStyle::SP_DirIcon);
  for (int i = 5; i <= 12; ++i) add(nullptr, QStringLiteral("Folder %1").arg(i), QStyle::SP_FileDialogInfoView);
  QTreeWidgetItem* recipe = add(nullptr, QStringLiteral("Recipe"), QStyle::SP_DirOpenIcon);
  for (int i = 1; i <= 12; ++i) add(recipe, QStringLiteral("Recipe %1").arg(i), QStyle::SP_DirOpenIcon);
  // Expanding Configuration makes its four children visible. The first child then becomes the
  // current item, so it is highlighted in the first paint.
  configuration->setExpanded(true);
  tree->setCurrentItem(configuration->child(0));

  auto* list = new QTreeWidget(splitter);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({QStringLiteral("ID  Description"), QStringLiteral("Value"), QStringLiteral("Comments"),
                         QStringLiteral("Sec. Lvl"), QStringLiteral("Range")});
  // Four rows with fixed texts; the first column counts from 101. For example, row 0 reads "101
  // Pulse Output 1" and row 3 reads "104 Pulse Output 4".
  for (int row = 0; row < 4; ++row) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, QStringLiteral("%1 Pulse Output %2").arg(101 + row).arg(row + 1));
    item->setText(1, QStringLiteral("0"));
    item->setText(2, QString());
    item->setText(3, QStringLiteral("0"));
    item->setText(4, QStringLiteral("0 - 9"));
  }
  list->setCurrentItem(list->topLevelItem(0));
  // 170 and 400 are asked-for pixel widths. QSplitter scales them to its real width, so only their
  // proportion is sure to hold.
  splitter->setSizes({170, 400});
  return splitter;
}

}  // namespace

// Opens an 800 by 560 window. Menus, toolbar, status bar and client are all built before show(),
// so the first paint includes every one of them.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 560);
  AddMenus(window);
  AddToolBar(window);
  AddStatusBar(window);
  window.setCentralWidget(MakeClient(window));
  window.setWindowTitle(QStringLiteral("Corrant.net Config1 - Tolvane"));
  window.show();
  // Called after show(), so the first paint it waits for is that of the finished window;
  // app.exec() then runs the event loop that paints it.
  QuitAfterFirstPaintWhenAsked(&window);
  return app.exec();
}
