// The report editor: the page as a grid of character cells on which every entry is drawn
// as a small flat button as wide as its text. The view paints only the entries in sight,
// finds them by their line in the sorted list, and keeps the keyboard focus itself,
// remembering which entry has it: no entry has a window of its own, so a page of any size
// costs what shows. Entries are inserted, edited, cut, copied, pasted and dragged (Ctrl
// copies); the view sends the report to a controller and reads one back. The display
// editor (display_view.h) is built on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include "foundation/document.h"
#include "report/report_clip.h"
#include "report/report_image.h"

class CharSetConverter;
class CReport;
class CReportItemDlg;
struct DesignerTransferTexts;
class CReportView;
class QMimeData;
class ReportItem;

// Command ids of the designers' views.
namespace report_cmd {
inline constexpr int kInsertNewItem = 101;
inline constexpr int kInsertNewHere = 19012;
inline constexpr int kEditSelectedItem = 32780;
inline constexpr int kPasteHere = 19011;
inline constexpr int kRead = 151;
inline constexpr int kDump = 153;
inline constexpr int kOptions = 11856;
}  // namespace report_cmd

inline constexpr const char kPasteOverItem[] =
    "Cannot paste over existing item- there is already an item at view origin (top-left).";

// How an entry is drawn: its colours, normal and while pressed, and its font.
struct ItemLook {
  QColor normal_background, normal_text, highlight_background, highlight_text;
  QFont font;
};

class CReportView : public QAbstractScrollArea, public View {
  Q_OBJECT
 public:
  explicit CReportView(QWidget* parent = nullptr);
  ~CReportView() override;

  CReport* GetReport() const;

  // View.
  void OnInitialUpdate() override;
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // Client pixels to 0-based cells.
  virtual int LineFromPoint(int x, int y) const;
  virtual int ColumnFromPoint(int x, int y) const;
  QSize CellSize() const { return cell_; }
  const QString& EditorFace() const { return face_; }

  // The document's texts are single bytes in the code page of its character set: shown
  // as that page shows them, and typed or pasted text written in it. A letter the page
  // cannot hold is refused with a message that names it, and nothing comes back.
  QString ShownText(const std::string& bytes) const;
  std::optional<std::string> DocumentBytes(const QString& text) const;
  // How a refusal of the image names an entry's text.
  EntryTextShown MessageText() const;

  // The entry drawn at a viewport point (the one on top where entries overlap), or null.
  ReportItem* ItemAt(QPoint pos) const;
  // The entry that has (or last had) the keyboard focus, or null.
  ReportItem* FocusedItem() const;
  // Shows an entry at its place again, and gives it the focus when asked.
  void PlaceItem(ReportItem* item, bool focus = false);

  virtual void EditSelectedItem();
  void OnInsertNewItem();
  void OnInsertNewHere();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnPasteHere();
  void DeleteFocusedItem();  // Alt+.
  void InsertAndEdit();      // Alt+-
  virtual void OnOptions();
  void OnDump();
  void OnRead();
  // The one line that each printed page holds.
  std::string PrintLine() const;
  void PrintPage(QPainter& painter) const;

  // The cell where the last right click on the grid was.
  QPoint RightClickCell() const { return right_click_cell_; }

  // An entry's rectangle in viewport pixels, how it looks, and how it is drawn into its
  // rectangle `r` (at the painter's origin).
  virtual QRect ItemRect(const ReportItem& item) const;
  virtual ItemLook LookOf(const ReportItem& item) const;
  virtual void DrawItem(QPainter& p, const ReportItem& item, const QRect& r, const ItemLook& look, bool pressed,
                        bool focused) const;
  void ShowPosition(const ReportItem& item);

 protected:
  // What a display changes.
  virtual ClipKind Kind() const { return ClipKind::kReportEntry; }
  virtual std::unique_ptr<CReportItemDlg> NewItemDialog();
  virtual void FillItemDialog(CReportItemDlg& dlg, const ReportItem& item) const {}
  virtual void TakeItemDialog(const CReportItemDlg& dlg, ReportItem& item) const {}
  virtual DesignerTransferTexts TransferTexts() const;
  // The image to send, or false after showing why not.
  virtual bool BuildImage(std::vector<uint8_t>* image, std::string* error);
  // Asks which image a transfer is for; false on Cancel.
  virtual bool ChooseImage(std::string* name);
  virtual bool ProcessImage(CReport& doc, const std::vector<uint8_t>& image, std::string* error);
  virtual void MakeFonts();
  virtual void SizeView() {}
  virtual QColor Background() const;
  // How many lines above its own an entry's rectangle may reach.
  virtual int LinesAbove() const { return 1; }

  void paintEvent(QPaintEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool viewportEvent(QEvent* e) override;

  // Whether the data can land at the cell of `pos` (viewport pixels).
  bool CanDropAt(const QMimeData* data, QPoint pos) const;
  // A new entry made from the data at the cell, or null.
  ReportItem* ItemFromData(const QMimeData* data, int line, int column) const;
  void PasteAt(int line, int column);
  void AddAndShow(ReportItem* item);
  // Besides the listed entries the view draws the one made by Alt+- until its edit ends
  // (loose_item_) and the one being dragged out of the list.
  ReportItem* DraggedItem() const;
  // Whether the view draws the entry: compares pointers only, so a stale one is safe.
  bool Shows(const ReportItem* item) const;
  // The listed entries whose rectangles may meet viewport rows top to bottom, in list order.
  std::pair<std::size_t, std::size_t> ListedRange(int top, int bottom) const;
  void FocusItem(ReportItem* item);
  // Focus to the first entry when the remembered one is gone.
  void FocusDefaultItem();
  // Drops every reference to an entry that is going away.
  void ForgetItem(const ReportItem* item);
  // Deletes an entry the document no longer lists; the focus goes to the first entry.
  void DeleteItem(ReportItem* item);
  void ItemRightClick(ReportItem* item);
  void StartDrag(ReportItem* item);
  void UpdateScrollBars();
  void SetPane(int id, const QString& text);
  // The frame's commands again (cut, copy and paste follow the entries and the clipboard).
  void RefreshCommands();
  QWidget* FrameWindow() const;

  // The document's character set, and the converter of its code page, made again when
  // the set changes.
  int CharSet() const;
  CharSetConverter& Converter() const;

  QFont font_;
  QString face_;
  QSize cell_{0, 0};
  int zoom_ = 1;
  bool initialised_ = false;
  // Entries the view remembers; any of them may have left the list meanwhile (another view
  // of the document can delete one), so they are checked with Shows() before use.
  ReportItem* focus_item_ = nullptr;
  ReportItem* loose_item_ = nullptr;  // owned until its edit ends
  // The entry under a held left button, pressed like a button, and where the press was.
  ReportItem* pressed_item_ = nullptr;
  bool pressed_inside_ = false;
  QPoint press_;
  QPoint right_click_cell_;
  mutable std::unique_ptr<CharSetConverter> converter_;
  mutable int converter_set_ = 0;
};

// A new report or display view of a document (for the frames the shell makes).
QWidget* NewReportView();
