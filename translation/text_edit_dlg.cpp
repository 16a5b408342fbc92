/*
 * Shows a translation's default text read-only above an editable copy of its translation, both
 * decoded from the code page m_nCharSet. OnInitDialog fills the edits from m_strOriginal and
 * m_strNewText and records the decoded new text. accept encodes the edit back into m_strNewText
 * only when it differs from that record, and keeps the dialog open when the code page refuses a
 * character. The event filter on the new-text edit turns Enter into OK.
 */
#include "translation/text_edit_dlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/document_text.h"
#include "foundation/message_service.h"

CTextEditDlg::CTextEditDlg(QWidget* parent) : CExchangeDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Text"));
  auto* original_label = new QLabel(QStringLiteral("Original Text:"), this);
  original_ = new QPlainTextEdit(this);
  original_->setObjectName(QStringLiteral("edit101"));
  original_->setReadOnly(true);
  original_->setTabChangesFocus(true);
  original_label->setBuddy(original_);
  auto* new_label = new QLabel(QStringLiteral("New Text:"), this);
  new_text_ = new QPlainTextEdit(this);
  new_text_->setObjectName(QStringLiteral("edit104"));
  new_text_->setTabChangesFocus(true);
  // The filter below sees this edit's keys before the edit does.
  new_text_->installEventFilter(this);
  new_label->setBuddy(new_text_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(original_label);
  layout->addWidget(original_);
  layout->addWidget(new_label);
  layout->addWidget(new_text_);
  layout->addWidget(buttons);
  resize(500, 300);
  SetContextHelpId(this, kHelpId);
}

void CTextEditDlg::OnInitDialog() {
  original_->setFont(m_hFont);
  new_text_->setFont(m_hFont);
  original_->setPlainText(CharSetToUnicode(m_nCharSet, m_strOriginal));
  new_text_->setPlainText(CharSetToUnicode(m_nCharSet, m_strNewText));
  // What the edit holds is what "unchanged" means: its line breaks need not be the bytes' own.
  shown_new_text_ = DocumentText(*new_text_->document());
  new_text_->selectAll();
  new_text_->setFocus();
}

void CTextEditDlg::accept() {
  // A text left as it was shown keeps its bytes, even those its code page cannot show.
  const QString typed = DocumentText(*new_text_->document());
  if (typed != shown_new_text_) {
    QString refused;
    // refused is filled by the conversion and passed on to the refusal message.
    std::optional<std::string> bytes = UnicodeToCharSet(m_nCharSet, typed, &refused);
    if (!bytes) {
      ShowMessage(CharSetRefusalMessage(m_nCharSet, refused));
      new_text_->setFocus();
      // The dialog stays open with m_strNewText untouched, so the typed text can be corrected.
      return;
    }
    m_strNewText = std::move(*bytes);
  }
  QDialog::accept();
}

bool CTextEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == new_text_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Plain Enter is consumed even when accept keeps the dialog open, so it never adds a line.
    if (enter && !(key->modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
    if (enter) {
      // The break is inserted here and the event is consumed, so the edit never sees the key.
      new_text_->insertPlainText(QStringLiteral("\n"));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
