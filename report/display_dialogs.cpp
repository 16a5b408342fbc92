/*
 * Two dialogs that edit a display. CDisplayItemDlg adds a font list and a reverse-video box to the
 * report item dialog's grid, and CDisplayOptionsDlg edits the display's title and character set.
 * The caller fills the public m_ members before showing either dialog and reads them back after it
 * is accepted. OnInitDialog copies the members into the controls; the save side of DoDataExchange,
 * or accept, copies them back.
 */
#include "report/display_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "widgets/dialog_buttons.h"
#include "widgets/context_help.h"

// The font row and the reverse box go in rows 5 and 6 of grid_, the grid the base dialog lays out.
CDisplayItemDlg::CDisplayItemDlg(QWidget* parent) : CReportItemDlg(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Edit Display Item"));
  auto* font_label = new QLabel(QStringLiteral("F&ont:"), this);
  font_ = new QComboBox(this);
  font_->setObjectName(QStringLiteral("1024"));
  font_label->setBuddy(font_);
  reverse_ = new QCheckBox(QStringLiteral("Display in &Reverse Video"), this);
  reverse_->setObjectName(QStringLiteral("1025"));
  grid_->addWidget(font_label, 5, 0);
  grid_->addWidget(font_, 5, 1, 1, 3);
  grid_->addWidget(reverse_, 6, 0, 1, 4);
}

// initialised_ is read before the base OnInitDialog runs, so the font list is filled and the
// values shown only on the run where it was still false.
void CDisplayItemDlg::OnInitDialog() {
  const bool first = !initialised_;
  CReportItemDlg::OnInitDialog();
  if (!first) return;
  font_->clear();
  for (const char* text : {"Big Digits (18 pt)", "System Font (6x8) ", "Medium Font (8x10)"})
    font_->addItem(QString::fromLatin1(text));
  DoDataExchange(false);
}

bool CDisplayItemDlg::DoDataExchange(bool save) {
  if (!CReportItemDlg::DoDataExchange(save)) return false;
  if (!save) {
    // A font outside the three entries selects no entry rather than a wrong one; for example,
    // m_nFont 5 shows a blank list.
    font_->setCurrentIndex(m_nFont >= 0 && m_nFont < font_->count() ? m_nFont : -1);
    reverse_->setChecked(m_bReverse != 0);
    return true;
  }
  // With no entry selected, m_nFont keeps its value, so a font the list cannot show passes through
  // OK unchanged.
  if (font_->currentIndex() >= 0) m_nFont = font_->currentIndex();
  m_bReverse = reverse_->isChecked() ? 1 : 0;
  return true;
}

CDisplayOptionsDlg::CDisplayOptionsDlg(QWidget* parent) : CExchangeDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  setObjectName(QStringLiteral("172"));
  auto* title_label = new QLabel(QStringLiteral("Display &Title:"), this);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("1031"));
  title_->setMaxLength(42);
  title_label->setBuddy(title_);
  title_chars_ = CharSetLineText(title_);
  auto* set_label = new QLabel(QStringLiteral("&Character Set to use in Report Editor:"), this);
  char_set_ = new QComboBox(this);
  char_set_->setObjectName(QStringLiteral("1032"));
  set_label->setBuddy(char_set_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(title_label, 0, 0);
  grid->addWidget(title_, 0, 1);
  grid->addWidget(set_label, 1, 0);
  grid->addWidget(char_set_, 1, 1);
  grid->addWidget(buttons, 2, 0, 1, 2);
  SetContextHelpId(this, 320);
}

void CDisplayOptionsDlg::OnInitDialog() {
  char_set_->clear();
  char_set_->addItem(QStringLiteral("Default (Latin)"));
  char_set_->addItem(QStringLiteral("PC-866 (Cyrillic)"));
  // The character set is passed with the title so that the stored bytes are shown in that set's
  // code page.
  title_chars_.Show(m_nCharSet, m_strTitle);
  // Index 0 is Latin and 1 is Cyrillic; any other stored set leaves the list with nothing
  // selected.
  char_set_->setCurrentIndex(m_nCharSet >= 0 && m_nCharSet < 2 ? m_nCharSet : -1);
}

void CDisplayOptionsDlg::accept() {
  // A typed title is written in the page of the set chosen now; one left alone keeps its bytes.
  const int char_set = char_set_->currentIndex() >= 0 ? char_set_->currentIndex() : m_nCharSet;
  // An empty result keeps the dialog open and leaves m_strTitle and m_nCharSet as they were.
  const std::optional<std::string> title = title_chars_.Take(char_set);
  if (!title) return;
  m_strTitle = *title;
  m_nCharSet = char_set;
  QDialog::accept();
}
