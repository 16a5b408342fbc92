/*
 * Builds the dialog: a wrapped explanation, a label whose buddy is the masked code field, and the
 * buttons from OkCancelButtons. The validator lets in any number of digits, none included. The
 * dialog reads the field only on OK.
 */
#include "widgets/password_dialog.h"
#include "widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPasswordDialog::CPasswordDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Enter Access Code"));
  auto* text = new QLabel(QStringLiteral("You must log in with the access code for the highest security level "
                                         "configured to perfom this function."),
                          this);
  text->setWordWrap(true);
  auto* label = new QLabel(QStringLiteral("Access Code:"), this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edit1029"));
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
  label->setBuddy(edit_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

void CPasswordDialog::accept() {
  // The code is copied before QDialog::accept, so it is ready when exec returns; Cancel leaves
  // m_strPassword as it was.
  m_strPassword = edit_->text().toStdString();
  QDialog::accept();
}
