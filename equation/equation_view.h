// The equation set's list: one row per line in the set's order, each showing the line as
// its check describes it ("?" for a line that fails). It carries every editing command of
// the set, its printing, and the Read and Dump commands with the controller.
#pragma once

#include <QListWidget>

#include "foundation/document.h"

class CDocFrame;
class CEquation;
class CEquationDoc;
class QMenu;
class QPainter;
class QPrinter;

class CEquationView : public QListWidget, public View {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 400;
  // Command ids of the view.
  static constexpr int kInsertLine = 101;
  static constexpr int kDeleteLine = 102;
  static constexpr int kEditLine = 32780;
  static constexpr int kEditLineKey = 103;
  static constexpr int kMoveUp = 11855;
  static constexpr int kMoveUpKey = 104;
  static constexpr int kMoveDown = 11857;
  static constexpr int kMoveDownKey = 105;
  static constexpr int kOptions = 11856;
  static constexpr int kNeedsLine = 11858;  // no handler: enabled with a current row

  explicit CEquationView(QWidget* parent = nullptr);

  CEquationDoc* GetEquationDoc() const;

  void OnInitialUpdate() override;
  // Rebuilds every row, checking each line.
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  void OnInsertLine();
  void OnEditLine();
  void OnDeleteLine();
  void OnMoveUp();
  void OnMoveDown();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEquationOptions();
  // Read opens a new set and reads into it; Dump sends this set.
  void OnReadEquations();
  void ReadEquationSet();
  void OnDumpEquations();

  // The heading and the rows on `printer`, with `painter` begun on it.
  void OnPrint(QPainter& painter, QPrinter& printer);

  // The row with the focus, or -1.
  int CurrentRow() const;

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CDocFrame* Frame() const;
  QWidget* DialogOwner();
  // Runs the line editor on `line` (a copy); true after OK.
  bool EditInDialog(CEquation& line, std::string* result);
  // Puts `line` after row `current` (at the top for -1), in the rows and the set, and
  // focuses it.
  void InsertAfter(int current, std::unique_ptr<CEquation> line);
  void FocusRow(int row);
  void SwapRows(int a, int b);
  bool RefuseWhenFull();
};

// The equation set's Edit menu of a frame: the clipboard, the line commands, the options,
// Read and Dump.
void AddEquationCommands(CDocFrame& frame, QMenu* edit);
