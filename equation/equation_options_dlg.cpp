#include "equation/equation_options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/context_help.h"

CEquationOptionsDlg::CEquationOptionsDlg(QWidget* parent) : CExchangeDialog(parent) {
  setObjectName(QString::number(kDialogId));
  auto* label = new QLabel(QStringLiteral("Equation Set Name:"), this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("101"));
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
  name_->selectAll();
}

bool CEquationOptionsDlg::DoDataExchange(bool save) {
  if (!save) {
    name_->setText(QString::fromLatin1(m_strName.data(), static_cast<qsizetype>(m_strName.size())));
    disable_all_->setChecked(m_bDisableAll != 0);
    return true;
  }
  m_strName = name_->text().toLatin1().toStdString();
  m_bDisableAll = disable_all_->isChecked() ? 1 : 0;
  return true;
}
