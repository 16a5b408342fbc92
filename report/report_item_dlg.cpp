/*
 * Edits one report or display entry in a modal dialog, with a second dialog for its print
 * condition, reference register, offset flag and alternate format. Each dialog keeps its values in
 * members and moves them to and from its widgets through DoDataExchange. On save, the shared
 * checks CheckFormatString and CheckItemRestriction run first; a refusal shows a message and
 * focuses the field before the checked values are stored. Each path that opens the picker or the
 * advanced dialog, or changes the type, first takes the typed text, so a refused character stops
 * the action without losing input. The main dialog hands its type, item and format to the advanced
 * dialog and restores that dialog's fields when it is cancelled.
 */
#include "report/report_item_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "widgets/dialog_buttons.h"
#include "config/code_text.h"
#include "dictionary/c_locale.h"
#include "foundation/message_service.h"
#include "foundation/print_format.h"
#include "report/display_item.h"
#include "report/format_check.h"
#include "report/report_doc.h"
#include "report/report_fonts.h"
#include "report/report_item.h"
#include "views/data_item_picker.h"
#include "views/data_item_tree.h"
#include "views/dialog_checks.h"
#include "widgets/context_help.h"

namespace {
// QLineEdit's own limit: no cut at all.
constexpr int kWholeTextLength = 32767;

// The catalogue's names and the typed numbers are plain text of the program's own.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
// Used for the line and column fields, whose validator admits only digits and a leading minus.
std::string Text(const QLineEdit* e) { return e->text().toLatin1().toStdString(); }

QLineEdit* NumberEdit(QWidget* parent, const char* id) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(id));
  // The pattern also accepts an empty field and a lone minus; CheckIntegerField decides on OK.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), e));
  return e;
}

QPushButton* HelpButton(QDialogButtonBox* box, QWidget* dialog) {
  // The topic is the dialog's context id read at click time, so each dialog's SetContextHelpId
  // chooses it.
  return AddHelpButton(box, QStringLiteral("9"), [dialog] { ShowContextHelp(GetContextHelpId(dialog)); });
}

// A picker answer as the dialogs take it: the chosen item and its offset, or nothing.
struct Picked {
  const DataItemDef* def;
  // The picked item's id, with the chosen instance offset applied by PickedDataItemId.
  DataItemId id;
};
std::optional<Picked> PickDataItem(QWidget* owner, const DataItemDef* current, DataItemId current_id) {
  CRegisterBrowseDlg picker(current, owner);
  // The picker starts at the current instance, which is the id's low byte.
  picker.m_nOffset = static_cast<int>(current_id & 0xFF);
  // A cancel and an accept with nothing selected both give nothing, so callers leave their item
  // untouched.
  if (picker.exec() != QDialog::Accepted || picker.m_pSelected == nullptr) return std::nullopt;
  return Picked{picker.m_pSelected, PickedDataItemId(*picker.m_pSelected, picker.m_nOffset)};
}

std::string InstanceSuffix(const DataItemDef& def, DataItemId id) {
  if (def.instance_count == 0) return {};
  // Example: an id whose low byte is 3 shows as "(3)"; an item without instances gets no suffix.
  return FormatC("(%d)", static_cast<int>(id & 0xFF));
}

bool NotIntegral(const DataItemDef& def) {
  // An item of these types cannot be a reference whose value serves as an offset.
  return def.type == kTypeText || def.type == kTypeFloat || def.type == kTypeDouble;
}
// A data item's name, read-only, with the button that opens the picker, in a group box.
QGroupBox* MakeRegisterBox(QWidget* parent, const QString& title, const QString& change_text, QLineEdit** field,
                           QPushButton** change) {
  auto* group = new QGroupBox(title, parent);
  *field = new QLineEdit(group);
  (*field)->setObjectName(QStringLiteral("143"));
  (*field)->setReadOnly(true);
  *change = new QPushButton(change_text, group);
  (*change)->setObjectName(QStringLiteral("113"));
  (*change)->setAutoDefault(false);
  auto* row = new QHBoxLayout(group);
  row->addWidget(*field, 1);
  row->addWidget(*change);
  return group;
}

}  // namespace

std::string CheckFormatString(int type, const DataItemDef* def, const std::string& format) {
  // ValidateFormatString returns 0 for a good format, otherwise an index into FormatCheckMessages.
  // It checks against the data type that FormatDataType derives from the entry type and item.
  const int result = ValidateFormatString(FormatDataType(type, def), format);
  if (result == 0) return {};
  return std::string("Invalid Format String - ") + FormatCheckMessages[result];
}

std::string CheckItemRestriction(const DataItemDef* def, int restriction, int offset, const DataItemDef* ref_def) {
  // An offset needs a reference of an integral type and an item of at least 2 instances; an
  // unknown item is refused as well.
  if (offset) {
    if (ref_def == nullptr)
      return "Must select a valid reference parameter (or clear Use refererence Register's value... checkbox)";
    if (NotIntegral(*ref_def)) return "reference Parameter must be an integral type to use the value as an offset";
    if (def == nullptr || def->instance_count < 2) return "Cannot use an offset for this report item";
  }
  // Example: restriction 1, print if value is nonzero, needs the entry's own item. Restriction 2,
  // print if reference value is nonzero, needs a reference. The odd/even pattern holds up to 6.
  if (restriction == 0) return {};
  if (restriction % 2 == 0 && ref_def == nullptr) return "Function selected requires a valid reference register ";
  if (restriction % 2 == 1 && def == nullptr) return "Function selected only valid for database data type items";
  return {};
}

// ---------------------------------------------------------------------------------------
CReportItemAdvancedDlg::CReportItemAdvancedDlg(QWidget* parent) : CExchangeDialog(parent) {
  setWindowTitle(QStringLiteral("Advanced Item Options"));
  setObjectName(QStringLiteral("171"));
  auto* group = MakeRegisterBox(this, QStringLiteral("Reference Register"), QStringLiteral("Change..."), &reference_,
                                &change_);
  auto* restriction_label = new QLabel(QStringLiteral("&Restrictions:"), this);
  restriction_ = new QComboBox(this);
  restriction_->setObjectName(QStringLiteral("103"));
  restriction_label->setBuddy(restriction_);
  offset_ = new QCheckBox(QStringLiteral("Use reference register's value as the offset for this item"), this);
  offset_->setObjectName(QStringLiteral("102"));
  auto* format_label = new QLabel(QStringLiteral("Use alternate print &format :"), this);
  format_ = new QLineEdit(this);
  format_->setObjectName(QStringLiteral("110"));
  format_->setMaxLength(static_cast<int>(kFormatFieldSize - 1));
  format_label->setBuddy(format_);
  // Show and Take of format_chars_ move the format between member and field in character set
  // m_nCharSet; Take gives nothing when it refuses the typed text.
  format_chars_ = CharSetLineText(format_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  HelpButton(buttons, this);
  connect(change_, &QPushButton::clicked, this, &CReportItemAdvancedDlg::OnChangeReference);
  auto* grid = new QGridLayout(this);
  grid->addWidget(group, 0, 0, 1, 2);
  grid->addWidget(restriction_label, 1, 0);
  grid->addWidget(restriction_, 1, 1);
  grid->addWidget(offset_, 2, 0, 1, 2);
  grid->addWidget(format_label, 3, 0);
  grid->addWidget(format_, 3, 1);
  grid->addWidget(buttons, 4, 0, 1, 2);
  SetContextHelpId(this, 330);
}

void CReportItemAdvancedDlg::OnInitDialog() {
  restriction_->clear();
  // Cleared first, so a repeated call lists each condition once.
  for (const char* text : ReportPrintCondition) restriction_->addItem(QString::fromLatin1(text));
  // Resolved from m_nReference, so the id alone decides what is shown.
  m_pRefDef = FindDataItemDef(m_nReference);
  ShowReferenceText();
  // A user-defined text prints no value, so its alternate format is disabled.
  format_->setEnabled(m_nType != kItemUserText);
  DoDataExchange(false);
}

void CReportItemAdvancedDlg::ShowReferenceText() {
  if (m_pRefDef == nullptr) {
    // With no reference, the id and offset are cleared and the offset box is disabled, so an
    // offset cannot be saved without a reference.
    reference_->setText(QString::fromLatin1(kNoDataItemText));
    m_nReference = 0;
    offset_->setEnabled(false);
    m_bOffset = 0;
    return;
  }
  reference_->setText(Latin1(m_pRefDef->long_name + InstanceSuffix(*m_pRefDef, m_nReference)));
  // The offset is offered only when the item has more than one instance (or none is chosen), the
  // reference is integral and the entry is not an option text; otherwise m_bOffset is cleared too.
  const bool usable = (m_pDef == nullptr || m_pDef->instance_count > 1) && !NotIntegral(*m_pRefDef) &&
                      !PrintsOptionText(m_nType, m_pDef);
  offset_->setEnabled(usable);
  if (!usable) m_bOffset = 0;
}

void CReportItemAdvancedDlg::OnChangeReference() {
  // The typed format is taken first, so that a refused letter costs no pick.
  const std::optional<std::string> format = format_chars_.Take(m_nCharSet);
  if (!format) return;
  const auto picked = PickDataItem(this, m_pRefDef, m_nReference);
  if (!picked) return;
  // The widgets' current choices go into the members first, because DoDataExchange(false) below
  // writes the members back over the widgets.
  m_nRestriction = restriction_->currentIndex();
  m_bOffset = offset_->isChecked();
  m_strFormat = *format;
  m_pRefDef = picked->def;
  m_nReference = picked->id;
  // May clear m_bOffset again when the new reference cannot carry an offset.
  ShowReferenceText();
  DoDataExchange(false);
}

bool CReportItemAdvancedDlg::DoDataExchange(bool save) {
  if (!save) {
    restriction_->setCurrentIndex(m_nRestriction);
    offset_->setChecked(m_bOffset != 0);
    format_chars_.Show(m_nCharSet, m_strFormat);
    return true;
  }
  const int restriction = restriction_->currentIndex();
  const int offset = offset_->isChecked() ? 1 : 0;
  const std::optional<std::string> typed_format = format_chars_.Take(m_nCharSet);
  if (!typed_format) return false;
  const std::string& format = *typed_format;
  // On a refusal the members keep their previous values and the field at fault takes focus.
  auto fail = [&](const std::string& message, QWidget* field) {
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    field->setFocus();
    return false;
  };
  // The format is checked before the restriction, so only the first fault is reported.
  if (std::string refusal = CheckFormatString(m_nType, m_pDef, format); !refusal.empty()) return fail(refusal, format_);
  if (std::string refusal = CheckItemRestriction(m_pDef, restriction, offset, m_pRefDef); !refusal.empty())
    return fail(refusal, restriction_);
  m_nRestriction = restriction;
  m_bOffset = offset;
  m_strFormat = format;
  return true;
}

// ---------------------------------------------------------------------------------------
CReportItemDlg::CReportItemDlg(QWidget* parent, int dialog_id) : CExchangeDialog(parent), dialog_id_(dialog_id) {
  setWindowTitle(QStringLiteral("Edit Report Item"));
  setObjectName(QString::number(dialog_id));
  auto* line_label = new QLabel(QStringLiteral("&Line:"), this);
  line_ = NumberEdit(this, "102");
  line_label->setBuddy(line_);
  auto* column_label = new QLabel(QStringLiteral("C&olumn:"), this);
  column_ = NumberEdit(this, "103");
  column_label->setBuddy(column_);
  auto* type_label = new QLabel(QStringLiteral("Item &Type:"), this);
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("105"));
  type_label->setBuddy(type_);
  auto* group = MakeRegisterBox(this, QStringLiteral("Data Register:"), QStringLiteral("C&hange..."), &register_,
                                &change_);
  group->setObjectName(QStringLiteral("112"));
  text_label_ = new QLabel(QStringLiteral("Item &Value:"), this);
  text_label_->setObjectName(QStringLiteral("108"));
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("104"));
  text_label_->setBuddy(text_);
  auto* format_label = new QLabel(QStringLiteral("&Format:"), this);
  format_ = new QLineEdit(this);
  format_->setObjectName(QStringLiteral("110"));
  format_->setMaxLength(static_cast<int>(kFormatFieldSize - 1));
  format_label->setBuddy(format_);
  text_chars_ = CharSetLineText(text_);
  format_chars_ = CharSetLineText(format_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  HelpButton(buttons, this);
  // ActionRole keeps the button from accepting or rejecting the dialog; the click opens the
  // advanced dialog instead.
  advanced_ = buttons->addButton(QStringLiteral("&Advanced..."), QDialogButtonBox::ActionRole);
  advanced_->setObjectName(QStringLiteral("101"));
  advanced_->setAutoDefault(false);
  // activated fires only on a user's choice, so setCurrentIndex in ShowValues and OnTypeChanged
  // does not call back here.
  connect(type_, &QComboBox::activated, this, &CReportItemDlg::OnTypeChanged);
  connect(change_, &QPushButton::clicked, this, &CReportItemDlg::OnChangeRegister);
  connect(advanced_, &QPushButton::clicked, this, &CReportItemDlg::OnAdvanced);

  grid_ = new QGridLayout(this);
  grid_->addWidget(line_label, 0, 0);
  grid_->addWidget(line_, 0, 1);
  grid_->addWidget(column_label, 0, 2);
  grid_->addWidget(column_, 0, 3);
  grid_->addWidget(type_label, 1, 0);
  grid_->addWidget(type_, 1, 1, 1, 3);
  grid_->addWidget(group, 2, 0, 1, 4);
  grid_->addWidget(text_label_, 3, 0);
  grid_->addWidget(text_, 3, 1, 1, 3);
  grid_->addWidget(format_label, 4, 0);
  grid_->addWidget(format_, 4, 1, 1, 3);
  grid_->addWidget(buttons, 10, 0, 1, 4);
  SetContextHelpId(this, 310);
}

void CReportItemDlg::OnInitDialog() {
  // Guarded so the combo and the font are set up only once, however often it is called.
  if (initialised_) return;
  initialised_ = true;
  text_->setFont(ReportEditorFont(m_nCharSet, true));
  type_->clear();
  for (const char* name : ReportItemTypeNames) type_->addItem(QString::fromLatin1(name));
  EnableForType();
  format_->setEnabled(false);
  // A display item edits its format here and has no advanced options. A report entry edits its
  // format only in the advanced dialog.
  if (dynamic_cast<DisplayItem*>(m_pItem) != nullptr) {
    format_->setEnabled(true);
    advanced_->setEnabled(false);
  }
  // Recomputed without a reset, so the stored format is kept unless it fails validation for a
  // numeric item.
  UpdateItemValue(false);
  ShowValues();
  line_->setFocus();
  line_->selectAll();
}

void CReportItemDlg::EnableForType() {
  const bool text = m_nType == kItemUserText;
  // A user-defined text is typed to the length the file keeps; the other types show
  // their item's text whole.
  text_->setMaxLength(text ? static_cast<int>(kItemTextLimit) : kWholeTextLength);
  text_->setEnabled(text);
  text_label_->setEnabled(text);
  // The register's group box is disabled together with its field and its button.
  register_->parentWidget()->setEnabled(!text);
  register_->setEnabled(!text);
  change_->setEnabled(!text);
}

void CReportItemDlg::ShowValues() {
  // The dialog's line and column count from 1, which is what DoDataExchange checks.
  line_->setText(QString::number(m_nLine));
  column_->setText(QString::number(m_nColumn));
  // An option text (3) shows as a data value, since the combo has three entries.
  type_->setCurrentIndex(m_nType >= 0 && m_nType < 3 ? m_nType : 0);
  text_chars_.Show(m_nCharSet, m_strText);
  register_->setText(Latin1(m_strRegisterName));
  format_chars_.Show(m_nCharSet, m_strFormat);
}

bool CReportItemDlg::TakeValues() {
  // Both texts are taken before any member changes, so a refused one leaves the dialog's state as
  // it was.
  const std::optional<std::string> text = text_chars_.Take(m_nCharSet);
  if (!text) return false;
  const std::optional<std::string> format = format_chars_.Take(m_nCharSet);
  if (!format) return false;
  // A line or column that does not parse keeps its previous value; the range is checked only on
  // OK.
  if (auto v = ParseDialogInteger(Text(line_))) m_nLine = static_cast<int>(*v);
  if (auto v = ParseDialogInteger(Text(column_))) m_nColumn = static_cast<int>(*v);
  m_nType = type_->currentIndex();
  m_strText = *text;
  m_strFormat = *format;
  return true;
}

void CReportItemDlg::UpdateItemValue(bool reset_format) {
  // A user text has no register; its format returns to "%s" only when reset_format is set.
  if (m_nType == kItemUserText) {
    m_strRegisterName.clear();
    m_nRegister = 0;
    if (reset_format) m_strFormat = "%s";
    return;
  }
  // With no item chosen, both the field and the text show the no-item text, and the format is left
  // as it is.
  if (m_pDef == nullptr) {
    m_strRegisterName = kNoDataItemText;
    m_strText = kNoDataItemText;
    m_nRegister = 0;
    return;
  }
  const DataItemDef& def = *m_pDef;
  m_strRegisterName = def.long_name;
  // A description names the item as a whole, so it shows no instance suffix.
  if (m_nType != kItemDataDescription) m_strRegisterName += InstanceSuffix(def, m_nRegister);
  if (m_nType == kItemDataDescription) {
    if (reset_format) m_strFormat = "%s";
    // The text previews the item's long name printed with the format.
    m_strText = FormatPrintValue(m_strFormat, std::string_view(def.long_name));
  } else if (def.type == kTypeText) {
    if (reset_format) m_strFormat = "%s";
    m_strText = ItemSampleText(def, m_strFormat);
  } else if (def.first_option != nullptr) {
    // An option text previews its first option and always prints with "%s", whatever format was
    // stored.
    const char* option = OptionText(def, 0);
    m_strText = option ? option : "";
    m_strFormat = "%s";
  } else {
    // A numeric format is rebuilt from the item on a reset, or when the kept format no longer
    // validates for the item's type.
    if (reset_format || ValidateFormatString(def.type, m_strFormat) != 0) m_strFormat = RebuildItemFormat(def);
    m_strText = ItemSampleText(def, m_strFormat);
  }
}

void CReportItemDlg::OnTypeChanged(int index) {
  // On a refusal m_nType is still the old type, because TakeValues stops before storing it.
  if (!TakeValues()) {
    // The refused text stays to be mended, in the type it was typed for.
    type_->setCurrentIndex(m_nType >= 0 && m_nType < type_->count() ? m_nType : 0);
    return;
  }
  m_nType = index;
  EnableForType();
  // A type change always resets the format to the new type's default.
  UpdateItemValue(true);
  ShowValues();
}

void CReportItemDlg::OnChangeRegister() {
  // What is typed so far is taken first, so that a refused letter costs no pick.
  if (!TakeValues()) return;
  const auto picked = PickDataItem(this, m_pDef, m_nRegister);
  if (!picked) return;
  // Only a different item resets the format; another instance of the same item keeps it.
  const bool changed = picked->def != m_pDef;
  m_pDef = picked->def;
  m_nRegister = picked->id;
  UpdateItemValue(changed);
  ShowValues();
}

void CReportItemDlg::OnAdvanced() {
  if (!TakeValues()) return;
  // The advanced dialog gets the current type, item and format; its restriction, offset and
  // reference persist in m_advanced between openings.
  m_advanced.m_nCharSet = m_nCharSet;
  m_advanced.m_nType = m_nType;
  m_advanced.m_pDef = m_pDef;
  m_advanced.m_strFormat = m_strFormat;
  // Saved so a cancel can undo choices that OnChangeReference already wrote into m_advanced.
  const int restriction = m_advanced.m_nRestriction;
  const int offset = m_advanced.m_bOffset;
  const DataItemId reference = m_advanced.m_nReference;
  if (m_advanced.exec() == QDialog::Accepted) {
    m_strFormat = m_advanced.m_strFormat;
    ShowValues();
    // The new format changes the preview text, which the second ShowValues displays.
    UpdateItemValue(false);
    ShowValues();
    return;
  }
  // On a cancel, the advanced fields return to their state before the dialog opened.
  m_advanced.m_strFormat = m_strFormat;
  m_advanced.m_nRestriction = restriction;
  m_advanced.m_bOffset = offset;
  m_advanced.m_nReference = reference;
  m_advanced.m_pRefDef = FindDataItemDef(reference);
}

bool CReportItemDlg::Fail(const std::string& message, QWidget* field) {
  ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
  field->setFocus();
  // A line edit also has its text selected, so typing replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  return false;
}

bool CReportItemDlg::DoDataExchange(bool save) {
  if (!save) {
    ShowValues();
    return true;
  }
  int line = 0, column = 0;
  // Line and column must lie in 1 to m_nMaxLine and 1 to m_nMaxColumn; a refusal focuses the
  // field.
  if (auto refusal = CheckIntegerField(Text(line_), 1, m_nMaxLine, &line)) return Fail(*refusal, line_);
  if (auto refusal = CheckIntegerField(Text(column_), 1, m_nMaxColumn, &column)) return Fail(*refusal, column_);
  // Entries store their cells from 0, so the search compares against line - 1 and column - 1.
  // Without a document, no cell is checked.
  if (m_pDoc != nullptr) {
    // Another entry at the cell refuses it; the entry itself may keep its place.
    for (ReportItem* e : m_pDoc->Items())
      if (e != m_pItem && e->m_nLine == line - 1 && e->m_nColumn == column - 1) return Fail(kItemPositionTaken, column_);
  }
  const int type = type_->currentIndex();
  const std::optional<std::string> text = text_chars_.Take(m_nCharSet);
  if (!text) return false;
  const std::optional<std::string> typed_format = format_chars_.Take(m_nCharSet);
  if (!typed_format) return false;
  const std::string& format = *typed_format;
  // An option text is never offered the offset, so an edit drops one it came with.
  if (PrintsOptionText(type, m_pDef)) m_advanced.m_bOffset = 0;
  if (std::string refusal = CheckFormatString(type, m_pDef, format); !refusal.empty())
    return Fail(refusal, format_->isEnabled() ? static_cast<QWidget*>(format_) : advanced_);
  // The restriction's fields live in m_advanced. A display item, whose advanced button is
  // disabled, gets focus on the format instead.
  if (std::string refusal = CheckItemRestriction(m_pDef, m_advanced.m_nRestriction, m_advanced.m_bOffset,
                                                 FindDataItemDef(m_advanced.m_nReference));
      !refusal.empty())
    return Fail(refusal, advanced_->isEnabled() ? static_cast<QWidget*>(advanced_) : format_);
  // The members change only after every check has passed.
  m_nLine = line;
  m_nColumn = column;
  m_nType = type;
  m_strText = *text;
  m_strFormat = format;
  // Refreshes the register name and preview for the saved type and format.
  UpdateItemValue(false);
  return true;
}
