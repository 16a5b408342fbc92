// "HID Card Data Encoding": shows a card ID as extended code, facility code and card
// number, and composes an ID from a facility code and a card number. The caller sets the
// card data text (and a font), runs the dialog, and on OK takes FormatHidCardData().
#pragma once

#include <cstdint>
#include <string>

#include <QFont>

#include "widgets/exchange_dialog.h"

class QLineEdit;
class QRadioButton;

class CHIDFormatDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 198;
  static constexpr int kHelpId = 520;

  explicit CHIDFormatDlg(QWidget* parent = nullptr);

  std::string m_strCardData;
  uint32_t m_nExtendedCode = 0;
  uint32_t m_nFacilityCode = 0;
  uint32_t m_nCardNumber = 0;
  int m_nFormat = 0;          // 0: 26-bit
  const QFont* m_pFont = nullptr;  // for the three boxes; none: the dialog's own

  // The card data text into the three numbers.
  void ParseHidCardData();
  // The numbers into the card data text, with the parity as extended code; returns it.
  std::string FormatHidCardData();

  // Moves the members into the boxes, or (save) the boxes back into the members with
  // their range checks; a refused box is reported and gets the focus.
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;

  QLineEdit* ExtendedBox() const { return extended_; }
  QLineEdit* FacilityBox() const { return facility_; }
  QLineEdit* CardBox() const { return card_; }

 private:
  QLineEdit* extended_;
  QLineEdit* facility_;
  QLineEdit* card_;
  QRadioButton* bits26_;
  QRadioButton* bits37_;
};
