// The frame of a configuration document: the folder tree on the left and the list of
// program codes on the right, split side by side.
#pragma once

#include <functional>

#include "app/doc_frame.h"

class QSplitter;

// What the frame's View menu needs from the program-code list.
class CodeListStyle {
 public:
  enum class Style { SmallIcons, LargeIcons, List, Details };
  virtual ~CodeListStyle() = default;
  virtual Style GetListStyle() const = 0;
  virtual void SetListStyle(Style style) = 0;
  virtual void ArrangeIcons() = 0;
};

class CMainFrame : public CDocFrame {
  Q_OBJECT
 public:
  // Makes a pane of the splitter in place of the folder tree or the code list (tests
  // put their own in); the result must also be a View. Null makes the real view.
  using PaneFactory = std::function<QWidget*(CMainFrame&)>;
  static void SetPaneFactories(PaneFactory tree, PaneFactory list);

  CMainFrame(CMultiDocTemplate& doc_template, Document& doc);

  // The code list pane when it offers the list styles, else none.
  CodeListStyle* GetListView() const;
  QSplitter* Splitter() const { return splitter_; }

 protected:
  bool OnCreateClient() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;
  void OnUpdateStatusPanes() override;

 private:
  QSplitter* splitter_ = nullptr;
};
