#include "widgets/string_array_dialog.h"
#include "widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CStringArrayDialog::CStringArrayDialog(const std::vector<std::string>* rows, QWidget* parent)
    : QDialog(parent), rows_(rows) {
  setWindowTitle(QStringLiteral("Select an Entry from the List"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("list106"));
  list_->setSortingEnabled(false);
  // The rows are the program's texts, UTF-8: a document's row names it by its file's name.
  for (const std::string& r : *rows_) list_->addItem(QString::fromUtf8(r.c_str()));
  list_->setCurrentRow(-1);
  list_->clearSelection();
  connect(list_, &QListWidget::itemDoubleClicked, this, &CStringArrayDialog::accept);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  // It starts with no row chosen, and OK then would choose none without a word: OK waits
  // for a row, so that Enter or a click on it never silently does nothing.
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  connect(list_, &QListWidget::itemSelectionChanged, ok,
          [this, ok] { ok->setEnabled(!list_->selectedItems().isEmpty()); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(360, 290);
}

void CStringArrayDialog::accept() {
  auto selected = list_->selectedItems();
  m_nSelected = selected.isEmpty() ? -1 : list_->row(selected.front());
  QDialog::accept();
}
