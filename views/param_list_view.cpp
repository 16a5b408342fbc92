/*
 * Shows the records of the document's selected folder as rows of a tree widget: name, value,
 * comments and, when the options ask for it, security level. Refills happen on the initial update
 * and on each later document update. Every style but Details lays a list view over the tree. That
 * list view shares the tree's model and selection model, so both views show the same rows and the
 * same current row. Enter, Return and double-clicks in either view lead to EditRow, which runs the
 * program-code edit and redraws the row it changed. Tab moves focus to the splitter's first pane.
 */
#include "views/param_list_view.h"

#include <optional>

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyledItemDelegate>

#include "foundation/app_options.h"
#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "config/code_text.h"
#include "config/config_document.h"
#include "dictionary/db_param.h"
#include "link/line_hold.h"
#include "views/config_view_support.h"
#include "views/param_edit_dialogs.h"
#include "views/program_code_edit.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"
#include "widgets/folder_images.h"
#include "widgets/list_font.h"
#include "widgets/report_list.h"

namespace {

// Each byte becomes the code point of the same number, so a byte outside ASCII is never lost or
// refused.
QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kRecordRole = Qt::UserRole;

// Draws every row of the icon view with the one icon of a program code.
class RowIconDelegate : public QStyledItemDelegate {
 public:
  RowIconDelegate(QIcon icon, QObject* parent) : QStyledItemDelegate(parent), icon_(std::move(icon)) {}

 protected:
  // Every row gets the same icon whatever the model holds; a style that gives no decoration size
  // gets 16 by 16.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = icon_;
    option->decorationSize = option->decorationSize.isValid() ? option->decorationSize : QSize(16, 16);
  }

 private:
  QIcon icon_;
};

}  // namespace

// The tree starts with three columns; SetColumns hides every column but the first unless the style
// is Details.
CParamListView::CParamListView(QWidget* parent) : QTreeWidget(parent) {
  SetUpReportList(*this);
  header()->setSectionsMovable(false);
  SetColumns(false);
}

CParamListView::~CParamListView() = default;

void CParamListView::SetEditDialogs(std::unique_ptr<ParamEditDialogs> dialogs) { dialogs_ = std::move(dialogs); }

ConfigDocument* CParamListView::Model() const { return ConfigModelOf(GetDocument()); }

bool CParamListView::ShowSecurityLevels() const { return LoadAppOptions(GetProfile()).view_show_sec_lvl != 0; }

void CParamListView::SetColumns(bool with_level) {
  QStringList labels = {QStringLiteral("ID  Description"), QStringLiteral("Value"), QStringLiteral("Comments")};
  if (with_level) labels << QStringLiteral("Sec. Lvl");
  // columns_made_ counts the columns that already have a width: going from 3 to 4 columns gives
  // only column 3 its 120, and going back to 3 leaves it at 4 counted.
  const int before = columns_made_;
  setColumnCount(static_cast<int>(labels.size()));
  setHeaderLabels(labels);
  static const int kWidths[] = {180, 180, 100, 120};
  for (int c = 0; c < labels.size(); ++c) {
    // A column keeps the width the user gave it while the list refills; only one that
    // appears now gets its first width.
    if (c >= before) setColumnWidth(c, kWidths[c]);
    setColumnHidden(c, c > 0 && style_ != Style::Details);
  }
  columns_made_ = static_cast<int>(labels.size());
}

void CParamListView::MakeIconView() {
  // Sharing model() and selectionModel() means the icon view needs no rows of its own and follows
  // every refill and every change of the current row.
  icons_ = new CodeIconView(this);
  icons_->setObjectName(QStringLiteral("icons"));
  icons_->setModel(model());
  icons_->setSelectionModel(selectionModel());
  icons_->setModelColumn(0);
  icons_->setItemDelegate(new RowIconDelegate(RecordImage(), icons_));
  icons_->setSelectionMode(QAbstractItemView::SingleSelection);
  icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  icons_->setResizeMode(QListView::Adjust);
  icons_->setWrapping(true);
  // Key presses reach the list view itself, while mouse double-clicks reach its viewport, so both
  // objects need the filter.
  icons_->installEventFilter(this);
  icons_->viewport()->installEventFilter(this);
  // The list view covers the whole tree widget; resizeEvent keeps it that way.
  icons_->setGeometry(rect());
}

void CParamListView::SetListStyle(Style style) {
  style_ = style;
  const bool details = style == Style::Details;
  header()->setVisible(details);
  // Column 0 stays visible in every style, since it holds the names that the icon view shows.
  for (int c = 1; c < columnCount(); ++c) setColumnHidden(c, !details);
  if (details) {
    if (icons_) {
      const bool had_focus = icons_->hasFocus();
      // Dropping the focus proxy lets focus go to the tree again; focus is read before the icon
      // view hides, because hiding it would move focus away.
      setFocusProxy(nullptr);
      icons_->hide();
      if (had_focus) setFocus();
    }
    return;
  }
  if (!icons_) MakeIconView();
  // Read before setFocusProxy below, since afterwards the tree's focus state would reflect the
  // icon view.
  const bool had_focus = hasFocus();
  switch (style) {
    case Style::LargeIcons:
      icons_->setViewMode(QListView::IconMode);
      icons_->setIconSize(QSize(32, 32));
      icons_->setGridSize(QSize(120, 64));
      icons_->setFlow(QListView::LeftToRight);
      icons_->setMovement(QListView::Free);
      break;
    case Style::SmallIcons:
      icons_->setViewMode(QListView::ListMode);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize(200, 20));
      icons_->setFlow(QListView::LeftToRight);
      icons_->setMovement(QListView::Free);
      break;
    case Style::List:
    case Style::Details:
      icons_->setViewMode(QListView::ListMode);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize());
      icons_->setFlow(QListView::TopToBottom);
      icons_->setMovement(QListView::Static);
      break;
  }
  icons_->setWrapping(true);
  icons_->setGeometry(rect());
  icons_->show();
  icons_->raise();
  // With the proxy set, focus given to the tree (for example by the splitter pane switch) lands in
  // the visible icon view.
  setFocusProxy(icons_);
  if (had_focus) icons_->setFocus();
}

void CParamListView::ArrangeIcons() {
  if (!icons_ || (style_ != Style::LargeIcons && style_ != Style::SmallIcons)) return;
  // A new layout forgets where icons were dragged and sets each in its grid cell.
  icons_->doItemsLayout();
}

void CParamListView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  if (icons_) icons_->setGeometry(rect());
}

void CParamListView::OnInitialUpdate() {
  initialised_ = true;
  setFont(ListFont(10));
  // The first refill shows folder 1; later refills show whatever folder the document has selected
  // by then.
  if (ConfigDocument* model = Model()) model->m_nSelectedFolder = 1;
  RefillParamList();
}

void CParamListView::OnUpdate(View*, long) {
  if (initialised_) RefillParamList();
}

QString CParamListView::ValueColumnText(const DBParam& param) const {
  // A text code's bytes are letters of the controller's code page; the others are plain
  // ASCII, which every page shares.
  return CharSetToUnicode(char_set_, ListValueText(*Model(), param));
}

// The row holds texts only; RefillParamList stores the record index next to them in kRecordRole.
void CParamListView::FillRow(QTreeWidgetItem* row, const DBParam& param, bool with_level) {
  const ConfigDocument& model = *Model();
  row->setText(0, Text(ListNameText(param.m_pDef->long_name)));
  row->setText(1, ValueColumnText(param));
  row->setText(2, Text(param.GetReadOnlyText()));
  if (with_level) row->setText(3, Text(ListLevelText(model.GetSecurityLevel(param))));
}

void CParamListView::RefillParamList() {
  ConfigDocument* model = Model();
  // The current row's position is read before clear() deletes the items, so a recipe folder can
  // select the same position again.
  const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
  // With updates off, the clear and the row-by-row rebuild are painted once, when updates are
  // turned back on.
  setUpdatesEnabled(false);
  const bool with_level = ShowSecurityLevels();
  // The code page is read from the options at each refill, so a changed option shows at the next
  // refill.
  char_set_ = TextCodeCharSet();
  SetColumns(with_level);
  clear();
  const int folder = model ? model->m_nSelectedFolder : -1;
  if (folder >= 0 && folder < kFolderCount) {
    for (DBParam* p = model->m_pFolderHead[folder]; p != nullptr; p = p->m_pNext) {
      if (p != model->m_pFolderHead[folder] && p->m_nIndex == 0) break;  // the next folder's first record
      auto* row = new QTreeWidgetItem(this);
      FillRow(row, *p, with_level);
      row->setData(0, kRecordRole, static_cast<qulonglong>(model->RecordIndex(*p)));
    }
  }
  // Recipe folders keep the row position, so one code can be compared across recipes.
  const int select = folder >= 13 ? (focused >= 0 ? focused : 0) : 0;
  // An empty folder has no row 0, so nothing is selected; a kept position beyond the new last row
  // likewise selects nothing.
  if (QTreeWidgetItem* row = topLevelItem(select)) setCurrentItem(row);
  setUpdatesEnabled(true);
}

DBParam* CParamListView::RecordOfRow(int row) const {
  ConfigDocument* model = Model();
  const QTreeWidgetItem* item = topLevelItem(row);
  if (model == nullptr || item == nullptr) return nullptr;
  // The row holds an index, not a pointer; an index at or past RecordCount gives null instead of a
  // record that is not there.
  const auto index = static_cast<std::size_t>(item->data(0, kRecordRole).toULongLong());
  return index < model->RecordCount() ? &model->Record(index) : nullptr;
}

bool CParamListView::EditRow(int row) {
  DBParam* param = RecordOfRow(row);
  if (param == nullptr) return false;
  DeviceSession* session = DeviceSessionOf(GetDocument());
  // A busy device makes the edit do nothing; the caller gets false, as for a cancelled dialog.
  if (session && session->IsDeviceBusy()) return false;  // another device command is running
  if (session && session->ConnectionState > 1 && session->LineBusyElsewhere()) {
    ShowMessage(session->LineBusyText());  // an online edit would talk into another document's exchange
    return false;
  }
  // A test can set other dialogs with SetEditDialogs first; otherwise the view's own modal dialogs
  // are made on the first edit.
  if (!dialogs_) dialogs_ = std::make_unique<ParamEditDialogRunner>(this);
  ConfigDocument& model = *Model();
  CodeEditResult result;
  {
    // An online edit pumps events while it waits for the controller, with no progress
    // window: the user's Escape stops that wait.
    DeviceBusyScope busy(session);
    // Without a session there is nothing to stop, and the stop callback answers false.
    std::optional<DeviceSession::UserStop> stop;
    if (session) stop.emplace(*session);
    result = EditProgramCode(model, *param, *dialogs_, session ? session->m_pProtocol.get() : nullptr,
                             [&stop] { return stop && stop->Requested(); });
  }
  // A cancelled dialog leaves the row as it is; Redraw and Changed both rewrite the value and
  // level texts below.
  if (result == CodeEditResult::None) return false;
  QTreeWidgetItem* item = topLevelItem(row);
  // The level column exists only when SetColumns built four columns, so the column count tells
  // whether to fill it.
  const bool with_level = columnCount() > 3;
  // The options may have changed while the dialog was open, so the code page is read again before
  // the value is converted.
  char_set_ = TextCodeCharSet();
  item->setText(1, ValueColumnText(*param));
  if (with_level) item->setText(3, Text(ListLevelText(model.GetSecurityLevel(*param))));
  // Only a value that went into the document makes it differ from its file.
  if (result == CodeEditResult::Changed) GetDocument()->SetModifiedFlag(true);
  return true;
}

bool CParamListView::OnCommand(int id) { return GetDocument() && OnPrintCommand(id, *GetDocument(), this); }

bool CParamListView::OnUpdateCommand(CmdUI& ui) { return OnUpdatePrintCommand(ui); }

void CParamListView::ActivateTreePane() {
  // Tab goes to the splitter's first widget; without a splitter parent, or with no widgets in it,
  // nothing happens.
  if (auto* splitter = qobject_cast<QSplitter*>(parentWidget()); splitter && splitter->count() > 0)
    splitter->widget(0)->setFocus(Qt::TabFocusReason);
}

bool CParamListView::HandleListKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return on an empty list takes the key without editing anything.
      if (currentItem()) EditRow(indexOfTopLevelItem(currentItem()));
      return true;
    case Qt::Key_Tab:
      ActivateTreePane();
      return true;
    default:
      return false;
  }
}

void CParamListView::keyPressEvent(QKeyEvent* event) {
  // Return and Enter first reach the tree's own key handling and then HandleListKey, which edits;
  // any other key reaches the base handler only when HandleListKey does not take it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) QTreeWidget::keyPressEvent(event);
  if (!HandleListKey(event)) QTreeWidget::keyPressEvent(event);
}

bool CParamListView::eventFilter(QObject* watched, QEvent* event) {
  if (icons_ && watched == icons_ && event->type() == QEvent::KeyPress)
    return HandleListKey(static_cast<QKeyEvent*>(event));
  if (icons_ && watched == icons_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex index = icons_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid()) EditRow(index.row());
    // A double-click anywhere in the icon viewport is taken, also on empty space, so the tree
    // never sees it.
    return true;
  }
  return QTreeWidget::eventFilter(watched, event);
}

bool CParamListView::focusNextPrevChild(bool next) {
  // Only forward Tab is redirected to the tree pane; Shift+Tab keeps Qt's focus order.
  if (!next) return QTreeWidget::focusNextPrevChild(next);
  ActivateTreePane();
  return true;
}

void CParamListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler runs first, so the clicked row is current before the edit opens.
  QTreeWidget::mouseDoubleClickEvent(event);
  if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) EditRow(indexOfTopLevelItem(item));
}
