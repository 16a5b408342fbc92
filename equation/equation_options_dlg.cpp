/*
 * Edits the equation set's name and its disable-all flag through m_strName and m_bDisableAll. The
 * caller fills those members, OnInitDialog copies them into the controls, and DoDataExchange(true)
 * copies them back only when the typed name passes the character set check. The name is shown and
 * taken through CharSetLineText with the code page read once at construction.
 */
#include "equation/equation_options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "equation/equation_doc.h"
#include "views/text_code_chars.h"
#include "widgets/dialog_buttons.h"
#include "widgets/context_help.h"

CEquationOptionsDlg::CEquationOptionsDlg(QWidget* parent) : CExchangeDialog(parent), char_set_(TextCodeCharSet()) {
  setObjectName(QString::number(kDialogId));
  auto* label = new QLabel(QStringLiteral("Equation Set Name:"), this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("101"));
  name_->setMaxLength(static_cast<int>(kEquationNameLength));
  name_chars_ = CharSetLineText(name_);
  label->setBuddy(name_);
  disable_all_ = new QCheckBox(QStringLiteral("Disable all initially at download"), this);
  disable_all_->setObjectName(QStringLiteral("102"));
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(name_);
  layout->addWidget(disable_all_);
  layout->addWidget(buttons);
}

void CEquationOptionsDlg::OnInitDialog() {
  DoDataExchange(false);
  SetContextHelpId(this, kHelpId);
  name_->setFocus();
  // Selecting the whole name lets typing replace it instead of appending to it.
  name_->selectAll();
}

bool CEquationOptionsDlg::DoDataExchange(bool save) {
  if (!save) {
    name_chars_.Show(char_set_, m_strName);
    disable_all_->setChecked(m_bDisableAll != 0);
    return true;
  }
  std::optional<std::string> name = name_chars_.Take(char_set_);
  // A name the character set refuses leaves both members unchanged and reports failure.
  if (!name) return false;
  m_strName = std::move(*name);
  m_bDisableAll = disable_all_->isChecked() ? 1 : 0;
  return true;
}
