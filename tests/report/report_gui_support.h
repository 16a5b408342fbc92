// A report or display window for tests: a template like the program's, a new document in
// its frame with the designers' menus (so shortcuts reach the view), and a way to act on
// the modal dialog that a key press or click opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QTest>
#include <QDeadlineTimer>
#include <QTimer>

#include "foundation/commands.h"
#include "report/display_doc.h"
#include "report/display_view.h"
#include "report/report_doc.h"
#include "report/report_menus.h"
#include "report/report_view.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "support/doc_frames.h"

// What the frames ask of the program: File > Save and the designers' menus.
class ReportMenusHost : public FrameHost {
 public:
  ReportMenusHost() : previous_(GetFrameHost()) { SetFrameHost(this); }
  ~ReportMenusHost() override { SetFrameHost(previous_); }
  int GetOpenDocumentCount() override { return 2; }
  int DeviceDocumentCount() override { return 1; }
  void CloseAllDocumentsAndExit() override {}
  bool OnCommand(int) override { return false; }
  bool OnUpdateCommand(CmdUI&) override { return false; }
  void BuildMenus(CDocFrame& frame) override {
    QMenu* file = frame.menuBar()->addMenu(QStringLiteral("&File"));
    frame.AddCommand(file, cmd::kFileSave, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu* edit = frame.menuBar()->addMenu(QStringLiteral("&Edit"));
    AddReportMenus(frame, frame.menuBar(), edit, frame.Template().ResourceId() == 12);
  }

 private:
  FrameHost* previous_;
};

// The display's device fonts measured as the controller's: 6 x 8, and 8 x 10 for font 2.
class SixByEightDisplayView : public CDisplayView {
 protected:
  QSize MeasureText(const QFont& font, const QString& text) const override {
    const int n = static_cast<int>(text.size());
    if (font == DeviceFontAt(0)) return QSize(n * 12, 18);
    if (font == DeviceFontAt(2) || font == DeviceFontAt(4)) return QSize(n * 8, 10);
    return QSize(n * 6, 8);
  }
};

class ReportWindow {
 public:
  explicit ReportWindow(bool display = false)
      : doc_template_(display ? 12 : 7,
                      display ? "\nDisplay\nDisplay\nDisplay (*.DPT)\n.DPT\n" : "\nReport\nReport\nReport (*.RPT)\n.RPT\n",
                      [display]() -> std::unique_ptr<Document> {
                        if (display) return std::make_unique<CDisplay>();
                        return std::make_unique<CReport>();
                      },
                      [display](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
                        auto* frame = new CDocFrame(t, d);
                        frame->SetClientFactory([display](CDocFrame&) -> QWidget* {
                          if (display) return new SixByEightDisplayView;
                          return new CReportView;
                        });
                        return frame;
                      }) {}
  ~ReportWindow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A new document in a shown frame; its view has the focus.
  CReport* Open(const std::string& path = {}) {
    doc = static_cast<CReport*>(doc_template_.OpenDocumentFile(path));
    if (doc == nullptr) return nullptr;
    frame = FrameOf(doc);
    view = static_cast<CReportView*>(frame->centralWidget());
    QApplication::setActiveWindow(frame);
    view->setFocus();
    return doc;
  }
  // Runs a command as its menu entry would.
  void Command(int id) {
    frame->UpdateCommands();
    frame->Action(id)->trigger();
  }

  ReportMenusHost host_;
  CPowerDocTemplate doc_template_;
  CReport* doc = nullptr;
  CDocFrame* frame = nullptr;
  CReportView* view = nullptr;
};

// Runs `act` on the modal dialog named `id` once it is the active modal window (the
// action that opens it runs after this call). Gives up when none has opened within 20 s
// (a deadline, not a count of tries, so that a loaded machine does not run out of them).
inline void WhenModal(const QString& id, std::function<void(QDialog&)> act,
                      QDeadlineTimer deadline = QDeadlineTimer(20000)) {
  QTimer::singleShot(10, [id, act, deadline] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->objectName() == id && dialog->isVisible()) {
      act(*dialog);
      return;
    }
    if (!deadline.hasExpired()) WhenModal(id, act, deadline);
  });
}

// The control of a dialog by its id.
template <typename T>
T* Control(QWidget& dialog, int id) {
  return dialog.findChild<T*>(QString::number(id));
}

inline void ClickButton(QWidget& dialog, const QString& text) {
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->text() == text && b->isVisible()) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
}

// Selects all of a field's text and types over it, a key for each letter with the letter
// as its text (so any letter can be typed, not only Latin-1 ones).
inline void TypeInto(QWidget* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  for (QChar letter : text)
    QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter),
                        Qt::NoModifier);
}

// A drag that enters `target` at `p`, moves there and, when the target takes it, drops;
// whether the drop was taken.
inline bool DropAt(QWidget* target, QPoint p, const QMimeData& data, Qt::KeyboardModifiers mods = {}) {
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(p, actions, &data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(p, actions, &data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(p), actions, &data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}
