/*
 * Builds a dialog's button box and its optional Help button, wiring each button's signal to the
 * dialog or to a callback.
 */
#include "widgets/dialog_buttons.h"

#include <utility>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QPushButton* AddHelpButton(QDialogButtonBox* box, const QString& object_name, std::function<void()> show_help) {
  QPushButton* help = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  help->setObjectName(object_name);
  // The callback lives in the lambda, and with the box as context the connection ends when the box
  // is destroyed.
  QObject::connect(help, &QPushButton::clicked, box, [show = std::move(show_help)] { show(); });
  return help;
}
