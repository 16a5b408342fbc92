// A command of a view that waits (a dialog, the controller, a progress window's pump):
// it holds the view's document busy for its run, and after each wait Alive() says
// whether the view and the document it showed are both still there. The event loop runs
// during a wait, so a window may close under the command in spite of the busy mark (a
// document closed by the program itself); the command then stops without a word.
#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/document.h"

class ViewCommand {
 public:
  ViewCommand(QWidget* widget, View& view) : widget_(widget), view_(&view), busy_(view.GetDocument()) {}

  bool Alive() const { return !widget_.isNull() && busy_.Alive() && view_->GetDocument() == busy_.Get(); }

 private:
  QPointer<QWidget> widget_;
  View* view_;  // the same object as widget_: valid while widget_ is
  DocumentCommand busy_;
};
