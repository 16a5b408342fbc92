/*
 * Two overrides hook the data exchange into QDialog's show and OK paths.
 */
#include "widgets/exchange_dialog.h"

int CExchangeDialog::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CExchangeDialog::accept() {
  if (DoDataExchange(true)) QDialog::accept();
}
