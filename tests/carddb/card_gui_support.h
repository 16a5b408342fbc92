// The card database's window for tests: a template like the program's, a new document in
// its frame, and a way to act on the modal dialog that a key press or click opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "carddb/database_doc.h"
#include "carddb/database_view.h"
#include "support/modal_dialogs.h"
#include "support/one_device_host.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "support/doc_frames.h"

class CardWindow {
 public:
  CardWindow()
      : doc_template_(11, "\nDDB_\nCorrant.net Database File\nCorrant.net Database File (*.DDT)\n.DDT\n",
                      [] { return std::make_unique<CDatabase>(); },
                      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
                        auto* frame = new CDocFrame(t, d);
                        frame->SetClientFactory([](CDocFrame& f) { return new CDatabaseView(&f); });
                        return frame;
                      }) {}
  ~CardWindow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A new document in a shown frame; its view has the focus.
  CDatabase* Open(const std::string& path = {}) {
    doc = static_cast<CDatabase*>(doc_template_.OpenDocumentFile(path));
    if (doc == nullptr) return nullptr;
    frame = FrameOf(doc);
    view = static_cast<CDatabaseView*>(frame->centralWidget());
    QApplication::setActiveWindow(frame);
    view->setFocus();
    return doc;
  }

  OneDeviceHost host_;
  CPowerDocTemplate doc_template_;
  CDatabase* doc = nullptr;
  CDocFrame* frame = nullptr;
  CDatabaseView* view = nullptr;
};

