// The card list: one row per card of a card database document, in the document's order,
// and a last, empty row for a new card. Enter or a double click edits a row, the full
// stop deletes it. A row always has the focus, so the keys that move it always work. The view also finds text, prints, and carries the document's
// transfers to and from a controller.
#pragma once

#include <QFont>
#include <QPointer>
#include <QTableView>

#include "foundation/document.h"

class CDatabase;
class CDocFrame;
class CFindDialog;
class QPainter;
class QPrinter;

class CardListModel;

class CDatabaseView : public QTableView, public View {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 500;

  explicit CDatabaseView(QWidget* parent = nullptr);
  ~CDatabaseView() override;

  CDatabase* GetDatabase() const;

  void OnInitialUpdate() override;
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // Edits row `index` (the new-card row or beyond adds a card); true when the document
  // changed, and then the caller updates all views.
  bool EditCardRecord(int index);
  // Deletes the focused card at once; on the new-card row it only beeps.
  void OnEditClear();
  // The modeless find dialog, made on first use.
  void OnEditFind();
  // A find dialog's notice: searches the card rows and selects the first match; 1 when
  // one was found.
  int FindCardText(int code, CFindDialog* dialog);
  void OnReadDatabase();
  void OnDumpDatabase();
  // The heading and the card list on `printer`, with `painter` begun on it.
  void OnPrint(QPainter& painter, QPrinter& printer);

  // The focused row, or -1.
  int FocusedRow() const;
  // The rows shown: one per card and the new-card row.
  int rowCount() const;
  QString CellText(int row, int column) const;
  QRect CellRect(int row, int column) const;
  CFindDialog* FindDialog() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CDocFrame* Frame() const;
  void SetColumnWidths();
  void FocusRow(int row);
  void OnUpdateEditClear();
  // Edits a row and, when the document changed, updates every view of it and focuses
  // the card as it now stands.
  void EditRowAndUpdate(int row);

  QFont font_;
  CardListModel* model_ = nullptr;
  bool initialised_ = false;
  int edited_row_ = -1;  // where the last stored edit put its card
  QPointer<CFindDialog> find_dialog_;
  int find_position_ = 0;  // the row of the last match
};
