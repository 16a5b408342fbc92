// The report editor: the page as a grid of character cells on which every entry is a small
// owner-drawn button as wide as its text. Entries are inserted, edited, cut, copied,
// pasted and dragged (Ctrl copies); the view sends the report to a controller and reads
// one back. The display editor (display_view.h) is built on it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>

#include "foundation/document.h"
#include "report/report_clip.h"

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

// The window of one entry.
class ReportItemWnd : public QAbstractButton {
  Q_OBJECT
 public:
  ReportItemWnd(ReportItem* item, CReportView* view);
  ReportItem* Item() const { return item_; }

  QColor normal_background, normal_text, highlight_background, highlight_text;
  QFont device_font;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  ReportItem* item_;
  CReportView* view_;
  QPoint press_;
  bool dragging_ = false;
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

  // The entry window of an item, or null.
  ReportItemWnd* ItemWindow(const ReportItem* item) const;
  ReportItem* FocusedItem() const;
  // (Re)makes the window of an item at its place, and focuses it when asked.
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

  // Entry windows call these.
  virtual QRect ItemRect(const ReportItem& item) const;
  virtual void DrawItem(QPainter& p, const ReportItemWnd& wnd) const;
  virtual void SetItemLook(ReportItemWnd& wnd) const;
  void ItemKey(ReportItemWnd& wnd, QKeyEvent* e);
  void ItemRightClick(ReportItemWnd& wnd);
  void StartDrag(ReportItemWnd& wnd);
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

  void paintEvent(QPaintEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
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
  void DestroyItemWindow(const ReportItem* item);
  void RebuildWindows();
  void UpdateScrollBars();
  void SetPane(int id, const QString& text);
  // The frame's commands again (cut, copy and paste follow the entries and the clipboard).
  void RefreshCommands();
  QWidget* FrameWindow() const;

  QFont font_;
  QString face_;
  QSize cell_{0, 0};
  int zoom_ = 1;
  bool initialised_ = false;
  bool rebuilding_ = false;
  std::map<const ReportItem*, ReportItemWnd*> windows_;
  QPointer<ReportItemWnd> focus_item_;
  QPoint right_click_cell_;
};

// A new report or display view of a document (for the frames the shell makes).
QWidget* NewReportView();
