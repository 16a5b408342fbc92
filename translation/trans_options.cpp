/*
 * Edits a translation's name and picks its character set from a two-item list. exec fills the
 * controls from m_strName and m_nCharSet and remembers the name as shown. accept writes m_strName
 * back only when the name was edited, and reports the list's index, or -1 for none, in m_nCharSet.
 */
#include "translation/trans_options.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "foundation/message_service.h"

CTransOptions::CTransOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Translation Options"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("edit101"));
  char_set_ = new QComboBox(this);
  char_set_->setObjectName(QStringLiteral("combo102"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Translation Name:"), name_);
  form->addRow(QStringLiteral("Character Set:"), char_set_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  SetContextHelpId(this, kHelpId);
}

int CTransOptions::exec() {
  // Cleared first, so each run of exec starts with only the two items.
  char_set_->clear();
  char_set_->addItem(QStringLiteral("Default  (852 - PC DOS)"));
  char_set_->addItem(QStringLiteral("Cyrillic (866 - Russian DOS)"));
  // The name is shown in the set the document has now.
  name_char_set_ = m_nCharSet < 0 ? 0 : m_nCharSet;
  shown_name_ = CharSetToUnicode(name_char_set_, m_strName);
  name_->setText(shown_name_);
  // A set beyond the list, such as 2, selects nothing, and accept then reports -1.
  char_set_->setCurrentIndex(m_nCharSet >= 0 && m_nCharSet < char_set_->count() ? m_nCharSet : -1);
  name_->selectAll();
  name_->setFocus();
  return QDialog::exec();
}

void CTransOptions::accept() {
  if (name_->text() != shown_name_) {
    // With no selection, the name is encoded in the set it was shown in. An unchanged name keeps
    // its bytes even when the set changes.
    const int set = char_set_->currentIndex() >= 0 ? char_set_->currentIndex() : name_char_set_;
    QString refused;
    std::optional<std::string> bytes = UnicodeToCharSet(set, name_->text(), &refused);
    if (!bytes) {
      ShowMessage(CharSetRefusalMessage(set, refused));
      name_->setFocus();
      return;
    }
    m_strName = std::move(*bytes);
  }
  m_nCharSet = char_set_->currentIndex();
  QDialog::accept();
}
