#include "views/param_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>

#include "foundation/app_options.h"
#include "foundation/profile.h"
#include "config/code_text.h"
#include "config/config_document.h"
#include "dictionary/db_param.h"
#include "views/config_view_support.h"
#include "views/param_edit_dialogs.h"
#include "views/program_code_edit.h"

namespace {

QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kRecordRole = Qt::UserRole;

}  // namespace

CParamListView::CParamListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  header()->setSectionsClickable(false);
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
  setColumnCount(static_cast<int>(labels.size()));
  setHeaderLabels(labels);
  static const int kWidths[] = {180, 180, 100, 120};
  for (int c = 0; c < labels.size(); ++c) {
    setColumnWidth(c, kWidths[c]);
    setColumnHidden(c, c > 0 && style_ != Style::Details);
  }
}

void CParamListView::SetListStyle(Style style) {
  style_ = style;
  const bool details = style == Style::Details;
  header()->setVisible(details);
  for (int c = 1; c < columnCount(); ++c) setColumnHidden(c, !details);
}

void CParamListView::OnInitialUpdate() {
  initialised_ = true;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(10);
  setFont(font);
  if (ConfigDocument* model = Model()) model->m_nSelectedFolder = 1;
  RefillParamList();
}

void CParamListView::OnUpdate(View*, long) {
  if (initialised_) RefillParamList();
}

void CParamListView::FillRow(QTreeWidgetItem* row, const DBParam& param, bool with_level) {
  const ConfigDocument& model = *Model();
  row->setText(0, Text(ListNameText(param.m_pDef->long_name)));
  row->setText(1, Text(ListValueText(model, param)));
  row->setText(2, Text(param.GetReadOnlyText()));
  if (with_level) row->setText(3, Text(ListLevelText(model.GetSecurityLevel(param))));
}

void CParamListView::RefillParamList() {
  ConfigDocument* model = Model();
  const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
  setUpdatesEnabled(false);
  const bool with_level = ShowSecurityLevels();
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
  if (QTreeWidgetItem* row = topLevelItem(select)) setCurrentItem(row);
  setUpdatesEnabled(true);
}

DBParam* CParamListView::RecordOfRow(int row) const {
  ConfigDocument* model = Model();
  const QTreeWidgetItem* item = topLevelItem(row);
  if (model == nullptr || item == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(item->data(0, kRecordRole).toULongLong());
  return index < model->RecordCount() ? &model->Record(index) : nullptr;
}

bool CParamListView::EditRow(int row) {
  DBParam* param = RecordOfRow(row);
  if (param == nullptr) return false;
  DeviceSession* session = DeviceSessionOf(GetDocument());
  if (session && session->IsDeviceBusy()) return false;  // another device command is running
  if (!dialogs_) dialogs_ = std::make_unique<ParamEditDialogRunner>(this);
  ConfigDocument& model = *Model();
  CodeEditResult result;
  {
    // An online edit pumps events while it waits for the controller.
    DeviceBusyScope busy(session);
    result = EditProgramCode(model, *param, *dialogs_, session ? session->m_pProtocol.get() : nullptr);
  }
  if (result == CodeEditResult::None) return false;
  QTreeWidgetItem* item = topLevelItem(row);
  const bool with_level = columnCount() > 3;
  item->setText(1, Text(ListValueText(model, *param)));
  if (with_level) item->setText(3, Text(ListLevelText(model.GetSecurityLevel(*param))));
  // Only a value that went into the document makes it differ from its file.
  if (result == CodeEditResult::Changed) GetDocument()->SetModifiedFlag(true);
  return true;
}

bool CParamListView::OnCommand(int id) { return GetDocument() && OnPrintCommand(id, *GetDocument(), this); }

bool CParamListView::OnUpdateCommand(CmdUI& ui) { return OnUpdatePrintCommand(ui); }

void CParamListView::ActivateTreePane() {
  if (auto* splitter = qobject_cast<QSplitter*>(parentWidget()); splitter && splitter->count() > 0)
    splitter->widget(0)->setFocus(Qt::TabFocusReason);
}

void CParamListView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      QTreeWidget::keyPressEvent(event);
      if (currentItem()) EditRow(indexOfTopLevelItem(currentItem()));
      return;
    case Qt::Key_Tab:
      ActivateTreePane();
      return;
    default:
      QTreeWidget::keyPressEvent(event);
  }
}

bool CParamListView::focusNextPrevChild(bool next) {
  if (!next) return QTreeWidget::focusNextPrevChild(next);
  ActivateTreePane();
  return true;
}

void CParamListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) EditRow(indexOfTopLevelItem(item));
}
