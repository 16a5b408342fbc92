/*
 * Shows a card database document as a single-selection table through a CardListModel, with one row
 * per card and a last, empty row for adding a card. An edit runs CDatabaseEditDlg, stores the
 * record into the document, updates every view and then focuses the row where the store put the
 * card (edited_row_). OnUpdate refills the model from the document and keeps the focused row
 * number, and OnUpdateEditClear keeps the frame's status panes and the cut and clear actions in
 * step with the focus. Finding, printing, and sending or reading the card image to or from a
 * controller go through shared helpers.
 */
#include "carddb/database_view.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include "carddb/card_data_image.h"
#include "carddb/card_list_model.h"
#include "carddb/card_list_print.h"
#include "carddb/card_record.h"
#include "carddb/database_doc.h"
#include "carddb/database_edit_dlg.h"
#include "dictionary/c_locale.h"
#include "foundation/commands.h"
#include "foundation/local_time.h"
#include "foundation/message_service.h"
#include "link/designer_transfer.h"
#include "views/text_code_chars.h"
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
#include "widgets/view_command.h"

namespace {

// Each byte becomes one character, read as Latin-1. The status texts built here come from FormatC
// with numbers only.
QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

constexpr char kNoCardsToSendMessage[] = "No entries defined... nothing to download";

// The same texts go to both StartUpload and StartDownload, so quiet_cancel and temporary_image
// hold for both directions.
DesignerTransferTexts CardTransferTexts() {
  DesignerTransferTexts texts;
  texts.file_kind = "database file";
  texts.sent_message = "Database transfer to Corrant.net complete.";
  texts.send_error_caption = "Error sending database";
  texts.read_error_caption = "Error retrieving database";
  texts.read_progress_title = "Reading Database...";
  texts.quiet_cancel = true;
  texts.temporary_image = true;
  texts.largest_image = 65540;  // the largest card image the controller keeps
  return texts;
}

}  // namespace

// The model is parented to the view, so the view owns it. setModel must come first, because
// selectionModel() only exists once a model is set.
CDatabaseView::CDatabaseView(QWidget* parent) : QTableView(parent), model_(new CardListModel(this)) {
  setModel(model_);
  verticalHeader()->hide();
  // Every row has the list's one height: the view need not measure rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // SetColumnWidths gives the first columns fixed fractions, and the last column then takes up
  // whatever width is left.
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsClickable(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Records change only through the edit dialog, never in place in the table.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setShowGrid(true);
  setWordWrap(false);
  // Every change of the current row, by key or by mouse, refreshes the status panes and the cut
  // and clear actions.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { OnUpdateEditClear(); });
}

// find_dialog_ is a QPointer, so data() is null once the modeless dialog has gone, and deleting
// null does nothing.
CDatabaseView::~CDatabaseView() { delete find_dialog_.data(); }

// Null when the document is not a CDatabase. Every caller here checks for that.
CDatabase* CDatabaseView::GetDatabase() const { return dynamic_cast<CDatabase*>(GetDocument()); }

// Null when the top-level window is not a CDocFrame, so callers check before using it.
CDocFrame* CDatabaseView::Frame() const { return qobject_cast<CDocFrame*>(window()); }

// The font is set on the view before the rows are filled and the widths are worked out.
void CDatabaseView::OnInitialUpdate() {
  initialised_ = true;
  font_ = DeviceFont(QStringLiteral("KTV Bold"));
  setFont(font_);
  OnUpdate(nullptr, 0);
  SetColumnWidths();
  // Focusing the last row gives a fresh view a current row, so End, Home and the arrows work from
  // the start.
  FocusRow(rowCount() - 1);  // the new-card row
  SetContextHelpId(this, kHelpId);
}

void CDatabaseView::OnUpdate(View*, long) {
  // The rows change under the focus: it stays on the same row number (the card that
  // followed a deleted one, or the new-card row), never on none, where End and the arrows
  // would start again from the first card.
  const int focused = FocusedRow();
  model_->SetDatabase(GetDatabase());
  // For example, with 5 cards (rows 0-5) and the focus on row 4, deleting that card leaves 5 rows,
  // and min(4, 4) puts the focus on the new-card row.
  if (focused >= 0) FocusRow(std::min(focused, rowCount() - 1));
  OnUpdateEditClear();
}

void CDatabaseView::SetColumnWidths() {
  // For a viewport 800 pixels wide the widths are 80, 50, 50, 200 and 200.
  const int w = viewport()->width();
  const int widths[] = {w / 10, w / 16, w / 16, w / 4, w / 4};
  for (int c = 0; c < 5; ++c) setColumnWidth(c, widths[c]);
}

void CDatabaseView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The widths are worked out again on every resize, so the fractions follow the window.
  SetColumnWidths();
}

int CDatabaseView::FocusedRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int CDatabaseView::rowCount() const { return model_->rowCount(); }

QString CDatabaseView::CellText(int row, int column) const { return model_->CellText(row, column); }

QRect CDatabaseView::CellRect(int row, int column) const { return visualRect(model_->index(row, column)); }

CFindDialog* CDatabaseView::FindDialog() const { return find_dialog_.data(); }

void CDatabaseView::FocusRow(int row) {
  // Out-of-range rows, including -1, are ignored and the focus stays where it is.
  if (row < 0 || row >= rowCount()) return;
  const QModelIndex at = model_->index(row, 0);
  // The row becomes current and is selected whole, then scrolled into view.
  selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(at);
}

bool CDatabaseView::EditCardRecord(int index) {
  CDatabase* db = GetDatabase();
  if (db == nullptr || index < 0) return false;
  // Any index at or past the card count means a new card. Such an index is refused once the count
  // has reached kMaxCardRecords.
  const bool new_card = index >= db->GetCount();
  if (new_card && index >= static_cast<int>(kMaxCardRecords)) {
    ShowMessage(kTooManyCardsMessage);
    return false;
  }
  // A new card starts from an empty record, so the dialog shows whatever GetCardField and CardPin
  // give for it.
  const std::string record = new_card ? std::string() : db->Record(index);
  // The dialog is parented to the frame window when there is one, and to the view otherwise.
  CDatabaseEditDlg dialog(Frame() ? static_cast<QWidget*>(Frame()) : this);
  dialog.m_strKey = GetCardField(record, 0);
  dialog.m_strField1 = GetCardField(record, 1);
  dialog.m_strField2 = GetCardField(record, 2);
  dialog.m_strField3 = GetCardField(record, 3);
  // The dialog holds the PIN as an int, so larger PINs are clamped; for example, 0x80000000
  // arrives as 0x7FFFFFFF.
  dialog.m_nPin = static_cast<int>(std::min<unsigned long>(CardPin(record), 0x7FFFFFFF));
  dialog.m_pFont = &font_;
  if (dialog.exec() != QDialog::Accepted) return false;
  // A new card is always stored at the current count, even if index was further on.
  // StoreCardRecord returns a refusal text or none, and writes into edited_row_ where the card
  // went.
  if (auto refusal = StoreCardRecord(*db, new_card ? db->GetCount() : index, dialog.CardRecord(), &edited_row_)) {
    // On a refusal the document is not marked modified and the caller updates nothing.
    ShowMessage(*refusal);
    return false;
  }
  db->SetModifiedFlag(true);
  return true;
}

void CDatabaseView::EditRowAndUpdate(int row) {
  // Row -1, for example a double click below the last row, does nothing.
  if (row < 0 || !EditCardRecord(row)) return;
  GetDocument()->UpdateAllViews(nullptr);
  // UpdateAllViews has already put the focus back on the old row number through OnUpdate. This
  // then moves it to where the store put the card, which can be a different row.
  FocusRow(edited_row_);
}

void CDatabaseView::OnEditClear() {
  CDatabase* db = GetDatabase();
  const int row = FocusedRow();
  if (db == nullptr || row < 0) return;
  // The new-card row holds no card, so there is nothing to delete there.
  if (row >= db->GetCount()) {
    QApplication::beep();
    return;
  }
  // The card is deleted with no confirmation. The row number is kept afterwards, so the focus
  // lands on the card that followed, or on the new-card row.
  db->DeleteCardRecord(row);
  db->SetModifiedFlag(true);
  db->UpdateAllViews(nullptr);
  FocusRow(row);
}

void CDatabaseView::OnUpdateEditClear() {
  CDatabase* db = GetDatabase();
  CDocFrame* frame = Frame();
  if (db == nullptr || frame == nullptr) return;
  const int row = FocusedRow();
  // For example, row 2 of 10 cards shows "Card 3 of 10", and the new-card row shows "10 cards".
  const bool card = row >= 0 && row < db->GetCount();
  if (QLabel* pane = frame->Pane(ID_INDICATOR_POSITION))
    pane->setText(Text(card ? FormatC("Card %d of %d", row + 1, db->GetCount()) : FormatC("%d cards", db->GetCount())));
  if (QLabel* pane = frame->Pane(ID_INDICATOR_PORT)) pane->setText(Text(FormatC("%zu bytes", db->ByteTotal())));
  frame->Action(cmd::kEditCut)->setEnabled(card);
  frame->Action(cmd::kEditClear)->setEnabled(card);
}

bool CDatabaseView::OnUpdateCommand(CmdUI& ui) {
  CDatabase* db = GetDatabase();
  switch (ui.id) {
    case cmd::kEditClear:
    case cmd::kEditCut: {
      const int row = FocusedRow();
      // Cut and clear share the same test: enabled only on a card row.
      ui.Enable(db != nullptr && row >= 0 && row < db->GetCount());
      OnUpdateEditClear();
      return true;
    }
    case cmd::kEditFind:
      ui.Enable();
      return true;
    default:
      // Any other id goes to the shared print updater, and its result says whether the id was
      // handled.
      return UpdatePrintCommand(ui);
  }
}

bool CDatabaseView::OnCommand(int id) {
  switch (id) {
    case cmd::kEditClear:
    // Cut deletes exactly as clear does. No record is copied anywhere.
    case cmd::kEditCut:
      OnEditClear();
      return true;
    case cmd::kEditFind:
      OnEditFind();
      return true;
    case cmd::kReadAll:
      OnReadDatabase();
      return true;
    case cmd::kDumpAll:
      OnDumpDatabase();
      return true;
    default:
      // Ids not handled above go to the print runner, with OnPrint as the page painter.
      return RunPrintCommand(id, this, [this](QPainter& painter, QPrinter& printer) { OnPrint(painter, printer); });
  }
}

void CDatabaseView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The table handles the key first, then the focused row is edited.
      QTableView::keyPressEvent(event);
      EditRowAndUpdate(FocusedRow());
      return;
    case Qt::Key_Period:
      OnEditClear();
      return;
    // A list's Home and End: the first card and the new-card row (a table's go along
    // the row).
    case Qt::Key_Home:
    case Qt::Key_End:
      // Home or End with any modifier except the keypad one falls through to the table, so
      // combinations such as Ctrl+Home keep the table's meaning.
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      FocusRow(event->key() == Qt::Key_Home ? 0 : rowCount() - 1);
      return;
    default:
      break;
  }
  QTableView::keyPressEvent(event);
}

void CDatabaseView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // rowAt gives -1 below the last row, and EditRowAndUpdate ignores that.
  const int row = rowAt(event->position().toPoint().y());
  EditRowAndUpdate(row);
}

void CDatabaseView::OnEditFind() { ShowFindDialog(find_dialog_, this); }

bool CDatabaseView::event(QEvent* event) {
  // Find dialog notices arrive as events. When the helper recognises one it runs FindCardText and
  // the event is used up.
  if (DispatchFindDialogEvent(event, [this](int code, CFindDialog* dialog) { FindCardText(code, dialog); }))
    return true;
  return QTableView::event(event);
}

int CDatabaseView::FindCardText(int code, CFindDialog* dialog) {
  // The dialog is remembered from each notice. A kCreated notice does nothing more than that.
  if (dialog) find_dialog_ = dialog;
  CDatabase* db = GetDatabase();
  if (dialog == nullptr || code == CFindDialog::kCreated || db == nullptr) return 0;
  // A direction of 1 searches backward.
  const bool backward = dialog->m_nDirection == 1;
  const int cards = db->GetCount();
  int start = 0;
  switch (code) {
    case CFindDialog::kFindFromStart: start = backward ? cards - 1 : 0; break;
    // The focused row can be -1 or the new-card row; the clamp below turns either into the nearest
    // card at that end.
    case CFindDialog::kFindFromCursor: start = FocusedRow(); break;
    // After a match at row 3, the next search starts at row 4 going forward or row 2 going
    // backward, so the same card is not found again.
    case CFindDialog::kFindNext: start = find_position_ + (backward ? -1 : 1); break;
    // Any other notice code returns 0 without a message.
    default: return 0;
  }
  // Rows before the first card (forward) or past the last (backward) begin at that end.
  const int step = backward ? -1 : 1;
  // For example, with 5 cards, a backward search from the new-card row (5) starts at row 4, and a
  // forward search with no focus (-1) starts at row 0.
  int row = backward ? std::min(start, cards - 1) : std::max(start, 0);
  // The cards are compared as they show, in the code page of the general options.
  CharSetConverter shown(TextCodeCharSet());
  for (; row >= 0 && row < cards; row += step) {
    if (dialog->MatchesUnicode(shown.ToUnicode(db->Record(row)))) {
      FocusRow(row);
      find_position_ = row;
      return 1;
    }
  }
  // When nothing matches, the focus and find_position_ stay as they were.
  ShowMessage("Text Not Found");
  return 0;
}

void CDatabaseView::OnPrint(QPainter& painter, QPrinter& printer) {
  CDatabase* db = GetDatabase();
  if (db == nullptr) return;
  // h is the line height for the list page font, and w is the width of "M", which serves as the
  // column unit.
  const int h = SetListPageFont(painter, printer, painter.font());
  const QFontMetrics metrics = painter.fontMetrics();
  const int w = metrics.horizontalAdvance(QLatin1Char('M'));
  // The pages are laid out from the document alone, with a heading made of its title and the
  // current local time.
  const std::vector<CardPrintPage> pages = LayOutCardList(*db, CardListHeading(db->GetTitle(), LocalNow()));
  CharSetConverter shown(TextCodeCharSet());
  PrintPages(printer, pages.size(), [&](std::size_t p) {
    // Each cell is placed at column times w and line times h. Adding the ascent puts the top of
    // the text on that line.
    for (const CardPrintCell& cell : pages[p])
      painter.drawText(QPoint(cell.column * w, cell.line * h + metrics.ascent()),
                       cell.code_page_text ? shown.ToUnicode(cell.text) : FileNameText(cell.text));
  });
}

// An empty database or an oversized one is refused before any login prompt.
void CDatabaseView::OnDumpDatabase() {
  CDatabase* db = GetDatabase();
  if (db == nullptr) return;
  if (db->GetCount() == 0) {
    ShowMessage(kNoCardsToSendMessage);
    return;
  }
  // A loaded file may hold more than the controller's image can take.
  if (db->ByteTotal() > kMaxCardDatabaseBytes) {
    ShowMessage(CardDatabaseTooBigMessage(db->ByteTotal()), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  const ViewCommand command(this, *this);
  const std::optional<ControllerLogin> login = ChooseControllerLogin(this);
  // Alive() is checked after every step that may let other events run, and the command stops
  // quietly once it is false.
  if (!login || !command.Alive()) return;
  CProgressWnd progress(Frame(), QStringLiteral("Downloading Database..."), true);
  progress.SetText(std::string("Sending..."));
  // The progress range is the card count. The build callback steps it and reports whether to go
  // on.
  progress.SetRange(0, db->GetCount(), 1);
  const std::optional<std::vector<uint8_t>> image =
      BuildCardDataImage(*db, [&] { return progress.StepAndPump() && command.Alive(); });
  // With no image, nothing is sent.
  if (!image || !command.Alive()) return;
  progress.SetText(std::string("Downloading image to Corrant.net..."));
  // The same progress window is reset to 0 for the upload stage.
  progress.SetPos(0);
  CDesignerTransfer::StartUpload(this, *login, kCardDataImageName, *image, CardTransferTexts());
}

void CDatabaseView::OnReadDatabase() {
  CDatabase* db = GetDatabase();
  // The read needs the database's document template to open the new document.
  CMultiDocTemplate* cards = db ? db->GetDocTemplate() : nullptr;
  if (cards == nullptr) return;
  const std::optional<ControllerLogin> login = ChooseControllerLogin(this);
  if (!login) return;
  // The read fills a new document that shows only once its image has been read.
  cards->OpenDocumentForRead([this, cards, &login](Document& target) {
    auto* pending = dynamic_cast<CDatabase*>(&target);
    if (pending == nullptr) return false;
    // done is shared by the success callback and close_pending. The pending document is therefore
    // closed at most once, and never after its image has been taken.
    auto done = std::make_shared<bool>(false);
    auto close_pending = [cards, pending, done] {
      if (*done) return;
      *done = true;
      cards->CloseDocument(pending);  // nothing when it is already closed
    };
    CDesignerTransfer* transfer = CDesignerTransfer::StartDownload(
        this, *login, kCardDataImageName, CardTransferTexts(),
        [pending, done](const std::vector<uint8_t>& image) {
          // A refused image leaves done false, so close_pending can still close the document.
          if (!ProcessDatabaseImage(*pending, image)) return false;
          *done = true;
          pending->UpdateAllViews(nullptr);
          // The read-in document is marked modified, since its contents exist in no file yet.
          pending->SetModifiedFlag(true);
          CDocFrame::ShowFramesOf(pending);
          return true;
        },
        close_pending);
    // When the transfer cannot start, the callback returns false to OpenDocumentForRead.
    if (transfer == nullptr) return false;
    // Closing this view cancels the read without its callbacks: the pending document goes too.
    connect(transfer, &QObject::destroyed, [close_pending] { close_pending(); });
    return true;
  });
}
