// The terminal's frame: a second window on a configuration document holding the terminal
// view, with the terminal's own menus (its "&Commands" templates among them), no toolbar,
// and a status bar whose panes show the document's connection state and port. Closing it
// while a line or a macro runs stops the run as Cancel does and closes when it has ended.
#pragma once

#include "widgets/doc_frame.h"

class CEmulatorView;

class CEmulatorFrame : public CDocFrame {
  Q_OBJECT
 public:
  CEmulatorFrame(CMultiDocTemplate& doc_template, Document& doc);

  CEmulatorView* EmulatorView() const { return view_; }

 protected:
  void BuildMenus() override;
  bool OnCreateClient() override;
  bool OnUpdateCommand(CmdUI& ui) override;
  void OnUpdateStatusPanes() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CEmulatorView* view_ = nullptr;
  bool closePending_ = false;
};

// The terminal frame that shows this document, or none.
CEmulatorFrame* FindEmulatorFrame(const Document& doc);
