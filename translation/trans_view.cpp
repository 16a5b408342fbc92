/*
 * Presents a translation document as a two-column list, one row per translated text, and carries
 * the commands that act on it. FillRows decodes the default texts and the document's bytes through
 * the document's character set. EditRow, the options dialog and a read image change the document
 * and then call UpdateAllViews; the hint kHintTextsReplaced makes every view refill its rows.
 * Dumping builds a language image and uploads it after a revision check, while reading opens a
 * fresh document whose own view downloads, parses and takes the image.
 */
#include "translation/trans_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include "dictionary/literals.h"
#include "foundation/commands.h"
#include "foundation/local_time.h"
#include "foundation/message_service.h"
#include "link/designer_transfer.h"
#include "link/line_hold.h"
#include "translation/text_edit_dlg.h"
#include "translation/trans_options.h"
#include "translation/translation_document.h"
#include "translation/translation_image.h"
#include "translation/translation_print.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/device_fonts.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "widgets/file_name_text.h"
#include "widgets/find_dialog.h"
#include "widgets/print_commands.h"
#include "widgets/print_lines.h"
#include "widgets/progress_wnd.h"
#include "widgets/report_list.h"
#include "widgets/view_command.h"

namespace {

// Typing this as the text to find fills every translation with its default text in
// capitals: a start for a translator whose controller shows capitals only.
constexpr char kUpperCaseTrigger[] = "JVMZQAOGPXTCXYQ";
// Index of the last row shown, sent or searched; entry kTranslatedTexts itself is never listed.
constexpr int kLastRow = static_cast<int>(kTranslatedTexts) - 1;

constexpr char kNothingToSend[] = "No entries defined... nothing to download";
constexpr char kRevisionMismatch[] = "Translation read/dump requires Tolvane and Corrant.net be the same type/revision.";
// The only controller revision whose text list this program's translations follow.
constexpr float kControllerRevision = 0.24f;

DesignerTransferTexts TranslationTransferTexts() {
  DesignerTransferTexts texts;
  texts.file_kind = "translation file";
  texts.sent_message = "Translation transfer to Corrant.net complete.";
  texts.send_error_caption = "Error sending translation";
  texts.read_error_caption = "Error retrieving translation";
  texts.read_progress_title = "Reading Translation...";
  texts.quiet_cancel = true;     // a cancel ends the operation without a word
  texts.temporary_image = true;  // two dumps never share one local file
  return texts;
}

}  // namespace

CTransView::CTransView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("translationList"));
  SetUpReportList(*this);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CTransView::~CTransView() { delete m_pFindDialog; }

CTranslation* CTransView::GetTranslation() const { return dynamic_cast<CTranslation*>(GetDocument()); }

// The face follows the character set, so a set change must call this before FillRows to draw the
// new letters.
void CTransView::SetListFont(int char_set) {
  font_face_ = QString::fromLatin1(DeviceFontFace(char_set));
  m_hFont = DeviceFont(font_face_);
  setFont(m_hFont);
}

void CTransView::FillRows() {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return;
  // Updates are held off while the rows are rebuilt, and all rows are added in one call.
  setUpdatesEnabled(false);
  clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(kTranslatedTexts));
  // One converter decodes both columns, so the default texts are also shown in the document's set.
  CharSetConverter converter(doc->m_nCharSet);
  for (std::size_t i = 0; i < kTranslatedTexts; ++i) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, converter.ToUnicode(DefaultLiterals[i]));
    row->setText(1, converter.ToUnicode(doc->m_texts[i]));
    rows.append(row);
  }
  addTopLevelItems(rows);
  setUpdatesEnabled(true);
}

void CTransView::OnInitialUpdate() {
  // Set before the document check, so this runs once even when no document is attached yet.
  m_bFilled = true;
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return;
  SetListFont(doc->m_nCharSet);
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("Original"), QStringLiteral("Translation")});
  setColumnWidth(0, kColumnWidth);
  setColumnWidth(1, kColumnWidth);
  FillRows();
  SetContextHelpId(this, kHelpId);
  // The backup and save come after the rows are filled from the upgraded texts.
  if (doc->m_bUpgraded) doc->BackupUpgradedFile();
}

void CTransView::OnUpdate(View*, long hint) {
  if (!m_bFilled) {
    OnInitialUpdate();
    return;
  }
  // Other hints leave the rows alone; EditRow updates its own row before notifying the views.
  if (hint == kHintTextsReplaced) {
    if (CTranslation* doc = GetTranslation()) SetListFont(doc->m_nCharSet);
    FillRows();
  }
}

bool CTransView::OnCommand(int id) {
  switch (id) {
    case cmd::kTranslationOptions:
      OnTranslationOptions();
      return true;
    case cmd::kEditFind:
      OnEditFind();
      return true;
    case cmd::kReadAll:
      OnReadTranslation();
      return true;
    case cmd::kDumpAll:
      OnDumpTranslation();
      return true;
    default:
      // Any other id goes to the print commands, which draw through PrintTranslation.
      return RunPrintCommand(id, this, [this](QPainter& painter, QPrinter& printer) { PrintTranslation(painter, printer); });
  }
}

bool CTransView::OnUpdateCommand(CmdUI& ui) {
  switch (ui.id) {
    case cmd::kTranslationOptions:
    case cmd::kEditFind:
      ui.Enable();
      return true;
    default:
      return UpdatePrintCommand(ui);
  }
}

std::string CTransView::EditTranslationEntry(const std::string& original, const std::string& translation) {
  CTextEditDlg dialog(window());
  dialog.m_strOriginal = original;
  dialog.m_strNewText = translation;
  dialog.m_hFont = m_hFont;
  if (CTranslation* doc = GetTranslation()) dialog.m_nCharSet = doc->m_nCharSet;
  dialog.exec();
  return dialog.m_strNewText;
}

bool CTransView::EditRow(int row) {
  CTranslation* doc = GetTranslation();
  QTreeWidgetItem* item = topLevelItem(row);
  // topLevelItem gives null for a negative or missing row; the row check also keeps out rows past
  // kLastRow.
  if (doc == nullptr || item == nullptr || row > kLastRow) return false;
  const std::size_t i = static_cast<std::size_t>(row);
  const std::string text = EditTranslationEntry(DefaultLiterals[i], doc->m_texts[i]);
  // An unchanged text, including one from a cancelled dialog, leaves the document unmodified.
  if (text == doc->m_texts[i]) return false;
  doc->m_texts[i] = text;
  item->setText(1, CharSetToUnicode(doc->m_nCharSet, text));
  doc->SetModifiedFlag(true);
  // This view's row is already updated; no hint is passed, so no view refills its rows on it.
  doc->UpdateAllViews(this);
  return true;
}

void CTransView::keyPressEvent(QKeyEvent* event) {
  // The tree handles the key first, so Enter edits the row that is current after it.
  QTreeWidget::keyPressEvent(event);
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() != nullptr)
    EditRow(indexOfTopLevelItem(currentItem()));
}

void CTransView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) EditRow(indexOfTopLevelItem(item));
}

void CTransView::OnTranslationOptions() {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return;
  CTransOptions dialog(window());
  dialog.m_strName = doc->m_strName;
  dialog.m_nCharSet = doc->m_nCharSet;
  if (dialog.exec() != QDialog::Accepted) return;
  doc->m_strName = dialog.m_strName;
  // -1 means no set was chosen, and the document keeps its own.
  if (dialog.m_nCharSet != -1 && dialog.m_nCharSet != doc->m_nCharSet) {
    doc->m_nCharSet = dialog.m_nCharSet;
    // The same bytes are other letters in the new set: the rows are read anew.
    SetListFont(doc->m_nCharSet);
    FillRows();
  }
  // Marked modified on every accept, even when neither the name nor the set changed.
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(this);
}

void CTransView::OnEditFind() { ShowFindDialog(m_pFindDialog, this); }

bool CTransView::event(QEvent* event) {
  if (DispatchFindDialogEvent(event, [this](int code, CFindDialog* dialog) { FindTranslationText(code, dialog); }))
    return true;
  return QTreeWidget::event(event);
}

int CTransView::FindTranslationText(int kind, CFindDialog* dialog) {
  // Stored on every call, so the pointer follows the dialog the event came from.
  m_pFindDialog = dialog;
  if (dialog == nullptr || kind == CFindDialog::kCreated) return 0;
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return 0;
  // The trigger text replaces the texts instead of searching; MakeUpper's hint refills the rows.
  if (dialog->IsText(QString::fromLatin1(kUpperCaseTrigger))) {
    doc->MakeUpper();
    return 0;
  }
  const bool forward = dialog->m_nDirection == 0;
  int row = -1;
  switch (kind) {
    case CFindDialog::kFindFromStart:
      row = forward ? 0 : kLastRow;
      break;
    case CFindDialog::kFindFromCursor:
      // With no current row the start is -1, and the search reports not found.
      row = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
      break;
    case CFindDialog::kFindNext:
      // Example: a match at row 10 makes Find Next start at 11, or at 9 when searching up.
      row = forward ? last_found_row_ + 1 : last_found_row_ - 1;
      break;
    default:
      return 0;
  }
  // Recorded before the scan, so after a miss the next Find Next moves on from this start rather
  // than from the last match.
  last_found_row_ = row;
  for (; row >= 0 && row <= kLastRow; row += forward ? 1 : -1) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) break;
    if (dialog->MatchesUnicode(item->text(0)) || dialog->MatchesUnicode(item->text(1))) {
      scrollToItem(item);
      setCurrentItem(item);
      item->setSelected(true);
      last_found_row_ = row;
      return 1;
    }
  }
  ShowMessage("Text Not Found");
  return 0;
}

void CTransView::PrintTranslation(QPainter& painter, QPrinter& printer) {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return;
  const std::vector<PrintedPage> pages = LayOutTranslation(*doc, TranslationPrintHeading(doc->GetPathName(), LocalNow()));
  // The controller's font, sized to fit a line.
  const int h = SetListPageFont(painter, printer, m_hFont);
  const QFontMetrics metrics = painter.fontMetrics();
  CharSetConverter converter(doc->m_nCharSet);
  PrintPages(printer, pages.size(), [&](std::size_t p) {
    for (const PrintedLine& line : pages[p]) {
      // Only the first line of the first page is the heading. It holds the path name and goes
      // through FileNameText rather than the translation's set.
      const bool heading = p == 0 && &line == &pages[p].front();
      const QString text = heading ? FileNameText(line.text) : converter.ToUnicode(line.text);
      // Each line is placed at its line number times the font height h, offset by the ascent to
      // reach the baseline.
      painter.drawText(QPoint(0, line.line * h + metrics.ascent()), text);
    }
  });
}

void CTransView::OnDumpTranslation() {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return;
  // A translation whose every text is empty is not sent.
  if (doc->IsEmpty()) {
    ShowMessage(kNothingToSend);
    return;
  }
  // An empty refusal text means the texts fit.
  if (const std::string refusal = TranslationSizeRefusal(doc->m_texts); !refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  // command is checked after each step that runs an event loop; once it is no longer alive, the
  // dump ends without a word.
  const ViewCommand command(this, *this);
  const auto login = ChooseControllerLogin(this, [](const ControllerLogin& login) {
    // The revision cannot be asked while a command has the link; that is no mismatch.
    if (login.controller.link_busy && login.controller.link_busy()) {
      ShowMessage(kLineBusyMessage);
      return false;
    }
    const std::optional<float> revision =
        login.controller.device_revision ? login.controller.device_revision() : std::optional<float>(-1.0f);
    if (!revision) return false;  // the user stopped the query: nothing to say
    // Revisions within 0.001 of kControllerRevision count as equal, allowing for float rounding.
    if (std::fabs(kControllerRevision - *revision) > 0.001f) {
      ShowMessage(kRevisionMismatch);
      return false;
    }
    return true;
  });
  if (!login || !command.Alive()) return;
  CProgressWnd progress(window(), QStringLiteral("Dumping Translation..."));
  progress.SetText(std::string("Building translation image..."));
  progress.SetRange(0, static_cast<int>(kTranslatedTexts), 1);
  std::vector<uint8_t> image;
  // The callback steps the progress bar once per text. A false from it stops the build, and a
  // failed build sends nothing.
  if (!BuildTranslationImage(doc->m_strName, doc->m_nCharSet, doc->m_texts, &image,
                             [&] { return progress.StepAndPump() && command.Alive(); }) ||
      !command.Alive())
    return;
  progress.SetText(std::string("Transferring translation image to Corrant.net..."));
  // Reset to zero so the upload starts from an empty bar.
  progress.SetPos(0);
  CDesignerTransfer::StartUpload(this, *login, kTranslationImageFile, image, TranslationTransferTexts());
}

void CTransView::OnReadTranslation() {
  CTranslation* doc = GetTranslation();
  CMultiDocTemplate* translations = doc ? doc->GetDocTemplate() : nullptr;
  if (translations == nullptr) return;
  // The read fills a new document of its own, shown once its image has been read. Its
  // view receives the transfer's end, so two reads never fill each other's document.
  translations->OpenDocumentForRead([](Document& target) {
    CTransView* target_view = FirstViewOf<CTransView>(target);
    return target_view != nullptr && target_view->ReadTranslation();
  });
}

bool CTransView::ReadTranslation() {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return false;
  const ViewCommand command(this, *this);
  const auto login = ChooseControllerLogin(this);
  if (!login || !command.Alive()) return false;
  CMultiDocTemplate* translations = doc->GetDocTemplate();
  // The download is only started here. The parse callback later fills this view's document, and
  // the other callback closes it through its template.
  return CDesignerTransfer::StartDownload(
             this, *login, kTranslationImageFile, TranslationTransferTexts(),
             [this](const std::vector<uint8_t>& image) { return ProcessTranslationImage(image); },
             [this, translations] {
               // translations was captured when the download started, as the template of this
               // document.
               if (Document* own = GetDocument(); own && translations) translations->CloseDocument(own);
             }) != nullptr;
}

bool CTransView::ProcessTranslationImage(const std::vector<uint8_t>& image) {
  CTranslation* doc = GetTranslation();
  if (doc == nullptr) return false;
  const ViewCommand command(this, *this);
  TranslationImageContents contents;
  TranslationImageError error;
  {
    CProgressWnd progress(window(), QStringLiteral("Reading Translation..."));
    progress.SetText(std::string("Processing translation strings ..."));
    progress.SetRange(0, static_cast<int>(kTranslatedTexts), 1);
    // Pumping once before parsing lets a cancel that is already pressed end the read before any
    // text is parsed.
    progress.PeekAndPump(true, true);
    if (progress.Cancelled || !command.Alive()) return false;
    error = ParseTranslationImage(image, &contents, [&] { return progress.StepAndPump() && command.Alive(); });
    // A successful parse shows a full bar even if its steps ended short of the last one.
    if (error == TranslationImageError::kNone) progress.SetPos(static_cast<int>(kTranslatedTexts));
  }
  if (!command.Alive()) return false;
  if (error != TranslationImageError::kNone) {
    // A cancel ends silently; any other error is reported to the user.
    if (error != TranslationImageError::kCancelled) ShowMessage(TranslationImageErrorText(error));
    return false;
  }
  doc->TakeImage(contents);
  // With a null sender this view refills too, in the font of the read set.
  doc->UpdateAllViews(nullptr, kHintTextsReplaced);
  // Only now is the new document's window shown.
  CDocFrame::ShowFramesOf(doc);
  doc->SetModifiedFlag(true);
  return true;
}
