// The translation window: one row for each of the controller's 1803 texts, its default
// wording beside its translation, both in the controller's font of the translation's
// character set. Enter or a double-click edits a translation; the view also runs the
// options, find and print commands and the exchange of the language image with a
// controller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QFont>
#include <QPointer>
#include <QTreeWidget>

#include "foundation/document.h"
#include "widgets/find_dialog.h"

class CTranslation;
class QPainter;
class QPrinter;

class CTransView : public QTreeWidget, public View {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 200;
  static constexpr int kColumnWidth = 280;

  explicit CTransView(QWidget* parent = nullptr);
  ~CTransView() override;

  CTranslation* GetTranslation() const;

  // Fills the list once; an upgraded file is then backed up and saved.
  void OnInitialUpdate() override;
  // Fills an unfilled list; after every text changed (a read, the upper-case fill) the
  // rows are filled anew.
  void OnUpdate(View* sender, long hint) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;

  // Edits the translation of `row` in the text dialog; false when nothing changed.
  bool EditRow(int row);
  // Runs the text dialog; the new text, or `translation` when cancelled.
  std::string EditTranslationEntry(const std::string& original, const std::string& translation);
  void OnTranslationOptions();
  // Builds the language image and sends it to the controller.
  void OnDumpTranslation();
  // Reads the controller's language image into a new translation, shown once it is in.
  void OnReadTranslation();
  // On the new document's own view: starts the download; false when it did not start.
  bool ReadTranslation();
  // Parses a downloaded image into this view's document; false after saying why.
  bool ProcessTranslationImage(const std::vector<uint8_t>& image);
  void OnEditFind();
  // A find dialog's request: 1 found, 0 not (or nothing to search).
  int FindTranslationText(int kind, CFindDialog* dialog);
  // The rows, the heading and the page breaks on a printer.
  void PrintTranslation(QPainter& painter, QPrinter& printer);

  const QFont& ListFont() const { return m_hFont; }
  // The face asked for; the font falls back to the system's fixed font without it.
  const QString& ListFontFace() const { return font_face_; }
  CFindDialog* FindDialog() const { return m_pFindDialog; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SetListFont(int char_set);
  void FillRows();

  QFont m_hFont;
  QString font_face_;
  bool m_bFilled = false;
  QPointer<CFindDialog> m_pFindDialog;
  // Where the last search of this view started or matched.
  int last_found_row_ = -1;
};
