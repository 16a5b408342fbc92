// The equation set's window for tests: a template like the program's, sets opened in
// their frames, and a way to act on the modal dialog that a key press or click opens.
#pragma once

#include <memory>
#include <string>

#include <QApplication>
#include <QMenuBar>

#include "equation/equation_doc.h"
#include "equation/equation_view.h"
#include "support/modal_dialogs.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "support/doc_frames.h"

// The menus of an equation frame as the program builds them, so that their keys work.
class EquationFrameHost : public FrameHost {
 public:
  int GetOpenDocumentCount() override { return 1; }
  int DeviceDocumentCount() override { return 1; }  // Read and Dump need one
  void CloseAllDocumentsAndExit() override {}
  bool OnCommand(int) override { return false; }
  bool OnUpdateCommand(CmdUI&) override { return false; }
  void BuildMenus(CDocFrame& frame) override {
    AddEquationCommands(frame, frame.menuBar()->addMenu(QStringLiteral("&Edit")));
  }
};

class EquationWindows {
 public:
  EquationWindows()
      : doc_template_(8, "\nProg\nCorrant.net Equation File\nCorrant.net Equation File (*.EQT)\n.EQT\n",
                      [] { return std::make_unique<CEquationDoc>(); },
                      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
                        auto* frame = new CDocFrame(t, d);
                        frame->SetClientFactory([](CDocFrame& f) { return new CEquationView(&f); });
                        return frame;
                      }) {
    previous_host_ = GetFrameHost();
    SetFrameHost(&host_);
    SetDocumentChangedHook([](Document&) {
      for (CDocFrame* f : CDocFrame::AllFrames()) f->UpdateCommands();
    });
  }
  ~EquationWindows() {
    for (Document* d : std::vector<Document*>(doc_template_.Documents())) doc_template_.CloseDocument(d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetDocumentChangedHook(nullptr);
    SetFrameHost(previous_host_);
  }

  struct Window {
    CEquationDoc* doc = nullptr;
    CDocFrame* frame = nullptr;
    CEquationView* view = nullptr;
  };

  static Window WindowOf(Document* doc) {
    Window w;
    w.doc = static_cast<CEquationDoc*>(doc);
    w.frame = FrameOf(doc);
    if (w.frame) w.view = static_cast<CEquationView*>(w.frame->centralWidget());
    return w;
  }

  // A set in a shown frame, active, its list focused.
  Window Open(const std::string& path = {}) {
    Window w = WindowOf(doc_template_.OpenDocumentFile(path));
    if (w.frame) Activate(w);
    return w;
  }
  static void Activate(const Window& w) {
    QApplication::setActiveWindow(w.frame);
    w.view->setFocus();
  }

  EquationFrameHost host_;
  FrameHost* previous_host_;
  CPowerDocTemplate doc_template_;
};
