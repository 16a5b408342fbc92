/*
 * Builds the HID encoding dialog: digit-only boxes for the extended code, facility code and card
 * number, and 26-bit and 37-bit radio buttons, of which only 26-bit can be chosen. OnInitDialog
 * splits m_strCardData into the numbers and shows them. On save, DoDataExchange range-checks every
 * box before storing any. FormatHidCardData then recomputes the extended code, so the disabled
 * extended box never decides the text.
 */
#include "carddb/hid_format_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "carddb/hid_card_data.h"
#include "foundation/message_service.h"
#include "views/dialog_checks.h"
#include "widgets/context_help.h"

namespace {

QLineEdit* NumberBox(QWidget* parent, int id) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::number(id));
  // Only ASCII digits are allowed, and an empty box is allowed too. Range and emptiness are left
  // to CheckIntegerField on save.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  return box;
}

}  // namespace

CHIDFormatDlg::CHIDFormatDlg(QWidget* parent) : CExchangeDialog(parent) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QStringLiteral("HID Card Data Encoding"));

  extended_ = NumberBox(this, 101);
  extended_->setEnabled(false);  // worked out from the other two
  facility_ = NumberBox(this, 102);
  card_ = NumberBox(this, 103);

  auto* grid = new QGridLayout;
  const char* labels[] = {"Extended Code: (0-4095)", "Facility Code: (0-255)", "Card #: (0-65535)"};
  QLineEdit* boxes[] = {extended_, facility_, card_};
  // Labels go on row 0 and boxes on row 1, in even columns. A "-" sits in the odd column between
  // neighbouring boxes, and the radios go on row 2.
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
    label->setBuddy(boxes[i]);
    grid->addWidget(label, 0, 2 * i);
    grid->addWidget(boxes[i], 1, 2 * i);
    if (i < 2) grid->addWidget(new QLabel(QStringLiteral("-"), this), 1, 2 * i + 1);
  }
  bits26_ = new QRadioButton(QStringLiteral("26-bit (standard)"), this);
  bits26_->setObjectName(QStringLiteral("104"));
  bits37_ = new QRadioButton(QStringLiteral("37-bit"), this);
  bits37_->setObjectName(QStringLiteral("105"));
  bits37_->setEnabled(false);  // no 37-bit encoding exists
  grid->addWidget(bits26_, 2, 0);
  grid->addWidget(bits37_, 2, 2);

  QDialogButtonBox* buttons = OkCancelButtons(this);
  AddHelpButton(buttons, QStringLiteral("9"), [] { ShowContextHelp(kHelpId); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CHIDFormatDlg::ParseHidCardData() {
  // All three numbers are overwritten. The extended code becomes the parity value, whatever the
  // text's first three digits held.
  const HidCardData data = ::ParseHidCardData(m_strCardData);
  m_nExtendedCode = data.extended_code;
  m_nFacilityCode = data.facility_code;
  m_nCardNumber = data.card_number;
}

std::string CHIDFormatDlg::FormatHidCardData() {
  m_nExtendedCode = HidExtendedCode(m_nFacilityCode, m_nCardNumber);
  // The text is also kept in m_strCardData, not only returned.
  m_strCardData = ::FormatHidCardData(m_nFacilityCode, m_nCardNumber);
  return m_strCardData;
}

bool CHIDFormatDlg::DoDataExchange(bool save) {
  struct Field {
    QLineEdit* box;
    uint32_t* value;
    long maximum;
  } fields[] = {{extended_, &m_nExtendedCode, 4095}, {facility_, &m_nFacilityCode, 255}, {card_, &m_nCardNumber, 65535}};
  if (!save) {
    for (const Field& f : fields) f.box->setText(QString::number(*f.value));
    (m_nFormat == 0 ? bits26_ : bits37_)->setChecked(true);
    return true;
  }
  // Values are gathered here first, so a refusal at a later box leaves every member unchanged.
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const Field& f = fields[i];
    if (auto refusal = CheckIntegerField(f.box->text().toStdString(), 0, f.maximum, &values[i])) {
      ShowMessage(*refusal, MsgButtons::Ok, MsgIcon::Warning);
      f.box->setFocus();
      f.box->selectAll();
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) *fields[i].value = static_cast<uint32_t>(values[i]);
  m_nFormat = bits37_->isChecked() ? 1 : 0;
  return true;
}

void CHIDFormatDlg::OnInitDialog() {
  // The font is set before the values are shown.
  if (m_pFont)
    for (QLineEdit* box : {extended_, facility_, card_}) box->setFont(*m_pFont);
  ParseHidCardData();
  DoDataExchange(false);
  SetContextHelpId(this, kHelpId);
  // The facility box takes the focus because the extended box is disabled.
  facility_->setFocus();
  facility_->selectAll();
}
