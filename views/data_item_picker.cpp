/*
 * A dialog for picking a data item from a tree of folders, with an offset and, for several arms,
 * an arm number. OnInitDialog fills the tree once and stores each leaf's DataItemDef address under
 * kDefRole. Selection changes reset the offset field from OffsetFieldFor. DoDataExchange(true)
 * checks both numbers before setting m_pSelected. Search opens the find dialog, whose messages
 * come through event() to OnFindDialogMessage. That walks the tree depth-first from the last hit.
 */
#include "views/data_item_picker.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTreeWidget>

#include "widgets/dialog_buttons.h"
#include "widgets/find_dialog.h"
#include "foundation/message_service.h"
#include "views/data_item_tree.h"
#include "views/dialog_checks.h"

namespace {
// One role past UserRole keeps the stored pointer apart from the display text.
constexpr int kDefRole = Qt::UserRole + 1;

// A null text shows as empty.
QString Latin1(const char* text) { return QString::fromLatin1(text ? text : ""); }
// toLatin1 turns characters outside Latin-1 into '?'.
std::string Latin1Text(const QString& text) { return text.toLatin1().toStdString(); }

// Number fields take digits alone, as the controls of the dialog template do.
QValidator* DigitsOnly(QObject* parent) {
  // The empty text matches, and a minus sign cannot be typed.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

// The next item of a depth-first walk after `item`, not entering `item`'s children.
QTreeWidgetItem* NextPast(QTreeWidget* tree, QTreeWidgetItem* item) {
  // If the item has a next sibling it is returned; if not, the walk climbs to the parent and tries
  // its next sibling. Example: the last child of top-level item 2 leads to top-level item 3. After
  // the last item the result is null.
  for (QTreeWidgetItem* at = item; at != nullptr; at = at->parent()) {
    QTreeWidgetItem* parent = at->parent();
    const int index = parent ? parent->indexOfChild(at) : tree->indexOfTopLevelItem(at);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (index + 1 < count) return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
  }
  return nullptr;
}
}  // namespace

CRegisterBrowseDlg::CRegisterBrowseDlg(const DataItemDef* current, QWidget* parent)
    : CExchangeDialog(parent), m_pCurrent(current) {
  setWindowTitle(QStringLiteral("Select Data Item"));
  setObjectName(QString::number(kDialogId));

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("104"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  offset_label_ = new QLabel(QStringLiteral("Offset:"), this);
  offset_label_->setObjectName(QStringLiteral("103"));
  offset_edit_ = new QLineEdit(this);
  offset_edit_->setObjectName(QStringLiteral("102"));
  // Each validator is parented to its edit, so it is deleted with it.
  offset_edit_->setValidator(DigitsOnly(offset_edit_));
  offset_label_->setBuddy(offset_edit_);
  arm_label_ = new QLabel(QStringLiteral("Arm:"), this);
  arm_label_->setObjectName(QStringLiteral("105"));
  arm_edit_ = new QLineEdit(this);
  arm_edit_->setObjectName(QStringLiteral("101"));
  arm_edit_->setValidator(DigitsOnly(arm_edit_));
  arm_label_->setBuddy(arm_edit_);

  QDialogButtonBox* buttons = OkCancelButtons(this);
  search_ = buttons->addButton(QStringLiteral("&Search..."), QDialogButtonBox::ActionRole);
  search_->setObjectName(QStringLiteral("57636"));
  // With autoDefault off, Enter in a field does not press Search.
  search_->setAutoDefault(false);
  connect(search_, &QPushButton::clicked, this, &CRegisterBrowseDlg::OnEditFind);
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnSelChangedItemTree(item); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(tree_, 0, 0, 1, 4);
  grid->addWidget(offset_label_, 1, 0);
  grid->addWidget(offset_edit_, 1, 1);
  grid->addWidget(arm_label_, 1, 2);
  grid->addWidget(arm_edit_, 1, 3);
  grid->addWidget(buttons, 2, 0, 1, 4);
  resize(480, 500);
}

// A null find dialog, never made or already gone, makes this delete do nothing.
CRegisterBrowseDlg::~CRegisterBrowseDlg() { delete find_dialog_.data(); }

CFindDialog* CRegisterBrowseDlg::FindDialog() const { return find_dialog_.data(); }

const DataItemDef* CRegisterBrowseDlg::ItemDef(const QTreeWidgetItem* item) {
  if (item == nullptr) return nullptr;
  // Folder items have no stored value, so they read back 0 and give null.
  return reinterpret_cast<const DataItemDef*>(item->data(0, kDefRole).value<quintptr>());
}

void CRegisterBrowseDlg::OnInitDialog() {
  // The guard makes any later call do nothing, so the tree is never filled twice.
  if (initialised_) return;
  initialised_ = true;
  // With fewer than two arms, the arm field is hidden, and DoDataExchange neither fills nor checks
  // it.
  if (m_nArmCount < 2) {
    arm_label_->hide();
    arm_edit_->hide();
  }
  // Updates are off while the items are added, so the tree repaints once afterwards.
  tree_->setUpdatesEnabled(false);
  QTreeWidgetItem* current = nullptr;
  for (const DataItemTreeNode& node : BuildDataItemTree(m_bNumericOnly)) {
    auto* dir = new QTreeWidgetItem(tree_, QStringList(Latin1(node.name)));
    for (const DataItemDef* def : node.items) {
      auto* item = new QTreeWidgetItem(dir, QStringList(Latin1(def->long_name)));
      item->setData(0, kDefRole, QVariant::fromValue(reinterpret_cast<quintptr>(def)));
      // The current item is matched by address, so it is found only if m_pCurrent points at one of
      // the definitions BuildDataItemTree returns.
      if (def == m_pCurrent) current = item;
    }
  }
  tree_->setUpdatesEnabled(true);
  tree_->setFocus();
  if (current != nullptr) {
    // Every leaf was created under a folder item, so parent() is never null here.
    current->parent()->setExpanded(true);
    tree_->setCurrentItem(current);
    tree_->scrollToItem(current);
  } else {
    // With nothing selected, the offset field still gets the state for no item.
    OnSelChangedItemTree(nullptr);
  }
  // This runs after the selection handler, so m_nOffset overwrites any default text that
  // OffsetFieldFor put in the offset field.
  DoDataExchange(false);
}

void CRegisterBrowseDlg::OnSelChangedItemTree(QTreeWidgetItem* item) {
  const OffsetFieldState state = OffsetFieldFor(ItemDef(item));
  offset_label_->setText(Latin1(state.label.c_str()));
  if (!state.text.empty()) offset_edit_->setText(Latin1(state.text.c_str()));
  offset_edit_->setEnabled(state.enabled);
}

bool CRegisterBrowseDlg::DoDataExchange(bool save) {
  QTreeWidgetItem* selected = tree_->currentItem();
  if (!save) {
    if (selected != nullptr) offset_edit_->setText(QString::number(m_nOffset));
    if (m_nArmCount > 1) arm_edit_->setText(QString::number(m_nArm));
    return true;
  }
  if (selected != nullptr) {
    const DataItemDef* def = ItemDef(selected);
    // For an item with an instance count, such as 8, the bounds are 0 and 8. Without one, or with
    // no item, the full 32-bit signed range applies.
    const long most = def && def->instance_count ? def->instance_count : 0x7FFFFFFFL;
    const long least = def && def->instance_count ? 0 : -0x7FFFFFFFL - 1;
    if (auto refusal = CheckIntegerField(Latin1Text(offset_edit_->text()), least, most, &m_nOffset)) {
      // On a bad value, focus moves to the field with its text selected for retyping, and the
      // method returns before m_pSelected changes.
      ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
      offset_edit_->setFocus();
      offset_edit_->selectAll();
      return false;
    }
  }
  if (m_nArmCount > 1) {
    if (auto refusal = CheckIntegerField(Latin1Text(arm_edit_->text()), 1, m_nArmCount, &m_nArm)) {
      ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
      arm_edit_->setFocus();
      arm_edit_->selectAll();
      return false;
    }
  }
  // m_pSelected is null when nothing is selected, or when a folder item is.
  m_pSelected = ItemDef(selected);
  return true;
}

void CRegisterBrowseDlg::OnEditFind() {
  // The picker searches its tree from the top only.
  ShowFindDialog(find_dialog_, this, [](CFindDialog& dialog) {
    // Backward search and search from the cursor are disabled, because the walk only goes forward.
    dialog.BackwardRadio()->setEnabled(false);
    dialog.FromCursorCheck()->setEnabled(false);
  });
}

bool CRegisterBrowseDlg::event(QEvent* e) {
  // Find-dialog messages are consumed here; every other event goes to QDialog.
  if (DispatchFindDialogEvent(e, [this](int code, CFindDialog* dialog) { OnFindDialogMessage(code, dialog); }))
    return true;
  return QDialog::event(e);
}

int CRegisterBrowseDlg::OnFindDialogMessage(int code, CFindDialog* dialog) {
  // Each message may bring the dialog's pointer, which is kept for matching.
  if (dialog != nullptr) find_dialog_ = dialog;
  // The creation notice only records the dialog and searches nothing.
  if (code == CFindDialog::kCreated || find_dialog_ == nullptr) return 0;
  // The last hit belongs to this picker's tree: a search that has found nothing yet
  // starts from the top whatever was asked.
  QTreeWidgetItem* item = tree_->topLevelItem(0);
  if (last_hit_ != nullptr) {
    // Find Next starts past the last hit and skips its children. From-cursor rechecks the last hit
    // itself.
    if (code == CFindDialog::kFindNext) item = NextPast(tree_, last_hit_);
    else if (code == CFindDialog::kFindFromCursor) item = last_hit_;
  }
  while (item != nullptr) {
    if (find_dialog_->Matches(Latin1Text(item->text(0)))) {
      tree_->scrollToItem(item);
      tree_->setCurrentItem(item);
      last_hit_ = item;
      return 1;
    }
    // The search goes into the first child if there is one, otherwise to the next item past this
    // one.
    item = item->childCount() > 0 ? item->child(0) : NextPast(tree_, item);
  }
  // No match was found before the end of the tree, and last_hit_ keeps its earlier value.
  ShowMessage("Text Not Found");
  return 0;
}
