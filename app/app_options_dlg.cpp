/*
 * Shows the general options and writes them back. The constructor loads AppOptions from the
 * profile into m_options. exec runs OnInitDialog, which builds the controls on the first showing
 * only and copies m_options into them. accept copies the controls back into m_options, saves them
 * to the profile and closes. Cancel never reaches accept, so m_options and the settings keep their
 * values. Each control is named "check<id>" or "combo<id>", the names that Check and Combo look
 * up.
 */
#include "app/app_options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/context_help.h"
#include "foundation/profile.h"

namespace {

// The position of an entry is the value the settings keep: the index of the chosen entry is
// stored, so a stored 1 here means "Level 2 and above".
const char* const kPrintLimitEntries[] = {"Print all", "Level 2 and above", "Level 3 only"};
const char* const kCharSetEntries[] = {"Default (DOS 852 Latin)", "Cyrillic (DOS 866)"};
// One list serves all three log combos, so the same index means the same mode for the transaction,
// event and audit logs.
const char* const kLogModeEntries[] = {"Read all entries, prompt for destination log file",
                                       "Read all entries, use auto-generated log file name (overwrites)",
                                       "Read only new entries, overwrite previously read log",
                                       "Read only new entries, append to previously read log"};

// N is taken from the array's own length, so an entry added to one of the lists above needs no
// count changed here.
template <std::size_t N>
QComboBox* MakeCombo(QWidget* parent, int id, const char* const (&entries)[N]) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("combo%1").arg(id));
  for (const char* e : entries) c->addItem(QString::fromLatin1(e));
  return c;
}

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text) {
  auto* c = new QCheckBox(QString::fromLatin1(text), parent);
  c->setObjectName(QStringLiteral("check%1").arg(id));
  return c;
}

// An index kept in the settings may be out of range; the combo then shows nothing and
// OK writes back what is there.
void SetIndex(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1); }
// A combo that shows nothing (index -1, from an out-of-range setting) returns the value it was
// given. For example, a stored 7 in a three-entry combo stays 7 after OK.
int GetIndex(QComboBox* c, int previous) { return c->currentIndex() >= 0 ? c->currentIndex() : previous; }

}  // namespace

CAppOptionsDlg::CAppOptionsDlg(Profile& profile, QWidget* parent)
    : QDialog(parent), m_options(LoadAppOptions(profile)), profile_(profile) {
  setWindowTitle(QStringLiteral("Tolvane General Options"));
  SetContextHelpId(this, kHelpId);
  // The controls are made on the first showing: the object itself lives from start-up
  // and should cost nothing until then.
}

// Every control is a Qt child of its group box, and each box a child of the dialog, so the
// dialog's destruction deletes them all; the member pointers only refer to them.
void CAppOptionsDlg::BuildControls() {
  auto* printing = new QGroupBox(QStringLiteral("Printing Options"), this);
  check102_ = MakeCheck(printing, 102, "Suppress printing of unused recipes");
  check102_->setEnabled(false);  // the code list prints every recipe: nothing reads this option
  check107_ = MakeCheck(printing, 107, "Include security level on printout");
  combo108_ = MakeCombo(printing, 108, kPrintLimitEntries);
  auto* pl = new QFormLayout(printing);
  pl->addRow(check102_);
  pl->addRow(check107_);
  pl->addRow(QStringLiteral("Limit printout of parameters to:"), combo108_);

  auto* display = new QGroupBox(QStringLiteral("Display Options"), this);
  check101_ = MakeCheck(display, 101, "Display security level in parameter list view");
  check106_ = MakeCheck(display, 106, "Display unused arms and meters in directory tree");
  check106_->setEnabled(false);
  check106_->setVisible(false);
  combo1030_ = MakeCombo(display, 1030, kCharSetEntries);
  auto* dl = new QFormLayout(display);
  dl->addRow(check101_);
  dl->addRow(check106_);
  dl->addRow(QStringLiteral("Character set for Text Program Codes:"), combo1030_);

  auto* logging = new QGroupBox(QStringLiteral("Logging Options"), this);
  combo1037_ = MakeCombo(logging, 1037, kLogModeEntries);
  combo1038_ = MakeCombo(logging, 1038, kLogModeEntries);
  combo1038_->setEnabled(false);
  combo1039_ = MakeCombo(logging, 1039, kLogModeEntries);
  combo1039_->setEnabled(false);
  check1025_ = MakeCheck(logging, 1025, "Open Log files for viewing after retrieval");
  check1033_ = MakeCheck(logging, 1033, "Automatically sync local logs in background when connected");
  check1033_->setEnabled(false);
  check1034_ = MakeCheck(logging, 1034, "Discard log entries older than ");
  check1034_->setEnabled(false);
  cutoff_ = new QSpinBox(logging);
  cutoff_->setObjectName(QStringLiteral("edit1036"));
  // The range spans the whole int, so any cutoff the settings hold can be shown and written back
  // unchanged.
  cutoff_->setRange(-2147483647 - 1, 2147483647);
  cutoff_->setEnabled(false);
  auto* days = new QLabel(QStringLiteral("days"), logging);
  days->setEnabled(false);
  auto* cutoff_row = new QHBoxLayout;
  cutoff_row->addWidget(check1034_);
  cutoff_row->addWidget(cutoff_);
  cutoff_row->addWidget(days);
  cutoff_row->addStretch();
  auto* ll = new QFormLayout(logging);
  ll->addRow(QStringLiteral("Transaction Log:"), combo1037_);
  ll->addRow(QStringLiteral("Event Log:"), combo1038_);
  ll->addRow(QStringLiteral("Audit Trail Log:"), combo1039_);
  ll->addRow(check1025_);
  ll->addRow(check1033_);
  ll->addRow(cutoff_row);

  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printing);
  layout->addWidget(display);
  layout->addWidget(logging);
  layout->addWidget(buttons);
}

void CAppOptionsDlg::OnInitDialog() {
  // BuildControls sets every control pointer in one go, so a null check101_ means nothing has been
  // built yet, and later showings reuse the same controls.
  if (!check101_) BuildControls();
  const AppOptions& o = m_options;
  // Any nonzero setting shows as checked, and OK writes back 1, so a stored 5 becomes 1 once OK is
  // pressed.
  check101_->setChecked(o.view_show_sec_lvl != 0);
  check106_->setChecked(o.view_show_unused != 0);
  check102_->setChecked(o.print_suppress_unused != 0);
  check107_->setChecked(o.print_show_sec_lvl != 0);
  SetIndex(combo108_, o.print_suppress_below_lvl);
  SetIndex(combo1030_, o.text_char_set);
  SetIndex(combo1037_, o.trans_log_mode);
  SetIndex(combo1038_, o.event_log_mode);
  SetIndex(combo1039_, o.audit_log_mode);
  check1025_->setChecked(o.display_after_retrieval != 0);
  check1033_->setChecked(o.auto_sync_in_bkgd != 0);
  check1034_->setChecked(o.delete_old != 0);
  cutoff_->setValue(o.delete_old_cutoff);
}

// The object is reused for every showing, so each exec first refreshes the controls from
// m_options. Changes left over from a cancelled showing are discarded this way.
int CAppOptionsDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CAppOptionsDlg::accept() {
  AppOptions& o = m_options;
  auto flag = [](QCheckBox* c, int) { return c->isChecked() ? 1 : 0; };
  o.view_show_sec_lvl = flag(check101_, o.view_show_sec_lvl);
  o.view_show_unused = flag(check106_, o.view_show_unused);
  o.print_suppress_unused = flag(check102_, o.print_suppress_unused);
  o.print_show_sec_lvl = flag(check107_, o.print_show_sec_lvl);
  o.print_suppress_below_lvl = GetIndex(combo108_, o.print_suppress_below_lvl);
  o.text_char_set = GetIndex(combo1030_, o.text_char_set);
  o.trans_log_mode = GetIndex(combo1037_, o.trans_log_mode);
  o.event_log_mode = GetIndex(combo1038_, o.event_log_mode);
  o.audit_log_mode = GetIndex(combo1039_, o.audit_log_mode);
  o.display_after_retrieval = flag(check1025_, o.display_after_retrieval);
  o.auto_sync_in_bkgd = flag(check1033_, o.auto_sync_in_bkgd);
  o.delete_old = flag(check1034_, o.delete_old);
  // The spin box already holds any int, so the cutoff is copied as shown, with no previous value
  // to fall back on.
  o.delete_old_cutoff = cutoff_->value();
  // The settings are written before QDialog::accept, so they hold the new values by the time exec
  // returns Accepted.
  SaveAppOptions(o, profile_);
  QDialog::accept();
}

// findChild searches all descendants by object name and gives null when none matches. That is the
// case before the first OnInitDialog has built the controls.
QCheckBox* CAppOptionsDlg::Check(int id) const {
  return findChild<QCheckBox*>(QStringLiteral("check%1").arg(id));
}

QComboBox* CAppOptionsDlg::Combo(int id) const {
  return findChild<QComboBox*>(QStringLiteral("combo%1").arg(id));
}
