// The progress popup, the transfer progress dialog and the waits that keep the program
// alive. Input is posted as events, so that it is pending when a pump runs.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "config/progress_wnd_sink.h"
#include "foundation/pace.h"
#include "widgets/progress_ctrl.h"
#include "widgets/progress_wnd.h"
#include "link/manual_reset_event.h"
#include "link/message_pump.h"
#include "link/progress_dlg.h"
#include "support/answer_box.h"

namespace {

void PostClick(QWidget* w) {
  QPointF at(w->width() / 2.0, w->height() / 2.0);
  QPointF global = w->mapToGlobal(at);
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void PostEscape(QWidget* w) {
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
}

struct OtherWindow {
  OtherWindow() {
    button.setText(QStringLiteral("Other"));
    button.resize(120, 40);
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
  }
  QPushButton button;
  int clicks = 0;
};

}  // namespace

TEST(ProgressWnd, CaptionChangesOnlyWithThePercentage) {
  CProgressWnd wnd(nullptr, QStringLiteral("Reading Corrant.net..."));
  int changes = 0;
  QObject::connect(&wnd, &QWidget::windowTitleChanged, [&] { ++changes; });
  wnd.SetRange(0, 200, 1);
  wnd.SetPos(0);
  wnd.SetPos(1);  // 0 %: still the bare title
  EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Reading Corrant.net..."));
  EXPECT_EQ(changes, 0);
  wnd.SetPos(2);
  wnd.SetPos(3);  // both 1 %
  EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Reading Corrant.net... [1%]"));
  EXPECT_EQ(changes, 1);
  wnd.StepIt();
  wnd.StepIt();  // 5 -> 2 %
  EXPECT_EQ(wnd.Position(), 5);
  EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Reading Corrant.net... [2%]"));
  EXPECT_EQ(wnd.SetPos(200), 5);  // returns the bar's previous position
  EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Reading Corrant.net... [100%]"));
  EXPECT_EQ(changes, 3);
}

TEST(ProgressWnd, EqualBoundsHideTheBarAndKeepTheBareTitle) {
  CProgressWnd wnd(nullptr, QStringLiteral("Firmware Upgrade Wizard"));
  EXPECT_TRUE(wnd.isVisible());
  EXPECT_TRUE(wnd.Bar()->isHidden());  // hidden until a real range
  wnd.SetRange(0, 10);
  EXPECT_FALSE(wnd.Bar()->isHidden());
  wnd.SetRange(0, 0);
  EXPECT_TRUE(wnd.Bar()->isHidden());
  wnd.SetPos(7);
  EXPECT_EQ(wnd.Percentage(), 0);
  EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Firmware Upgrade Wizard"));
}

TEST(ProgressWnd, TextIsShownVerbatimAndCut) {
  CProgressWnd wnd;
  wnd.SetText(std::string("100% of %s %n done"));
  EXPECT_EQ(wnd.TextLine()->text(), QStringLiteral("100% of %s %n done"));
  wnd.SetText(std::string(600, 'x'));
  EXPECT_EQ(wnd.TextLine()->text().size(), 511);
}

TEST(ProgressWnd, EscapeCancelsOnlyWhenAsked) {
  OtherWindow other;
  {
    CProgressWnd wnd;
    PostEscape(wnd.CancelButton());
    wnd.PeekAndPump(false, true);
    EXPECT_FALSE(wnd.Cancelled);
    PostEscape(wnd.CancelButton());
    wnd.PeekAndPump(true, true);
    EXPECT_TRUE(wnd.Cancelled);
  }
  {
    // Modal: an Esc aimed at another window is swallowed with the rest of its input.
    CProgressWnd wnd;
    PostEscape(&other.button);
    wnd.PeekAndPump(true, true);
    EXPECT_FALSE(wnd.Cancelled);
  }
  {
    // Not modal: an Esc typed into any window of the program counts.
    CProgressWnd wnd;
    PostEscape(&other.button);
    wnd.PeekAndPump(true, false);
    EXPECT_TRUE(wnd.Cancelled);
  }
  {
    // The Cancel button cancels whatever the Esc setting.
    CProgressWnd wnd;
    PostClick(wnd.CancelButton());
    wnd.PeekAndPump(false, true);
    EXPECT_TRUE(wnd.Cancelled);
  }
}

// Between its pumps an operation waits for a reply or a transfer in an event loop of its
// own; an Esc typed then follows the rule of the last pump.
TEST(ProgressWnd, AnEscapeTypedWhileTheOperationWaitsCounts) {
  OtherWindow other;
  auto wait = [] { QCoreApplication::processEvents(); };
  {
    // Before any pump and after a non-modal one: any window's Esc counts.
    CProgressWnd wnd;
    PostEscape(&other.button);
    wait();
    EXPECT_TRUE(wnd.Cancelled);
    CProgressWnd later;
    later.PeekAndPump(true, false);
    PostEscape(&other.button);
    wait();
    EXPECT_TRUE(later.Cancelled);
  }
  {
    // After a modal pump only the window's own.
    CProgressWnd wnd;
    wnd.PeekAndPump(true, true);
    PostEscape(&other.button);
    wait();
    EXPECT_FALSE(wnd.Cancelled);
    PostEscape(wnd.CancelButton());
    wait();
    EXPECT_TRUE(wnd.Cancelled);
  }
  {
    // With cancel-on-Escape off, none.
    CProgressWnd wnd;
    wnd.PeekAndPump(false, false);
    PostEscape(wnd.CancelButton());
    wait();
    EXPECT_FALSE(wnd.Cancelled);
  }
  {
    // A box the operation shows meanwhile keeps its own Esc.
    CProgressWnd wnd;
    QDialog box;
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_FALSE(wnd.Cancelled);
  }
  {
    // So does a menu open in another window: its Esc only closes it.
    CProgressWnd wnd;
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QTimer::singleShot(0, &menu, [&menu] { QTest::keyClick(&menu, Qt::Key_Escape); });
    EXPECT_EQ(menu.exec(QPoint(0, 0)), nullptr);
    EXPECT_FALSE(wnd.Cancelled);
  }
}

// With operations nested (one started from another's pump), each Escape counts for one
// window at most: the one it was typed into, a finished one only to close; typed into
// any other window, the innermost operation unless that one has finished; a dialog keeps
// its own Escape.
TEST(ProgressWnd, EachEscapeCountsForOneOperation) {
  enum Target { kOuter, kInner, kOther, kDialog };
  struct Case {
    const char* name;
    bool innerFinished;  // the inner one has ended, and its window is left open
    Target into;
    bool outerCancelled;
    bool innerCancelled;
  };
  const Case cases[] = {
      {"into the outer window", false, kOuter, true, false},
      {"into the inner window", false, kInner, false, true},
      {"into another window", false, kOther, false, true},
      {"into a transfer's progress dialog", false, kDialog, false, false},
      {"into another window, the inner one finished", true, kOther, true, false},
      {"into the finished inner window", true, kInner, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OtherWindow other;
    ManualResetEvent transferCancel;
    CProgressDlg transfer;
    ASSERT_TRUE(transfer.Create(nullptr, &transferCancel));
    CProgressWnd outer;
    outer.PeekAndPump(true, false);
    CProgressWnd inner;
    inner.PeekAndPump(true, false);
    QWidget* target = c.into == kOuter   ? static_cast<QWidget*>(outer.CancelButton())
                      : c.into == kInner ? static_cast<QWidget*>(inner.CancelButton())
                      : c.into == kOther ? static_cast<QWidget*>(&other.button)
                                         : static_cast<QWidget*>(&transfer);
    bool innerClosed = false;
    if (c.innerFinished) inner.LeaveOpen([&] { innerClosed = true; });
    QTimer::singleShot(0, target, [target] { QTest::keyClick(target, Qt::Key_Escape); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the close of a finished window is posted
    EXPECT_EQ(outer.Cancelled, c.outerCancelled);
    EXPECT_EQ(inner.Cancelled, c.innerCancelled);
    if (c.innerFinished) {
      EXPECT_EQ(innerClosed, c.innerCancelled);
      EXPECT_EQ(inner.isVisible(), !c.innerCancelled);
    }
    EXPECT_EQ(transferCancel.IsSet(), c.into == kDialog);
  }
}

// A window manager may draw a close box on the window all the same: it stops the
// operation as Cancel does, and the window stays for the operation to end.
TEST(ProgressWnd, ItsCloseBoxActsAsCancel) {
  CProgressWnd wnd;
  EXPECT_FALSE(wnd.close());
  EXPECT_TRUE(wnd.Cancelled);
  EXPECT_TRUE(wnd.isVisible());
}

TEST(ProgressWnd, ModalPumpSwallowsInputButDeliversQueuedSignals) {
  OtherWindow other;
  QObject receiver;
  CProgressWnd wnd(nullptr, QStringLiteral("Writing to Corrant.net..."));
  bool delivered = false;
  PostClick(&other.button);
  QMetaObject::invokeMethod(&receiver, [&] { delivered = true; }, Qt::QueuedConnection);
  wnd.PeekAndPump(true, true);
  EXPECT_EQ(other.clicks, 0);
  EXPECT_TRUE(delivered);
  EXPECT_FALSE(wnd.Cancelled);
  EXPECT_TRUE(wnd.CancelButton()->hasFocus() || !QApplication::focusWidget());

  // The same click while not modal reaches its window.
  PostClick(&other.button);
  wnd.PeekAndPump(true, false);
  EXPECT_EQ(other.clicks, 1);
}

class BoxDuringModalPump : public ::testing::TestWithParam<BoxAnswer> {};

// A modal box opened by an event that the pump dispatches (a close refused while the
// operation runs, a message of a file handed over meanwhile) takes Enter, Escape and a
// click, and the windows it owns take theirs; the operation goes on once it is answered.
// Another window's input is still swallowed meanwhile.
TEST_P(BoxDuringModalPump, TheBoxAndItsWindowsTakeTheirInput) {
  OtherWindow other;
  QObject receiver;
  CProgressWnd wnd(nullptr, QStringLiteral("Executing delay...."));
  bool closed = false;
  int ownedClicks = 0;
  int result = -1;
  QMetaObject::invokeMethod(
      &receiver,
      [&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tolvane"), QStringLiteral("Busy"), QMessageBox::Ok);
        QTimer::singleShot(0, &box, [&] {
          // A window the box owns (as a dialog opened from it would be).
          QWidget owned(&box, Qt::Window);
          QPushButton button(QStringLiteral("Owned"), &owned);
          QObject::connect(&button, &QPushButton::clicked, [&] { ++ownedClicks; });
          owned.show();
          QTest::mouseClick(&button, Qt::LeftButton);
          closed = AnswerBox(box, GetParam());
        });
        result = box.exec();
      },
      Qt::QueuedConnection);
  PostClick(&other.button);
  wnd.PeekAndPump(true, true);
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, QMessageBox::Ok);
  EXPECT_EQ(ownedClicks, 1);
  EXPECT_EQ(other.clicks, 0);
  EXPECT_FALSE(wnd.Cancelled);  // the box's Escape is its own
}

INSTANTIATE_TEST_SUITE_P(Answers, BoxDuringModalPump,
                         ::testing::Values(BoxAnswer::Enter, BoxAnswer::Escape, BoxAnswer::Click),
                         [](const auto& info) { return std::string(BoxAnswerName(info.param)); });

// A modal window that was open before the pass began is no box of the operation's: its
// input is swallowed as any other window's.
TEST(ProgressWnd, AModalWindowOpenBeforeThePumpGetsNoInput) {
  QDialog dialog;
  dialog.setModal(true);
  QPushButton button(QStringLiteral("Before"), &dialog);
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  dialog.show();
  CProgressWnd wnd(&dialog, QStringLiteral("Reading Report..."));
  PostClick(&button);
  wnd.PeekAndPump(true, true);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressWnd, NothingIsDispatchedOnceCancelled) {
  QObject receiver;
  CProgressWnd wnd;
  wnd.Cancelled = true;
  bool delivered = false;
  QMetaObject::invokeMethod(&receiver, [&] { delivered = true; }, Qt::QueuedConnection);
  wnd.PeekAndPump(true, true);
  EXPECT_FALSE(delivered);
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered);
}

// The bar fills in proportion within its sunken edge, keeps positions inside its range,
// and draws blocks with gaps between them only when the window did not ask for a smooth
// bar.
TEST(ProgressWnd, TheBarFillsSmoothlyOrInBlocksAndStaysInRange) {
  for (const bool smooth : {true, false}) {
    CProgressWnd wnd(nullptr, QStringLiteral("Reading"), smooth);
    wnd.SetRange(0, 406);
    CProgressCtrl* bar = wnd.Bar();
    const int inner = bar->width() - 4;
    ASSERT_GT(inner, 50);
    wnd.SetPos(203);
    EXPECT_EQ(bar->FilledWidth(), inner / 2);
    wnd.SetPos(500);  // past the end: held at the end
    EXPECT_EQ(bar->value(), 406);
    EXPECT_EQ(bar->FilledWidth(), inner);
    wnd.SetPos(-3);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->FilledWidth(), 0);

    wnd.SetPos(406);
    const QImage image = bar->grab().toImage();
    const int y = image.height() / 2;
    const QRgb fill = bar->palette().color(QPalette::Highlight).rgb();
    int gaps = 0;
    for (int x = 2; x < 2 + inner; ++x) gaps += image.pixel(x, y) != fill;
    if (smooth) EXPECT_EQ(gaps, 0) << "smooth";
    else EXPECT_GT(gaps, inner / 20) << "blocks";
  }
}

TEST(MessagePump, WaitReturnsAtOnceForASetEventAndZeroWithoutTime) {
  ManualResetEvent event;
  EXPECT_EQ(WaitWithMessagePump(event, 0), 0);
  EXPECT_EQ(WaitWithMessagePump(event, 20), 0);
  event.Set();
  EXPECT_EQ(WaitWithMessagePump(event, 0), 1);
  EXPECT_EQ(WaitWithMessagePump(event, 60000), 1);
}

TEST(MessagePump, WaitDispatchesWhileAnotherThreadFinishes) {
  ManualResetEvent done;
  QObject receiver;
  bool delivered = false;
  std::thread worker([&] {
    // A queued notice to the GUI thread, then the end of the work.
    QMetaObject::invokeMethod(&receiver, [&] { delivered = true; }, Qt::QueuedConnection);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done.Set();
  });
  EXPECT_EQ(WaitWithMessagePump(done, 60000), 1);
  worker.join();
  EXPECT_TRUE(delivered);
}

TEST(MessagePump, PumpMessagesRunsWhatIsPending) {
  QObject receiver;
  int runs = 0;
  QMetaObject::invokeMethod(&receiver, [&] { ++runs; }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(&receiver, [&] { ++runs; }, Qt::QueuedConnection);
  PumpMessages();
  EXPECT_EQ(runs, 2);
  PumpMessages();  // nothing pending: returns at once
  EXPECT_EQ(runs, 2);
}

TEST(ProgressDlg, PercentageTitleAndEmptyRange) {
  ManualResetEvent cancel;
  CProgressDlg dlg;
  dlg.m_nAnimationId = CProgressDlg::kUploadAnimation;
  ASSERT_TRUE(dlg.Create(nullptr, &cancel));
  dlg.SetCaption(QStringLiteral("Receiving CONFIG/TRANSRPT.CFG"));
  dlg.SetRange(0);
  dlg.SetPos(40);  // upper end 0: nothing happens
  EXPECT_EQ(dlg.TitleChanges(), 0);
  EXPECT_EQ(dlg.Bar()->value(), 0);

  dlg.SetRange(100);
  dlg.SetPos(45);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("45% Receiving CONFIG/TRANSRPT.CFG"));
  EXPECT_EQ(dlg.Bar()->value(), 45);
  dlg.StepTo(45);
  EXPECT_EQ(dlg.TitleChanges(), 1);
  dlg.SetPos(100);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("100% Receiving CONFIG/TRANSRPT.CFG"));
  dlg.SetPos(150);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("50% Receiving CONFIG/TRANSRPT.CFG"));
  dlg.SetStatus1(QStringLiteral("Connecting to 10.0.1.5"));
  dlg.SetStatus2(QStringLiteral("100% of %s"));
  EXPECT_EQ(dlg.Status2()->text(), QStringLiteral("100% of %s"));
}

TEST(ProgressDlg, CancelOnlySignalsTheTransfer) {
  ManualResetEvent cancel;
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, &cancel));
  dlg.accept();  // Enter
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(cancel.IsSet());
  PostEscape(&dlg);
  QCoreApplication::processEvents();
  EXPECT_TRUE(cancel.IsSet());
  EXPECT_TRUE(dlg.isVisible());
  cancel.Reset();
  PostClick(dlg.CancelButton());
  QCoreApplication::processEvents();
  EXPECT_TRUE(cancel.IsSet());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.IsAnimating());
}

namespace {

// Counts the pumps that run: each posted event it handles posts the next, which only the
// next pump delivers.
class PumpCounter : public QObject {
 public:
  PumpCounter() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
  int pumps = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++pumps;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    return true;
  }
};

void BusyFor(std::chrono::microseconds work) {
  const auto until = std::chrono::steady_clock::now() + work;
  while (std::chrono::steady_clock::now() < until) {
  }
}

}  // namespace

// A loop that steps much faster than the screen shows frames draws and pumps at the
// screen's pace, and still shows its end: the popup's own StepAndPump, and the transfer
// sink's StepIt and Pump.
TEST(ProgressPace, FastLoopsPumpOncePerFrameAndShowTheirEnd) {
  constexpr int kSteps = 3000;
  for (const bool sink : {false, true}) {
    SCOPED_TRACE(sink ? "sink" : "window");
    ProgressWndSink transfer(nullptr, "Reading from Corrant.net...", "Reading...");
    CProgressWnd own(nullptr, QStringLiteral("Reading from Corrant.net..."));
    CProgressWnd& wnd = sink ? transfer.Window() : own;
    if (sink) transfer.SetRange(0, kSteps);
    else wnd.SetRange(0, kSteps, 1);
    QCoreApplication::processEvents();
    PumpCounter counter;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) {
      BusyFor(std::chrono::microseconds(20));
      if (sink) {
        transfer.StepIt();
        transfer.Pump(false);
      } else {
        ASSERT_TRUE(wnd.StepAndPump());
      }
    }
    const auto frames = (std::chrono::steady_clock::now() - start) / FramePace::kFrameInterval;
    EXPECT_GE(counter.pumps, 1);
    EXPECT_LE(counter.pumps, frames + 2);
    EXPECT_EQ(wnd.Position(), kSteps);
    EXPECT_EQ(wnd.Bar()->value(), kSteps);
    EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Reading from Corrant.net... [100%]"));
  }
}

// The sink's finished window stays after its command has returned, until Close or an
// Esc typed into it; then it goes, and what was to run at its close runs.
TEST(ProgressPace, AFinishedWindowStaysUntilCloseOrEscape) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Close");
    auto sink = std::make_unique<ProgressWndSink>(nullptr, "Retrieving Log...", "Done");
    QPointer<CProgressWnd> wnd(&sink->Window());
    bool closed = false;
    ProgressSink::LeaveOpen(std::move(sink), [&] { closed = true; });
    ASSERT_FALSE(wnd.isNull());
    EXPECT_EQ(wnd->CancelButton()->text(), QStringLiteral("&Close"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(wnd && wnd->isVisible());
    QPushButton* close = wnd->CancelButton();
    if (escape) PostEscape(close);
    else PostClick(close);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!closed && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(wnd.isNull());
  }
}

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// A transfer may wait minutes on a slow server: its animation moves, but is drawn a few
// times a second, not at the screen's rate (a busy bar cost about half a core).
TEST(ProgressDlg, TheAnimationMovesAtAFewStepsASecond) {
  ManualResetEvent cancel;
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, &cancel));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  PaintCounter counter;
  dlg.Animation()->installEventFilter(&counter);
  const int first = dlg.Animation()->value();
  QTest::qWait(1000);
  EXPECT_NE(dlg.Animation()->value(), first);
  EXPECT_GE(counter.paints, 1);
  EXPECT_LE(counter.paints, 20);
  EXPECT_TRUE(dlg.IsAnimating());
}
