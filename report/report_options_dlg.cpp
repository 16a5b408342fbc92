/*
 * Builds and runs the report options dialog and the report destination chooser. The caller fills
 * CReportOptionsDlg's public fields. OnInitDialog then picks the size button from the presets and
 * loads the controls through DoDataExchange(false). On OK, DoDataExchange(true) checks the
 * numbers, takes the title in the chosen code page and writes every field back, or refuses and
 * changes none. CReportDestDlg checks one of its two buttons from m_nDestination and reads the
 * choice back only on accept.
 */
#include "report/report_options_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "foundation/message_service.h"
#include "report/report_doc.h"
#include "views/dialog_checks.h"
#include "widgets/context_help.h"

namespace {
// The validator lets through only an optional minus and digits, an empty text included, so the
// range checks are left to DoDataExchange.
QLineEdit* NumberEdit(QWidget* parent, const char* id) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(id));
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), e));
  return e;
}
std::string Text(const QLineEdit* e) { return e->text().toLatin1().toStdString(); }
}  // namespace

CReportOptionsDlg::CReportOptionsDlg(QWidget* parent) : CExchangeDialog(parent) {
  setWindowTitle(QStringLiteral("Report Options"));
  setObjectName(QStringLiteral("154"));
  auto* title_label = new QLabel(QStringLiteral("Report &Title:"), this);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("110"));
  title_->setMaxLength(42);
  title_label->setBuddy(title_);
  // Ties the title edit to the code-page helper whose Show and Take load and read it in
  // DoDataExchange.
  title_chars_ = CharSetLineText(title_);
  auto* size_box = new QGroupBox(QStringLiteral("Page Size"), this);
  size_group_ = new QButtonGroup(this);
  const char* size_texts[3] = {"&Default (80 columns x ~60 lines per page)", "&Wide (132 columns x ~60 lines per page)",
                               "C&ustom:"};
  auto* sl = new QGridLayout(size_box);
  // Group ids 0 to 2 match m_nSizeChoice and the preset index; the two preset buttons span four
  // columns, while Custom shares its row with the columns and lines edits.
  for (int i = 0; i < 3; ++i) {
    sizes_[i] = new QRadioButton(QString::fromLatin1(size_texts[i]), size_box);
    sizes_[i]->setObjectName(QString::number(101 + i));
    size_group_->addButton(sizes_[i], i);
    sl->addWidget(sizes_[i], i, 0, 1, i == 2 ? 1 : 4);
  }
  columns_ = NumberEdit(size_box, "104");
  lines_ = NumberEdit(size_box, "105");
  sl->addWidget(columns_, 2, 1);
  sl->addWidget(new QLabel(QStringLiteral("columns by"), size_box), 2, 2);
  sl->addWidget(lines_, 2, 3);
  sl->addWidget(new QLabel(QStringLiteral("lines"), size_box), 2, 4);
  auto* pages_label = new QLabel(QStringLiteral("Number of &Pages in Report:"), this);
  pages_ = NumberEdit(this, "108");
  pages_label->setBuddy(pages_);
  auto* set_label = new QLabel(QStringLiteral("&Character Set to use in Report Editor:"), this);
  char_set_ = new QComboBox(this);
  char_set_->setObjectName(QStringLiteral("113"));
  set_label->setBuddy(char_set_);
  form_feed_ = new QCheckBox(QStringLiteral("End with &Form Feed:"), this);
  form_feed_->setObjectName(QStringLiteral("106"));
  QDialogButtonBox* buttons = OkCancelButtons(this);
  // idClicked fires on clicks, not on setChecked, so loading the controls in DoDataExchange does
  // not run OnSizeChoice.
  connect(size_group_, &QButtonGroup::idClicked, this, &CReportOptionsDlg::OnSizeChoice);

  auto* grid = new QGridLayout(this);
  grid->addWidget(title_label, 0, 0);
  grid->addWidget(title_, 0, 1);
  grid->addWidget(size_box, 1, 0, 1, 2);
  grid->addWidget(pages_label, 2, 0);
  grid->addWidget(pages_, 2, 1);
  grid->addWidget(set_label, 3, 0);
  grid->addWidget(char_set_, 3, 1);
  grid->addWidget(form_feed_, 4, 0, 1, 2);
  grid->addWidget(buttons, 5, 0, 1, 2);
  SetContextHelpId(this, 320);
}

void CReportOptionsDlg::OnInitDialog() {
  // Custom unless the size matches a preset exactly: 132 by 60 gives 1, while 132 by 66 stays 2
  // and is the only case with the edits enabled.
  m_nSizeChoice = 2;
  for (int i = 0; i < 2; ++i)
    if (m_nColumns == ReportPagePresets[i].columns && m_nLines == ReportPagePresets[i].lines) m_nSizeChoice = i;
  columns_->setEnabled(m_nSizeChoice == 2);
  lines_->setEnabled(m_nSizeChoice == 2);
  char_set_->clear();
  // The combo's index is the character set number kept in m_nCharSet.
  char_set_->addItem(QStringLiteral("Default (Latin)"));
  char_set_->addItem(QStringLiteral("PC-866 (Cyrillic)"));
  DoDataExchange(false);
}

void CReportOptionsDlg::OnSizeChoice(int choice) {
  // Custom only unlocks the edits; m_nSizeChoice for it is read from the button group on OK.
  const bool custom = choice == 2;
  columns_->setEnabled(custom);
  lines_->setEnabled(custom);
  if (custom) return;
  // A preset fills in its size; the other fields stay as typed.
  m_nSizeChoice = choice;
  m_nColumns = ReportPagePresets[choice].columns;
  m_nLines = ReportPagePresets[choice].lines;
  columns_->setText(QString::number(m_nColumns));
  lines_->setText(QString::number(m_nLines));
}

bool CReportOptionsDlg::DoDataExchange(bool save) {
  if (!save) {
    title_chars_.Show(m_nCharSet, m_strTitle);
    sizes_[m_nSizeChoice]->setChecked(true);
    columns_->setText(QString::number(m_nColumns));
    lines_->setText(QString::number(m_nLines));
    pages_->setText(QString::number(m_nPages));
    form_feed_->setChecked(m_bFormFeed != 0);
    // An unknown set shows no selection; on OK that -1 is written back, and OnOptions ignores a
    // negative set.
    char_set_->setCurrentIndex(m_nCharSet >= 0 && m_nCharSet < char_set_->count() ? m_nCharSet : -1);
    return true;
  }
  // A refusal keeps the dialog open with the bad field focused and its text selected.
  auto fail = [](const std::string& message, QLineEdit* field) {
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    field->setFocus();
    field->selectAll();
    return false;
  };
  // The controller's image keeps columns and lines in a byte each.
  int columns = 0, lines = 0, pages = 0;
  // Each number must be an integer from 1 to kMaxPageCells; the first that fails stops the rest,
  // before any member changes.
  if (auto refusal = CheckIntegerField(Text(columns_), 1, kMaxPageCells, &columns)) return fail(*refusal, columns_);
  if (auto refusal = CheckIntegerField(Text(lines_), 1, kMaxPageCells, &lines)) return fail(*refusal, lines_);
  if (auto refusal = CheckIntegerField(Text(pages_), 1, kMaxPageCells, &pages)) return fail(*refusal, pages_);
  // A typed title is written in the page of the set chosen now; one left alone keeps its bytes.
  const int char_set = char_set_->currentIndex();
  const std::optional<std::string> title = title_chars_.Take(char_set >= 0 ? char_set : m_nCharSet);
  // A refused title also leaves the dialog open with every member as it was.
  if (!title) return false;
  m_strTitle = *title;
  // Read from the group, so a typed size equal to a preset still counts as custom here;
  // OnInitDialog works it out again from the numbers next time.
  m_nSizeChoice = size_group_->checkedId();
  m_nColumns = columns;
  m_nLines = lines;
  m_nPages = pages;
  m_bFormFeed = form_feed_->isChecked() ? 1 : 0;
  m_nCharSet = char_set;
  return true;
}

CReportDestDlg::CReportDestDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Report Type"));
  setObjectName(QStringLiteral("185"));
  auto* group = new QGroupBox(QStringLiteral("Report Destination Options:"), this);
  transaction_ = new QRadioButton(
      QStringLiteral("&Transaction Report - printed at the end of a transaction (or a reprint is requested)"), group);
  prove_ = new QRadioButton(
      QStringLiteral("&Prove Report (used only when proving - includes old/new meter factors)"), group);
  auto* gl = new QVBoxLayout(group);
  gl->addWidget(transaction_);
  gl->addWidget(prove_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

// Any value other than 1 checks the transaction button, so the dialog always opens with one choice
// made.
int CReportDestDlg::exec() {
  (m_nDestination == 1 ? prove_ : transaction_)->setChecked(true);
  (m_nDestination == 1 ? prove_ : transaction_)->setFocus();
  return QDialog::exec();
}

void CReportDestDlg::accept() {
  // Only OK writes back; Cancel leaves m_nDestination as it was.
  m_nDestination = prove_->isChecked() ? 1 : 0;
  QDialog::accept();
}
