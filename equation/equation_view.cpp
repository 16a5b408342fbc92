/*
 * Shows an equation document's lines as a one-column list, with one row per line. Each command
 * that adds, removes or reorders rows changes the list item and the document's vector in the same
 * step, so row i stands for line i. A line is edited through a modal dialog that works on a copy,
 * so a cancelled edit leaves the line untouched. Commands reach the view through OnCommand, and
 * OnUpdateCommand enables them from the current row and the clipboard. Read opens a new document
 * and downloads into it; Dump checks this set and builds an image of it before uploading.
 */
#include "equation/equation_view.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include "equation/equation_check.h"
#include "equation/equation_clipboard.h"
#include "equation/equation_compiler.h"
#include "equation/equation_dlg.h"
#include "equation/equation_doc.h"
#include "equation/equation_image_reader.h"
#include "equation/equation_options_dlg.h"
#include "equation/equation_print.h"
#include "foundation/commands.h"
#include "foundation/local_time.h"
#include "foundation/message_service.h"
#include "link/designer_transfer.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "widgets/file_name_text.h"
#include "widgets/print_commands.h"
#include "widgets/view_command.h"

namespace {

// Shown by RefuseWhenFull, both when the set has reached kMaxEquationLines and when no document is
// attached.
constexpr char kFullMessage[] = "Cannot add any more equation lines... maximum reached";
constexpr char kFailingLineText[] = "?";

// A line's text (a comment's bytes among them) as the code page of the general options shows it.
QString Shown(const std::string& bytes) { return CharSetToUnicode(TextCodeCharSet(), bytes); }

// Messages for both the download in ReadEquationSet and the upload in OnDumpEquations.
const DesignerTransferTexts kEquationTransferTexts = {
    "equation file",
    "Equation set transfer to Corrant.net complete.",
    "",
    "Error sending equation set",
    kEquationReadErrorCaption,
    "Reading Equations...",
};

// Copy, paste and the Paste command's enabling all test this one format name, so the clipboard is
// read only when it holds that format.
QString MimeType() { return QString::fromLatin1(kEquationItemMimeType); }

// Checks a copy of a line of `doc` and gives the line the result as its text ("?" when it
// fails). The line keeps its own slots: reparsed from its text a real would keep only
// the digits shown, and a set opened and saved again must keep the values it held.
void RefreshLine(CEquation& line, const CEquationDoc& doc) {
  CEquation copy(line);
  const EquationCheck check = CheckStoredEquationLine(copy, doc.Finder());
  line.m_strText = check.valid ? check.result : kFailingLineText;
}

}  // namespace

// Rows are chosen one at a time and are never edited in place; a line changes only through the
// dialog run by EditInDialog.
CEquationView::CEquationView(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // The commands that need a current row follow it, for their keys as for their menu.
  connect(this, &QListWidget::currentRowChanged, this, [this] {
    if (CDocFrame* frame = Frame()) frame->UpdateCommands();
  });
}

// Null when the view has no document or it is of another type, so most handlers check for null
// before touching the set.
CEquationDoc* CEquationView::GetEquationDoc() const { return dynamic_cast<CEquationDoc*>(GetDocument()); }

CDocFrame* CEquationView::Frame() const { return qobject_cast<CDocFrame*>(window()); }

// Dialogs are parented to the frame window when there is one, and otherwise to the list itself.
QWidget* CEquationView::DialogOwner() { return Frame() ? static_cast<QWidget*>(Frame()) : this; }

int CEquationView::CurrentRow() const { return currentRow(); }

// Fills the rows, sets a 14-pixel normal-weight font, and blanks the frame's position and port
// panes with spaces.
void CEquationView::OnInitialUpdate() {
  OnUpdate(nullptr, 0);
  QFont font = this->font();
  font.setPixelSize(14);
  font.setWeight(QFont::Normal);
  setFont(font);
  SetContextHelpId(this, kHelpId);
  if (CDocFrame* frame = Frame()) {
    if (QLabel* pane = frame->Pane(ID_INDICATOR_POSITION)) pane->setText(QStringLiteral("     "));
    if (QLabel* pane = frame->Pane(ID_INDICATOR_PORT)) pane->setText(QStringLiteral("     "));
  }
}

void CEquationView::OnUpdate(View*, long) {
  CEquationDoc* doc = GetEquationDoc();
  // Repainting is held off while the list is cleared and refilled, so it redraws once at the end.
  setUpdatesEnabled(false);
  clear();
  if (doc) {
    CharSetConverter page(TextCodeCharSet());
    for (auto& line : doc->m_lines) {
      // Each pass replaces the line's stored text with its check result, so a line that fails the
      // check shows "?" and keeps "?" as its text.
      RefreshLine(*line, *doc);
      addItem(page.ToUnicode(line->m_strText));
    }
  }
  setUpdatesEnabled(true);
}

// Out-of-range rows are ignored, so callers may pass a row without checking it first.
void CEquationView::FocusRow(int row) {
  if (row < 0 || row >= count()) return;
  setCurrentRow(row);
  scrollToItem(item(row));
}

bool CEquationView::RefuseWhenFull() {
  CEquationDoc* doc = GetEquationDoc();
  // With no document the command is refused as well. Example: a set that already holds
  // kMaxEquationLines lines shows the message and returns true.
  if (doc && doc->m_lines.size() < kMaxEquationLines) return false;
  ShowMessage(kFullMessage);
  return true;
}

// The dialog receives the line under edit, its expression text and the document's finder. *result
// is written only when the dialog is accepted, and callers commit the copy only then.
bool CEquationView::EditInDialog(CEquation& line, std::string* result) {
  CEquationDlg dialog(DialogOwner());
  dialog.m_pLine = &line;
  dialog.m_strExpression = line.GetExpressionText();
  if (CEquationDoc* doc = GetEquationDoc()) dialog.m_find = doc->Finder();
  if (dialog.exec() != QDialog::Accepted) return false;
  *result = dialog.m_strResult;
  return true;
}

void CEquationView::InsertAfter(int current, std::unique_ptr<CEquation> line) {
  CEquationDoc* doc = GetEquationDoc();
  // -1 (no current row) inserts at the top; a current row of 4 inserts at row 5. The list item
  // goes in before the line is moved into the vector, so both get the same index. Callers have
  // already checked that a document is attached.
  const int row = current >= 0 ? current + 1 : 0;
  insertItem(row, Shown(line->m_strText));
  doc->m_lines.insert(doc->m_lines.begin() + row, std::move(line));
  FocusRow(row);
  doc->SetModifiedFlag(true);
}

void CEquationView::OnInsertLine() {
  // The place is taken before the list gains the focus, which would give it a current row.
  const int current = CurrentRow();
  setFocus();
  if (GetEquationDoc() == nullptr || RefuseWhenFull()) return;
  // A new line starts as a temporary boolean numbered 1 whose first operand is the integer 0. The
  // dialog edits a copy, so Cancel discards it and nothing is inserted.
  auto line = std::make_unique<CEquation>();
  line->m_nType = kTypeTempBool;
  line->m_nNumber = 1;
  line->m_nKind[0] = kOperandInteger;
  line->m_dValue[0] = 0;
  CEquation copy(*line);
  std::string result;
  if (!EditInDialog(copy, &result)) return;
  line->Copy(copy);
  line->m_strText = result;
  InsertAfter(current, std::move(line));
}

void CEquationView::OnEditLine() {
  setFocus();
  CEquationDoc* doc = GetEquationDoc();
  const int row = CurrentRow();
  // The row must exist in both the list and the set before the line is touched.
  if (doc == nullptr || row < 0 || row >= static_cast<int>(doc->m_lines.size())) return;
  CEquation& line = *doc->m_lines[static_cast<std::size_t>(row)];
  CEquation copy(line);
  std::string result;
  if (!EditInDialog(copy, &result)) return;
  // Only after OK: the copy's fields are taken over, and the dialog's result becomes the row's
  // text without a new check.
  line.Copy(copy);
  line.m_strText = result;
  item(row)->setText(Shown(result));
  doc->SetModifiedFlag(true);
  // The other views are told of the change; this one already shows it.
  doc->UpdateAllViews(this);
}

void CEquationView::OnDeleteLine() {
  CEquationDoc* doc = GetEquationDoc();
  const int row = CurrentRow();
  if (doc == nullptr || row < 0 || row >= static_cast<int>(doc->m_lines.size())) return;
  // takeItem hands the item over, so it is deleted here. The line is then erased at the same
  // index, which keeps rows and lines paired.
  delete takeItem(row);
  doc->m_lines.erase(doc->m_lines.begin() + row);
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(this);
}

// Swaps the owning pointers, rewrites the texts of both rows, and moves the focus to b, where the
// moved line now sits. Example: Move Up on row 3 calls SwapRows(3, 2), and row 2 becomes current.
void CEquationView::SwapRows(int a, int b) {
  CEquationDoc* doc = GetEquationDoc();
  std::swap(doc->m_lines[static_cast<std::size_t>(a)], doc->m_lines[static_cast<std::size_t>(b)]);
  item(a)->setText(Shown(doc->m_lines[static_cast<std::size_t>(a)]->m_strText));
  item(b)->setText(Shown(doc->m_lines[static_cast<std::size_t>(b)]->m_strText));
  FocusRow(b);
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(this);
}

void CEquationView::OnMoveUp() {
  const int row = CurrentRow();
  // Row 0 cannot move up, and the last row cannot move down.
  if (GetEquationDoc() && row > 0 && row < count()) SwapRows(row, row - 1);
}

void CEquationView::OnMoveDown() {
  const int row = CurrentRow();
  if (GetEquationDoc() && row >= 0 && row + 1 < count()) SwapRows(row, row + 1);
}

void CEquationView::OnEditCopy() {
  CEquationDoc* doc = GetEquationDoc();
  const int row = CurrentRow();
  if (doc == nullptr || row < 0 || row >= static_cast<int>(doc->m_lines.size())) return;
  // The current line is encoded as a byte block and put on the clipboard under the equation
  // format. The clipboard takes ownership of the QMimeData.
  const std::string block = EncodeEquationItem(*doc->m_lines[static_cast<std::size_t>(row)]);
  auto* data = new QMimeData;
  data->setData(MimeType(), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
  QApplication::clipboard()->setMimeData(data);
}

void CEquationView::OnEditCut() {
  // With no current row, Cut does nothing. Otherwise it copies the row and then deletes it, both
  // at the same current row.
  if (CurrentRow() < 0) return;
  OnEditCopy();
  OnDeleteLine();
}

void CEquationView::OnEditPaste() {
  // The place is taken before setFocus, as in OnInsertLine.
  const int current = CurrentRow();
  setFocus();
  CEquationDoc* doc = GetEquationDoc();
  if (doc == nullptr || RefuseWhenFull()) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(MimeType())) return;
  const QByteArray block = data->data(MimeType());
  // A block that does not decode leaves the set unchanged.
  std::optional<CEquation> pasted = DecodeEquationItem(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
  if (!pasted) return;
  auto line = std::make_unique<CEquation>(*pasted);
  // The pasted line gets its text from a check against this document before it is inserted.
  RefreshLine(*line, *doc);
  InsertAfter(current, std::move(line));
  doc->UpdateAllViews(this);
}

void CEquationView::OnEquationOptions() {
  CEquationDoc* doc = GetEquationDoc();
  if (doc == nullptr) return;
  CEquationOptionsDlg dialog(DialogOwner());
  // The name and the disable-all flag are edited on the dialog's own fields and written back only
  // on OK. No view is named as sender when the views are updated.
  dialog.m_strName = doc->m_strName;
  dialog.m_bDisableAll = doc->m_bDisableAll;
  if (dialog.exec() != QDialog::Accepted) return;
  doc->m_strName = dialog.m_strName;
  doc->m_bDisableAll = dialog.m_bDisableAll;
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(nullptr);
}

void CEquationView::OnReadEquations() {
  CEquationDoc* doc = GetEquationDoc();
  CMultiDocTemplate* doc_template = doc ? doc->GetDocTemplate() : nullptr;
  // The template opens a document from an empty path. The read then runs in that document's own
  // equation view, not in this one.
  Document* fresh = doc_template ? doc_template->OpenDocumentFile(std::string()) : nullptr;
  if (fresh == nullptr) return;
  for (View* view : fresh->GetViews())
    if (auto* equation_view = dynamic_cast<CEquationView*>(view)) {
      equation_view->ReadEquationSet();
      return;
    }
}

void CEquationView::ReadEquationSet() {
  // The command object is built before the login choice, and Alive() is asked after it returns.
  // Without a login, or when Alive() is false, nothing is downloaded.
  const ViewCommand command(this, *this);
  std::optional<ControllerLogin> login = ChooseControllerLogin(this);
  if (!login || !command.Alive()) return;  // the new set stays open and empty
  CDesignerTransfer::StartDownload(
      this, *login, kEquationImageName, kEquationTransferTexts,
      [this](const std::vector<uint8_t>& image) {
        // Returns false when there is no document or the image cannot be processed into it.
        // Otherwise the rows are rebuilt, the other views and the frame title follow, and the set
        // is marked modified.
        CEquationDoc* doc = GetEquationDoc();
        if (doc == nullptr || !ProcessEquationImage(image, *doc)) return false;
        OnInitialUpdate();
        doc->UpdateAllViews(nullptr);
        if (CDocFrame* frame = Frame()) frame->UpdateFrameTitle();
        doc->SetModifiedFlag(true);
        return true;
      },
      [this] {
        // The second callback closes this document through its template.
        CEquationDoc* doc = GetEquationDoc();
        if (doc && doc->GetDocTemplate()) doc->GetDocTemplate()->CloseDocument(doc);
      });
}

void CEquationView::OnDumpEquations() {
  CEquationDoc* doc = GetEquationDoc();
  if (doc == nullptr) return;
  // A set that fails the dump check is refused with the check's text before any login is asked
  // for.
  if (const std::string refusal = CheckEquationSetForDump(*doc); !refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  const ViewCommand command(this, *this);
  std::optional<ControllerLogin> login = ChooseControllerLogin(this);
  if (!login || !command.Alive()) return;
  // The image is built only after a login is chosen; a build error is shown and nothing is
  // uploaded.
  const EquationImageBuild build = BuildEquationImage(*doc);
  if (!build.error.empty()) {
    ShowMessage(build.error);
    return;
  }
  CDesignerTransfer::StartUpload(this, *login, kEquationImageName, build.image, kEquationTransferTexts);
}

void CEquationView::OnPrint(QPainter& painter, QPrinter& printer) {
  CEquationDoc* doc = GetEquationDoc();
  if (doc == nullptr) return;
  // The rows are the lines' texts, printed through the page the list shows them in.
  std::vector<std::string> rows;
  for (const auto& line : doc->m_lines) rows.push_back(line->m_strText);
  CharSetConverter page(TextCodeCharSet());
  const QFontMetrics metrics = painter.fontMetrics();
  const int h = metrics.height();
  // The heading carries the document title and the current local time. It is drawn on the first
  // page only, one pixel below the top.
  const std::string heading = EquationPrintHeading(doc->GetTitle(), LocalNow());
  const std::vector<EquationPrintPage> pages = LayOutEquationPages(rows);
  PrintPages(printer, pages.size(), [&](std::size_t p) {
    if (p == 0) painter.drawText(QPoint(0, 1 + metrics.ascent()), FileNameText(heading));
    for (const EquationPrintRow& row : pages[p])
      painter.drawText(QPoint(0, row.line * h + metrics.ascent()), page.ToUnicode(row.text));
  });
}

bool CEquationView::OnUpdateCommand(CmdUI& ui) {
  switch (ui.id) {
    case cmd::kEditCopy:
    case cmd::kEditCut:
    case kEditLine:
    case kEditLineKey:
    case kDeleteLine:
    case kMoveUp:
    case kMoveUpKey:
    case kMoveDown:
    case kMoveDownKey:
    case kNeedsLine:
      // Every command that acts on a line is enabled only while a row is current.
      ui.Enable(CurrentRow() >= 0);
      return true;
    // Paste is enabled only when the clipboard holds the equation format, the same test
    // OnEditPaste makes.
    case cmd::kEditPaste: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      ui.Enable(data != nullptr && data->hasFormat(MimeType()));
      return true;
    }
    case kInsertLine:
    case kOptions:
      // Insert and Options need no row, so they are always enabled.
      ui.Enable();
      return true;
    default:
      // Any other id goes to the shared print command handling.
      return UpdatePrintCommand(ui);
  }
}

bool CEquationView::OnCommand(int id) {
  switch (id) {
    case kInsertLine: OnInsertLine(); return true;
    case kEditLine:
    case kEditLineKey: OnEditLine(); return true;
    case kDeleteLine: OnDeleteLine(); return true;
    case kMoveUp:
    case kMoveUpKey: OnMoveUp(); return true;
    case kMoveDown:
    case kMoveDownKey: OnMoveDown(); return true;
    case cmd::kEditCopy: OnEditCopy(); return true;
    case cmd::kEditCut: OnEditCut(); return true;
    case cmd::kEditPaste: OnEditPaste(); return true;
    case kOptions: OnEquationOptions(); return true;
    case cmd::kReadAll: OnReadEquations(); return true;
    case cmd::kDumpAll: OnDumpEquations(); return true;
    default:
      // Menu ids and their key ids run the same handlers. Any other id goes to the print commands,
      // which print through OnPrint.
      return RunPrintCommand(id, DialogOwner(), [this](QPainter& painter, QPrinter& printer) { OnPrint(painter, printer); });
  }
}

bool CEquationView::event(QEvent* event) {
  // The list would keep keys such as Ctrl+Down for itself; the frame's commands come first.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // If any frame action has the same shortcut, the override is ignored so the key goes to that
    // action rather than to the list's own key handling. Returning true stops the list from
    // processing the event any further.
    const QKeySequence pressed(key->keyCombination());
    if (CDocFrame* frame = Frame())
      for (QAction* action : frame->actions())
        if (action->shortcut() == pressed) {
          event->ignore();
          return true;
        }
  }
  return QListWidget::event(event);
}

void CEquationView::focusInEvent(QFocusEvent* event) {
  // Gaining the focus gives the list no current row of its own accord.
  const bool had_current = currentIndex().isValid();
  QListWidget::focusInEvent(event);
  // When the base handler has made a row current, the current index is cleared again with the
  // selection model's signals blocked. currentRowChanged therefore does not fire, and the frame
  // does not update its commands.
  if (!had_current && currentIndex().isValid()) {
    const QSignalBlocker quiet(selectionModel());
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void CEquationView::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (alt && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Minus)) return;  // swallowed
  QListWidget::keyPressEvent(event);
  // Return or Enter opens the editor after the list has handled the key, and only when a row is
  // current.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && CurrentRow() >= 0) OnEditLine();
}

void CEquationView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // A double-click opens the editor only over an item, not over blank space below the rows.
  if (itemAt(event->position().toPoint()) != nullptr) OnEditLine();
}

// Builds the menu in groups: clipboard, line commands, options, then Read and Dump. Edit Equation
// Line has no shortcut; the list opens it on Return, Enter or a double-click. Ctrl+Up and
// Ctrl+Down reach these commands because the view's event override yields them to the frame.
void AddEquationCommands(CDocFrame& frame, QMenu* edit) {
  frame.AddCommand(edit, cmd::kEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  frame.AddCommand(edit, cmd::kEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  frame.AddCommand(edit, cmd::kEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  edit->addSeparator();
  frame.AddCommand(edit, CEquationView::kInsertLine, QStringLiteral("&Insert New..."), QKeySequence(Qt::Key_Insert));
  frame.AddCommand(edit, CEquationView::kEditLine, QStringLiteral("&Edit Equation Line..."));
  frame.AddCommand(edit, CEquationView::kDeleteLine, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
  frame.AddCommand(edit, CEquationView::kMoveUp, QStringLiteral("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  frame.AddCommand(edit, CEquationView::kMoveDown, QStringLiteral("Move Do&wn"), QKeySequence(Qt::CTRL | Qt::Key_Down));
  edit->addSeparator();
  frame.AddCommand(edit, CEquationView::kOptions, QStringLiteral("Equation Set &Options..."));
  edit->addSeparator();
  frame.AddCommand(edit, cmd::kReadAll, QStringLiteral("&Read Equations from Corrant.net"));
  frame.AddCommand(edit, cmd::kDumpAll, QStringLiteral("Du&mp Equations to Corrant.net"));
}
