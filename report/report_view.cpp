/*
 * Draws a report page as a grid of character cells and lets the user place, edit, drag, copy and
 * paste its entries, and sends the page to the controller or reads one from it. The document owns
 * the entry list, kept in line order as ListedRange's binary search needs. The view holds only
 * pointers to a focused, a pressed and one loose entry, the last made by Alt+- and not yet listed,
 * and clears them as entries go. A drag takes its entry out of the list and records it in g_drag,
 * so a drop in the same view moves it instead of copying. Entry texts are bytes in the document's
 * code page, converted for drawing and re-encoded when pasted or dropped from another page.
 */
#include "report/report_view.h"


#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "dictionary/c_locale.h"
#include "foundation/commands.h"
#include "foundation/local_time.h"
#include "foundation/message_service.h"
#include "link/designer_transfer.h"
#include "report/report_doc.h"
#include "report/report_fonts.h"
#include "report/report_image.h"
#include "report/report_item.h"
#include "report/report_item_dlg.h"
#include "report/report_options_dlg.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "widgets/file_name_text.h"
#include "widgets/print_commands.h"

namespace {

// The program's own plain texts (the document's go through its code page).
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// The entry being dragged out of a view of this program, while the drag runs.
struct DragInProgress {
  // The source view; its destructor clears it, which StartDrag checks once the drag returns.
  CReportView* view = nullptr;
  // Already out of its document's list for the whole drag.
  ReportItem* item = nullptr;
  bool taken = false;  // the drop target moved the entry itself
};
// Set by StartDrag just before QDrag::exec and reset right after it.
DragInProgress g_drag;

// The entry's block, in the code page of its document's set, and with `text` its text
// as plain text for other programs.
QMimeData* NewEntryData(const ReportItem& item, int char_set, const QString* text = nullptr) {
  // The clip records the document's set, so a receiver with another code page can re-encode text
  // and format; the clipboard or the QDrag that gets the data takes ownership of it.
  auto* data = new QMimeData;
  ReportEntryClip clip = ClipOf(item);
  clip.char_set = char_set;
  const std::vector<uint8_t> block = EncodeReportEntryClip(clip);
  data->setData(QString::fromLatin1(kReportEntryFormat),
                QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size())));
  if (text) data->setText(*text);
  return data;
}

// Nothing when the format is absent or its block does not decode.
std::optional<ReportEntryClip> EntryClipOf(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kReportEntryFormat))) return std::nullopt;
  const QByteArray bytes = data->data(QString::fromLatin1(kReportEntryFormat));
  return DecodeReportEntryClip(
      std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

// "January 05, 2026 14:30" whatever the process locale says.
std::string PrintTime() {
  // Month names come from this table rather than the C library, so the text does not follow the
  // process locale; tm_mon % 12 keeps the index inside it.
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  const std::tm t = LocalNow();
  // tm_year counts from 1900, so it is added back for the printed year.
  return FormatC("%s %02d, %d %02d:%02d", kMonths[t.tm_mon % 12], t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min);
}

}  // namespace

// ---------------------------------------------------------------------------------------
CReportView::CReportView(QWidget* parent) : QAbstractScrollArea(parent) {
  // StrongFocus lets both Tab and clicks bring the keyboard to the view, where the entries take
  // the focus among themselves.
  setFocusPolicy(Qt::StrongFocus);
  // The drag and drop handlers below receive the viewport's drag events.
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  viewport()->setAutoFillBackground(false);
  // Paste follows what the clipboard offers, whichever program put it there.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CReportView::RefreshCommands);
}

// Only a view inside a CDocFrame has commands to refresh; otherwise nothing happens.
void CReportView::RefreshCommands() {
  if (auto* frame = qobject_cast<CDocFrame*>(window())) frame->UpdateCommands();
}

CReportView::~CReportView() {
  // Clears a drag this view started, so StartDrag, back from exec, sees the view gone and stops.
  if (g_drag.view == this) g_drag = {};
}

CReport* CReportView::GetReport() const { return static_cast<CReport*>(GetDocument()); }

QWidget* CReportView::FrameWindow() const { return window(); }

void CReportView::SetPane(int id, const QString& text) {
  if (auto* frame = qobject_cast<CDocFrame*>(window()))
    if (QLabel* pane = frame->Pane(id)) pane->setText(text);
}

void CReportView::MakeFonts() {
  const CReport* doc = GetReport();
  const int char_set = doc ? doc->m_nCharSet : 0;
  face_ = ReportEditorFace(char_set);
  font_ = ReportEditorFont(char_set);
  const QFontMetrics fm(font_);
  // Every position and rectangle below is measured in these cells: M's width by the line height.
  cell_ = QSize(fm.horizontalAdvance(QLatin1Char('M')), fm.height());
}

QColor CReportView::Background() const { return palette().color(QPalette::Button); }

int CReportView::CharSet() const {
  const CReport* doc = GetReport();
  return doc ? doc->m_nCharSet : 0;
}

CharSetConverter& CReportView::Converter() const {
  const int char_set = CharSet();
  // Rebuilt only when the document's set differs from the one it was made for, e.g. after Options
  // switches sets.
  if (!converter_ || converter_set_ != char_set) {
    converter_ = std::make_unique<CharSetConverter>(char_set);
    converter_set_ = char_set;
  }
  return *converter_;
}

QString CReportView::ShownText(const std::string& bytes) const { return Converter().ToUnicode(bytes); }

EntryTextShown CReportView::MessageText() const {
  // The lambda keeps `this`, so it serves only while the view lives, as during BuildImage.
  return [this](std::string_view bytes) { return ShownText(std::string(bytes)).toStdString(); };
}

std::optional<std::string> CReportView::DocumentBytes(const QString& text) const {
  // Nothing when a character has no byte in the document's page; the paste or drop that asked is
  // then dropped.
  return EncodeOrRefuse(CharSet(), text);
}

void CReportView::OnInitialUpdate() {
  MakeFonts();
  setFont(font_);
  SetContextHelpId(this, 300);
  CReport* doc = GetReport();
  if (doc) {
    doc->RecomputeGrid();
    // Holds no view (the document may outlive this one) and reads the code page at each use.
    doc->SetTextShown([doc](std::string_view bytes) { return CharSetToUnicode(doc->m_nCharSet, bytes).toStdString(); });
  }
  // OnUpdate with no hint then sets the scroll ranges, prunes stale pointers and refreshes
  // commands.
  SizeView();
  OnUpdate(nullptr, 0);
  SetPane(ID_INDICATOR_PORT, QStringLiteral("     "));
  initialised_ = true;
}

void CReportView::OnUpdate(View*, long hint) {
  CReport* doc = GetReport();
  if (!doc) return;
  // An update can come before OnInitialUpdate made the cell size; with an empty cell every
  // rectangle and line would be zero.
  if (cell_.isEmpty()) {
    MakeFonts();
    setFont(font_);
  }
  viewport()->update();
  UpdateScrollBars();
  // This hint names one entry to show and focus; the pruning below is skipped for it.
  if (hint == kHintReportItem && doc->HintItem()) {
    PlaceItem(doc->HintItem(), true);
    return;
  }
  // The entries are drawn from the list as it is now; only what the view remembers of
  // entries that have gone must go with them.
  if (focus_item_ && !Shows(focus_item_)) focus_item_ = nullptr;
  if (pressed_item_ && !Shows(pressed_item_)) pressed_item_ = nullptr;
  RefreshCommands();
}

void CReportView::UpdateScrollBars() {
  const CReport* doc = GetReport();
  if (!doc) return;
  // Content size in pixels, e.g. 80 columns of 8-pixel cells at zoom 1 give 640; the range is only
  // the part that does not fit the viewport.
  const int w = cell_.width() * zoom_ * doc->m_nWidth;
  const int h = cell_.height() * zoom_ * doc->m_nTotalLines;
  const QSize vp = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
  verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
  horizontalScrollBar()->setPageStep(vp.width());
  verticalScrollBar()->setPageStep(vp.height());
  horizontalScrollBar()->setSingleStep(std::max(1, cell_.width() * zoom_));
  verticalScrollBar()->setSingleStep(std::max(1, cell_.height() * zoom_));
}

void CReportView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
}

// Moves the pixels already drawn; the strip left uncovered is repainted with ItemRect reading the
// new bar values.
void CReportView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

std::pair<std::size_t, std::size_t> CReportView::ListedRange(int top, int bottom) const {
  const CReport* doc = GetReport();
  if (!doc || cell_.height() <= 0) return {0, 0};
  const auto& items = doc->Items();
  const int first_line = LineFromPoint(0, std::max(top, 0)) - LinesAbove();
  const int last_line = LineFromPoint(0, std::max(bottom, 0));
  auto below = [](const ReportItem* item, int line) { return item->m_nLine < line; };
  const auto first = std::lower_bound(items.begin(), items.end(), first_line, below);
  // Searching from first keeps the second search within the rest of the list.
  const auto last = std::lower_bound(first, items.end(), last_line + 1, below);
  return {static_cast<std::size_t>(first - items.begin()), static_cast<std::size_t>(last - items.begin())};
}

void CReportView::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  const QRect exposed = e->rect();
  // The exposed area is cleared first, so gaps between entries show the page's background.
  p.fillRect(exposed, Background());
  const CReport* doc = GetReport();
  if (!doc) return;
  auto draw = [&](const ReportItem* item) {
    const QRect r = ItemRect(*item);
    if (!r.intersects(exposed)) return;
    p.save();
    p.translate(r.topLeft());
    const QRect local(QPoint(0, 0), r.size());
    // Each entry is drawn in its own coordinates and clipped to its rectangle, so a long caption
    // cannot spill over a neighbour.
    p.setClipRect(local);
    DrawItem(p, *item, local, LookOf(*item), item == pressed_item_ && pressed_inside_,
             item == focus_item_ && hasFocus());
    p.restore();
  };
  const auto [first, last] = ListedRange(exposed.top(), exposed.bottom());
  for (std::size_t i = first; i < last; ++i) draw(doc->Items()[i]);
  // The loose and the dragged entry are not in the list, so they are drawn separately, after it
  // and on top.
  if (loose_item_) draw(loose_item_);
  if (ReportItem* dragged = DraggedItem()) draw(dragged);
}

int CReportView::LineFromPoint(int, int y) const {
  if (cell_.height() <= 0) return 0;
  return (y + verticalScrollBar()->value()) / zoom_ / cell_.height();
}

int CReportView::ColumnFromPoint(int x, int) const {
  if (cell_.width() <= 0) return 0;
  return (x + horizontalScrollBar()->value()) / zoom_ / cell_.width();
}

// One line high and as many cells wide as the text has bytes, plus two pixels for the frame:
// column 5, 4 bytes, 8-pixel cells and no scroll span x 40 to 74.
QRect CReportView::ItemRect(const ReportItem& item) const {
  const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
  const int cw = cell_.width(), ch = cell_.height();
  const int length = static_cast<int>(item.m_strText.size());
  const int left = item.m_nColumn * cw - sx;
  const int top = item.m_nLine * ch - sy;
  const int right = (item.m_nColumn + length) * cw - sx + 2;
  const int bottom = (item.m_nLine + 1) * ch - sy + 2;
  return QRect(left, top, right - left, bottom - top);
}

// Every entry gets the same button-coloured look.
ItemLook CReportView::LookOf(const ReportItem&) const {
  ItemLook look;
  look.normal_background = look.highlight_background = palette().color(QPalette::Button);
  look.normal_text = look.highlight_text = palette().color(QPalette::ButtonText);
  look.font = font_;
  return look;
}

void CReportView::DrawItem(QPainter& p, const ReportItem& item, const QRect& r, const ItemLook& look, bool pressed,
                           bool focused) const {
  // A pressed entry uses the highlight colours and, like a focused one, gets a dark frame.
  p.fillRect(r, pressed ? look.highlight_background : look.normal_background);
  if (pressed || focused) {
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  const QString caption = ShownText(item.m_strText);
  if (caption.isEmpty()) return;
  p.setFont(look.font);
  p.setPen(pressed ? look.highlight_text : look.normal_text);
  if (!isEnabled()) p.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
  const QRect text = p.fontMetrics().boundingRect(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
  // TextShowMnemonic hides an & and underlines the letter after it, as on a button caption.
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
  // The dotted box hugs the text, measured above with the same flags.
  if (focused) {
    QPen dots(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    p.setPen(dots);
    p.drawRect(text.adjusted(-1, -1, 0, 0));
  }
}

ReportItem* CReportView::DraggedItem() const {
  // Once the drop has taken the entry into the list again, it is no longer reported, so it is not
  // drawn twice.
  return g_drag.view == this && !g_drag.taken ? g_drag.item : nullptr;
}

// True for the loose and dragged entries as well as listed ones; the list is searched linearly.
bool CReportView::Shows(const ReportItem* item) const {
  if (item == nullptr) return false;
  if (item == loose_item_ || item == DraggedItem()) return true;
  const CReport* doc = GetReport();
  return doc && std::find(doc->Items().begin(), doc->Items().end(), item) != doc->Items().end();
}

ReportItem* CReportView::ItemAt(QPoint pos) const {
  const CReport* doc = GetReport();
  if (!doc) return nullptr;
  // The entry drawn last is on top.
  if (loose_item_ && ItemRect(*loose_item_).contains(pos)) return loose_item_;
  const auto [first, last] = ListedRange(pos.y(), pos.y());
  // Walks backwards, so of overlapping entries the one drawn later is found.
  for (std::size_t i = last; i > first; --i)
    if (ItemRect(*doc->Items()[i - 1]).contains(pos)) return doc->Items()[i - 1];
  return nullptr;
}

ReportItem* CReportView::FocusedItem() const {
  // Also while the focus is in a dialog of ours: the entry that had it last.
  return Shows(focus_item_) ? focus_item_ : nullptr;
}

void CReportView::FocusItem(ReportItem* item) {
  // Repaints only when the focus moves; the position pane then follows the new entry.
  if (item != focus_item_) viewport()->update();
  focus_item_ = item;
  if (item) ShowPosition(*item);
}

void CReportView::FocusDefaultItem() {
  // A stale pointer is dropped before the first listed entry is chosen.
  if (focus_item_ && !Shows(focus_item_)) focus_item_ = nullptr;
  if (focus_item_) return;
  const CReport* doc = GetReport();
  if (doc && !doc->Items().empty()) FocusItem(doc->Items().front());
}

// Called before an entry is freed, so no pointer of the view is left dangling.
void CReportView::ForgetItem(const ReportItem* item) {
  if (focus_item_ == item) focus_item_ = nullptr;
  if (pressed_item_ == item) pressed_item_ = nullptr;
  if (loose_item_ == item) loose_item_ = nullptr;
  viewport()->update();
}

// The entry must be out of the document's list already, or never have been in it.
void CReportView::DeleteItem(ReportItem* item) {
  ForgetItem(item);
  delete item;
  FocusDefaultItem();
  RefreshCommands();
}

void CReportView::PlaceItem(ReportItem* item, bool focus) {
  viewport()->update();
  if (focus) {
    setFocus();
    FocusItem(item);
  }
  RefreshCommands();
}

void CReportView::ShowPosition(const ReportItem& item) {
  SetPane(ID_INDICATOR_POSITION,
          Latin1(FormatC("Line: %3.3d  Col: %3.3d", item.m_nLine + 1, item.m_nColumn + 1)));
}

void CReportView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  FocusDefaultItem();
  if (focus_item_) ShowPosition(*focus_item_);
  viewport()->update();
}

void CReportView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

bool CReportView::focusNextPrevChild(bool next) {
  // Tab goes round the entries of the page in their order.
  const CReport* doc = GetReport();
  // With no entries Tab leaves the view the usual way.
  if (!doc || doc->Items().empty()) return QAbstractScrollArea::focusNextPrevChild(next);
  const auto& items = doc->Items();
  const auto it = std::find(items.begin(), items.end(), focus_item_);
  // With no focused entry Tab starts at the first; otherwise it wraps, next from the last to index
  // 0 and previous from index 0 to the last.
  std::size_t i = it == items.end() ? 0 : static_cast<std::size_t>(it - items.begin());
  if (it != items.end()) i = next ? (i + 1) % items.size() : (i + items.size() - 1) % items.size();
  FocusItem(items[i]);
  return true;
}

void CReportView::AddAndShow(ReportItem* item) {
  CReport* doc = GetReport();
  // A loose entry becomes listed here, so it stops being drawn on its own.
  if (loose_item_ == item) loose_item_ = nullptr;
  doc->AddItem(item);
  PlaceItem(item, true);
  doc->SetModifiedFlag(true);
}

// ---------------------------------------------------------------------------------------
// Keys and the mouse.

void CReportView::keyPressEvent(QKeyEvent* e) {
  // Alt+. deletes and Alt+- inserts; the menus only show these keys as text, so they are handled
  // here.
  if (e->modifiers() & Qt::AltModifier) {
    if (e->key() == Qt::Key_Period) {
      DeleteFocusedItem();
      return;
    }
    if (e->key() == Qt::Key_Minus) {
      InsertAndEdit();
      return;
    }
  }
  // Enter edits the focused entry; without one the key goes to the scroll area.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && FocusedItem()) {
    EditSelectedItem();
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

// Focuses the entry first, because the menu's commands act on the focused one.
void CReportView::ItemRightClick(ReportItem* item) {
  setFocus();
  FocusItem(item);
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("148"));
  struct Entry {
    int id;
    const char* text;
  };
  for (const Entry& e : {Entry{report_cmd::kEditSelectedItem, "&Properties..."}, Entry{cmd::kEditCut, "Cu&t"},
                         Entry{cmd::kEditCopy, "&Copy"}}) {
    const int id = e.id;
    menu.addAction(QString::fromLatin1(e.text), this, [this, id] { OnCommand(id); });
  }
  // The menu opens just right of the entry's top-right corner.
  menu.exec(viewport()->mapToGlobal(ItemRect(*item).topRight() + QPoint(1, 0)));
}

bool CReportView::viewportEvent(QEvent* e) {
  // Right presses go straight to mousePressEvent, so both menus open on the press.
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) {
      mousePressEvent(m);
      return true;
    }
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void CReportView::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  ReportItem* item = ItemAt(pos);
  if (item && e->button() == Qt::RightButton) {
    ItemRightClick(item);
    return;
  }
  if (item && e->button() == Qt::LeftButton) {
    // An entry is pressed like a button: a release over it edits it, a move drags it.
    setFocus(Qt::MouseFocusReason);
    FocusItem(item);
    pressed_item_ = item;
    pressed_inside_ = true;
    press_ = pos;
    viewport()->update();
    return;
  }
  // Other buttons, and left presses on the background, go to the scroll area; only a right press
  // off every entry reaches the cell menu.
  if (e->button() != Qt::RightButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  const CReport* doc = GetReport();
  const int line = LineFromPoint(pos.x(), pos.y()), column = ColumnFromPoint(pos.x(), pos.y());
  // A press beyond the page's width or lines gets no menu.
  if (!doc || column >= doc->m_nWidth || line >= doc->m_nTotalLines) return;
  setFocus();
  // The cell that Insert New Here and Paste Here use.
  right_click_cell_ = QPoint(column, line);
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("158"));
  menu.addAction(QStringLiteral("&Insert New Here..."), this, [this] { OnInsertNewHere(); });
  menu.addAction(QStringLiteral("&Paste Here"), this, [this] { OnPasteHere(); });
  menu.addSeparator();
  // A disabled entry naming the clicked cell, counted from 1.
  menu.addAction(Latin1(FormatC("{Line %d, Col %d}", line + 1, column + 1)))->setEnabled(false);
  menu.exec(viewport()->mapToGlobal(pos));
}

void CReportView::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_item_ == nullptr || !(e->buttons() & Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(e);
    return;
  }
  const QPoint pos = e->position().toPoint();
  // Past the drag distance the press ends and a drag starts; short of it the highlight only
  // follows whether the pointer is over the entry.
  if ((pos - press_).manhattanLength() >= QApplication::startDragDistance()) {
    ReportItem* item = pressed_item_;
    pressed_item_ = nullptr;
    viewport()->update();
    StartDrag(item);
    return;
  }
  const bool inside = ItemRect(*pressed_item_).contains(pos);
  if (inside != pressed_inside_) {
    pressed_inside_ = inside;
    viewport()->update();
  }
}

void CReportView::mouseReleaseEvent(QMouseEvent* e) {
  if (pressed_item_ == nullptr || e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(e);
    return;
  }
  ReportItem* item = pressed_item_;
  pressed_item_ = nullptr;
  viewport()->update();
  // Releasing off the entry drops the press without editing, as a button does.
  if (!ItemRect(*item).contains(e->position().toPoint())) return;
  FocusItem(item);
  EditSelectedItem();
}

void CReportView::mouseDoubleClickEvent(QMouseEvent* e) {
  // On an entry the second press is another press of its button.
  if (ItemAt(e->position().toPoint())) {
    mousePressEvent(e);
    return;
  }
  QAbstractScrollArea::mouseDoubleClickEvent(e);
}

// ---------------------------------------------------------------------------------------
// Drag and drop.

void CReportView::StartDrag(ReportItem* item) {
  CReport* doc = GetReport();
  // The entry leaves the list while it is dragged; one the document does not hold starts no drag.
  if (!doc || !doc->RemoveItem(item)) return;
  g_drag = {this, item, false};
  auto* drag = new QDrag(this);
  const QString text = ShownText(item->m_strText);
  drag->setMimeData(NewEntryData(*item, doc->m_nCharSet, &text));
  // exec runs its own event loop, during which this view may be destroyed, so g_drag is read back
  // before anything else.
  const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
  const bool taken = g_drag.taken;
  const bool alive = g_drag.view == this;
  g_drag = {};
  if (!alive) return;  // this view went away meanwhile
  // Cancel, copy or link puts the entry back at its old cell; a move inside this view was already
  // listed again by dropEvent.
  if (result != Qt::MoveAction) {
    doc->AddItem(item);
    PlaceItem(item, true);
  } else if (!taken) {
    // Moved into another document, which made its own copy.
    DeleteItem(item);
    doc->SetModifiedFlag(true);
  }
}

bool CReportView::CanDropAt(const QMimeData* data, QPoint pos) const {
  const CReport* doc = GetReport();
  if (!doc || data == nullptr) return false;
  const int line = LineFromPoint(pos.x(), pos.y()), column = ColumnFromPoint(pos.x(), pos.y());
  // Outside the page's cells, or over an entry, nothing can be dropped.
  if (pos.x() < 0 || pos.y() < 0 || column >= doc->m_nWidth || line >= doc->m_nTotalLines) return false;
  if (ItemAt(pos)) return false;  // only the page's background takes a drop
  if (data->hasFormat(QString::fromLatin1(kReportEntryFormat))) {
    const auto clip = EntryClipOf(data);
    // An entry block must decode and be of this view's kind; other data needs plain text.
    return clip && clip->kind == Kind();
  }
  return data->hasText();
}

void CReportView::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void CReportView::dragMoveEvent(QDragMoveEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (!CanDropAt(e->mimeData(), pos)) {
    e->ignore();
    return;
  }
  SetPane(ID_INDICATOR_POSITION, Latin1(FormatC("Line: %3.3d  Col: %3.3d", LineFromPoint(pos.x(), pos.y()) + 1,
                                                ColumnFromPoint(pos.x(), pos.y()) + 1)));
  // Ctrl copies; otherwise the drop is a move, which lets StartDrag let go of the source.
  e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

ReportItem* CReportView::ItemFromData(const QMimeData* data, int line, int column) const {
  const CReport* doc = GetReport();
  if (!doc || data == nullptr) return nullptr;
  if (data->hasFormat(QString::fromLatin1(kReportEntryFormat))) {
    auto clip = EntryClipOf(data);
    if (!clip || clip->kind != Kind()) return nullptr;
    // The same code page number means the bytes can be kept as they are.
    if (CharSetCodePageNumber(clip->char_set) != CharSetCodePageNumber(doc->m_nCharSet)) {
      // From a document of another page: the same letters, written in this one's.
      const auto text = DocumentBytes(CharSetToUnicode(clip->char_set, clip->text));
      // If either the text or the format has a letter this page cannot hold, the whole entry is
      // refused.
      const auto format = text ? DocumentBytes(CharSetToUnicode(clip->char_set, clip->format)) : std::nullopt;
      if (!format) return nullptr;
      clip->text = *text;
      clip->format = *format;
    }
    auto item = doc->NewItem();
    ApplyClip(*clip, *item);
    item->m_nLine = line;
    item->m_nColumn = column;
    return item.release();
  }
  if (data->hasText()) {
    // Only what an entry keeps is written in the page, so only that can be refused; it is
    // cut after composing, so that a letter is never parted from its accent.
    const QString composed = data->text().normalized(QString::NormalizationForm_C);
    // Cut to kItemTextLimit characters after composing, so e followed by a combining accent counts
    // as one.
    const auto bytes = DocumentBytes(composed.left(static_cast<qsizetype>(kItemTextLimit)));
    return bytes ? doc->NewTextItem(line, column, EntryTextFromPlainText(*bytes)).release() : nullptr;
  }
  return nullptr;
}

void CReportView::dropEvent(QDropEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (!CanDropAt(e->mimeData(), pos)) {
    e->ignore();
    return;
  }
  const int line = LineFromPoint(pos.x(), pos.y()), column = ColumnFromPoint(pos.x(), pos.y());
  const bool copy = (e->modifiers() & Qt::ControlModifier) != 0;
  CReport* doc = GetReport();
  // Only a move of this view's own dragged entry relocates it; taken tells StartDrag neither to
  // restore it nor to delete it.
  if (!copy && g_drag.view == this && g_drag.item && e->mimeData()->hasFormat(QString::fromLatin1(kReportEntryFormat))) {
    // The entry moves within its own page.
    ReportItem* item = g_drag.item;
    g_drag.taken = true;
    item->m_nLine = line;
    item->m_nColumn = column;
    AddAndShow(item);
  } else if (ReportItem* item = ItemFromData(e->mimeData(), line, column)) {
    AddAndShow(item);
  } else {
    e->ignore();
    return;
  }
  (void)doc;
  // The action reported matches what dragMoveEvent offered for the same keys.
  e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

// ---------------------------------------------------------------------------------------
// Commands.

std::unique_ptr<CReportItemDlg> CReportView::NewItemDialog() { return std::make_unique<CReportItemDlg>(FrameWindow()); }

void CReportView::EditSelectedItem() {
  ReportItem* item = FocusedItem();
  if (item == nullptr) return;
  CReport* doc = GetReport();
  std::unique_ptr<CReportItemDlg> dlg = NewItemDialog();
  dlg->m_pDoc = doc;
  dlg->m_pItem = item;
  // The dialog counts lines and columns from 1, the entry from 0.
  dlg->m_nLine = item->m_nLine + 1;
  dlg->m_nColumn = item->m_nColumn + 1;
  dlg->m_strText = item->m_strText;
  dlg->m_strFormat = item->Format();
  dlg->m_advanced.m_strFormat = item->Format();
  dlg->m_nMaxColumn = doc->m_nWidth;
  dlg->m_nMaxLine = doc->m_nTotalLines;
  // Option-text entries are edited as data values and turned back on OK when their data item has
  // options.
  dlg->m_nType = item->m_nType == kItemOptionText ? kItemDataValue : item->m_nType;
  dlg->m_advanced.m_nType = dlg->m_nType;
  dlg->m_pDef = item->m_pDef ? item->m_pDef : FindDataItemDef(item->m_nRegister);
  // User text has no data item in the dialog.
  if (item->m_nType == kItemUserText) dlg->m_pDef = nullptr;
  dlg->m_advanced.m_pDef = dlg->m_pDef;
  dlg->m_nRegister = item->m_nRegister;
  dlg->m_advanced.m_nReference = item->m_nReference;
  dlg->m_advanced.m_nRestriction = item->m_nRestriction;
  dlg->m_advanced.m_bOffset = item->m_bOffset;
  dlg->m_advanced.m_pRefDef = FindDataItemDef(item->m_nReference);
  dlg->m_nCharSet = doc->m_nCharSet;
  FillItemDialog(*dlg, *item);
  // An unlisted entry here is the loose one from Alt+-; Cancel deletes it, while a listed one
  // stays as it was.
  const bool listed = std::find(doc->Items().begin(), doc->Items().end(), item) != doc->Items().end();
  if (dlg->exec() != QDialog::Accepted) {
    if (!listed) {
      // An entry made by Alt+- belongs to no document until OK.
      DeleteItem(item);
    }
    return;
  }
  item->m_strText = dlg->m_strText;
  item->SetFormat(dlg->m_strFormat);
  item->m_nType = dlg->m_nType;
  item->m_pDef = dlg->m_nType == kItemUserText ? nullptr : dlg->m_pDef;
  item->m_nRegister = dlg->m_nRegister;
  // A data value whose item has a first option is stored as option text.
  if (item->m_nType == kItemDataValue && item->m_pDef && item->m_pDef->first_option) item->m_nType = kItemOptionText;
  item->m_nReference = dlg->m_advanced.m_nReference;
  item->m_nRestriction = dlg->m_advanced.m_nRestriction;
  item->m_bOffset = dlg->m_advanced.m_bOffset;
  item->m_nLine = dlg->m_nLine - 1;
  item->m_nColumn = dlg->m_nColumn - 1;
  TakeItemDialog(*dlg, *item);
  AddAndShow(item);
}

void CReportView::OnInsertNewItem() {
  CReport* doc = GetReport();
  // The new entry is listed at the top-left cell and then edited from the event loop, once this
  // command has returned.
  AddAndShow(doc->NewTextItem(0, 0, kNewItemText).release());
  QMetaObject::invokeMethod(this, [this] { OnCommand(report_cmd::kEditSelectedItem); }, Qt::QueuedConnection);
}

void CReportView::OnInsertNewHere() {
  CReport* doc = GetReport();
  AddAndShow(doc->NewTextItem(right_click_cell_.y(), right_click_cell_.x(), kNewItemText).release());
  QMetaObject::invokeMethod(this, [this] { OnCommand(report_cmd::kEditSelectedItem); }, Qt::QueuedConnection);
}

void CReportView::InsertAndEdit() {
  ReportItem* item = GetReport()->NewTextItem(0, 0, kNewItemText).release();
  if (loose_item_) DeleteItem(loose_item_);  // one at a time: its dialog is modal
  loose_item_ = item;
  PlaceItem(item, true);
  // The dialog runs now; OK lists the entry through AddAndShow, Cancel deletes it.
  EditSelectedItem();
}

void CReportView::DeleteFocusedItem() {
  ReportItem* item = FocusedItem();
  CReport* doc = GetReport();
  if (!item || !doc->RemoveItem(item)) return;
  DeleteItem(item);
  doc->SetModifiedFlag(true);
}

void CReportView::OnEditCopy() {
  ReportItem* item = FocusedItem();
  if (!item) return;
  // The clipboard gets the entry block without plain text.
  QApplication::clipboard()->setMimeData(NewEntryData(*item, GetReport()->m_nCharSet));
}

void CReportView::OnEditCut() {
  ReportItem* item = FocusedItem();
  CReport* doc = GetReport();
  if (!item || !doc->RemoveItem(item)) return;
  doc->SetModifiedFlag(true);
  // The data is made before DeleteItem frees the entry.
  QApplication::clipboard()->setMimeData(NewEntryData(*item, doc->m_nCharSet));
  DeleteItem(item);
}

void CReportView::PasteAt(int line, int column) {
  if (ReportItem* item = ItemFromData(QApplication::clipboard()->mimeData(), line, column)) AddAndShow(item);
}

void CReportView::OnEditPaste() {
  // Pastes at the cell at the viewport's top-left, refused when FindItemAt finds an entry there.
  const int line = LineFromPoint(0, 0), column = ColumnFromPoint(0, 0);
  if (GetReport()->FindItemAt(line, column)) {
    ShowMessage(kPasteOverItem);
    return;
  }
  PasteAt(line, column);
}

void CReportView::OnPasteHere() { PasteAt(right_click_cell_.y(), right_click_cell_.x()); }

void CReportView::OnOptions() {
  CReport* doc = GetReport();
  CReportOptionsDlg dlg(FrameWindow());
  dlg.m_strTitle = doc->m_strTitle;
  dlg.m_nColumns = doc->m_nColumns;
  dlg.m_nLines = doc->m_nLinesPerPage;
  dlg.m_nPages = doc->m_nPages;
  dlg.m_bFormFeed = doc->m_bFormFeed;
  dlg.m_nCharSet = doc->m_nCharSet;
  if (dlg.exec() != QDialog::Accepted) return;
  // Sizes and pages are taken only when positive; the others are copied as they are.
  if (dlg.m_nColumns > 0 && dlg.m_nLines > 0) {
    doc->m_nColumns = dlg.m_nColumns;
    doc->m_nLinesPerPage = dlg.m_nLines;
  }
  if (dlg.m_nPages > 0) doc->m_nPages = dlg.m_nPages;
  doc->RecomputeGrid();
  doc->m_strTitle = dlg.m_strTitle;
  doc->m_bFormFeed = dlg.m_bFormFeed;
  // A negative set keeps the old one; a new set rebuilds face and font, and Converter follows at
  // its next call.
  if (dlg.m_nCharSet >= 0 && dlg.m_nCharSet != doc->m_nCharSet) {
    doc->m_nCharSet = dlg.m_nCharSet;
    face_ = ReportEditorFace(doc->m_nCharSet, true);
    font_ = ReportEditorFont(doc->m_nCharSet, true);
    setFont(font_);
  }
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(nullptr, 0);
}

std::string CReportView::PrintLine() const {
  const CReport* doc = GetReport();
  // The document's path, then the word Sample and the print time.
  return FormatC("%s Sample - Printed %s ", doc ? doc->GetPathName().c_str() : "", PrintTime().c_str());
}

void CReportView::PrintPage(QPainter& p) const {
  p.setFont(font_);
  // The path is in the file system's encoding; the rest is plain.
  p.drawText(QPoint(0, p.fontMetrics().ascent()), FileNameText(PrintLine()));
}

// ---------------------------------------------------------------------------------------
// The controller.

DesignerTransferTexts CReportView::TransferTexts() const {
  return {"report file", "Report transfer to Corrant.net complete.", "", "Error Sending Report",
          "Error Retrieving Report", "Reading Report..."};
}

bool CReportView::BuildImage(std::vector<uint8_t>* image, std::string* error) {
  return BuildReportImage(*GetReport(), image, error, MessageText());
}

bool CReportView::ChooseImage(std::string* name) {
  CReportDestDlg dlg(FrameWindow());
  // Destination 1 names the prove image, any other the transaction image.
  if (dlg.exec() != QDialog::Accepted) return false;
  *name = dlg.m_nDestination == 1 ? kProveReportImage : kTransactionReportImage;
  return true;
}

bool CReportView::ProcessImage(CReport& doc, const std::vector<uint8_t>& image, std::string* error) {
  return ProcessReportImage(doc, image, error);
}

void CReportView::OnDump() {
  std::vector<uint8_t> image;
  std::string error;
  if (!BuildImage(&image, &error)) {
    ShowMessage(error);
    return;
  }
  std::string name;
  // The callback asks for the destination, which sets name only when accepted.
  const auto login = ChooseControllerLogin(this, [&](const ControllerLogin&) { return ChooseImage(&name); });
  if (!login) return;
  CDesignerTransfer::StartUpload(this, *login, name, image, TransferTexts());
}

void CReportView::OnRead() {
  CReport* doc = GetReport();
  CMultiDocTemplate* doc_template = doc ? doc->GetDocTemplate() : nullptr;
  if (!doc_template) return;
  std::string name;
  const auto login = ChooseControllerLogin(this, [&](const ControllerLogin&) { return ChooseImage(&name); });
  if (!login) return;
  // The report read goes into a document of its own, shown once it has arrived.
  const DesignerTransferTexts texts = TransferTexts();
  // The download runs in the newly opened document's first view; the QPointer lets the finished
  // transfer notice that view has closed.
  doc_template->OpenDocumentForRead([doc_template, &login, &name, &texts](Document& opened) {
    auto* target = static_cast<CReport*>(&opened);
    CReportView* target_view = FirstViewOf<CReportView>(opened);
    if (target_view == nullptr) return false;
    QPointer<CReportView> view(target_view);
    return CDesignerTransfer::StartDownload(
               target_view, *login, name, texts,
               [view, target](const std::vector<uint8_t>& image) {
                 std::string error;
                 // A failed processing shows its error, if it has one, and returns false.
                 if (!view || !view->ProcessImage(*target, image, &error)) {
                   if (!error.empty()) ShowMessage(error);
                   return false;
                 }
                 target->UpdateAllViews(nullptr, 0);
                 target->SetModifiedFlag(true);
                 QWidget* frame = view->window();
                 frame->show();
                 frame->raise();
                 frame->activateWindow();
                 return true;
               },
               [doc_template, target] { doc_template->CloseDocument(target); }) != nullptr;
  });
}

bool CReportView::OnUpdateCommand(CmdUI& ui) {
  switch (ui.id) {
    case cmd::kEditCut:
    case cmd::kEditCopy:
    case cmd::kEditClear:
      ui.Enable(focus_item_ != nullptr || (GetReport() && !GetReport()->Items().empty()) || loose_item_);
      return true;
    case cmd::kEditPaste: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      // Paste is offered for any entry block or text, whatever its kind or code page; ItemFromData
      // refuses later what does not fit.
      ui.Enable(data && (data->hasFormat(QString::fromLatin1(kReportEntryFormat)) || data->hasText()));
      return true;
    }
    case report_cmd::kInsertNewItem:
    case report_cmd::kInsertNewHere:
    case report_cmd::kEditSelectedItem:
    case report_cmd::kPasteHere:
    case report_cmd::kOptions:
      ui.Enable();
      return true;
    default:
      return UpdatePrintCommand(ui);
  }
}

bool CReportView::OnCommand(int id) {
  switch (id) {
    case report_cmd::kInsertNewItem: OnInsertNewItem(); return true;
    case report_cmd::kInsertNewHere: OnInsertNewHere(); return true;
    case report_cmd::kEditSelectedItem: EditSelectedItem(); return true;
    case cmd::kEditCopy: OnEditCopy(); return true;
    case cmd::kEditCut: OnEditCut(); return true;
    case cmd::kEditClear: DeleteFocusedItem(); return true;
    case cmd::kEditPaste: OnEditPaste(); return true;
    case report_cmd::kPasteHere: OnPasteHere(); return true;
    case report_cmd::kRead: OnRead(); return true;
    case report_cmd::kDump: OnDump(); return true;
    case report_cmd::kOptions: OnOptions(); return true;
    default:
      // The printout is one page holding one line.
      return RunPrintCommand(id, FrameWindow(), [this](QPainter& p, QPrinter& printer) {
        PrintPages(printer, 1, [&](std::size_t) { PrintPage(p); });
      });
  }
}

QWidget* NewReportView() { return new CReportView; }
