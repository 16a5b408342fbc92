// The frame of a configuration document: the folder tree on the left and the list of
// program codes on the right, split side by side.
#pragma once

#include <functional>

#include "views/code_list_style.h"
#include "widgets/doc_frame.h"

class QSplitter;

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
