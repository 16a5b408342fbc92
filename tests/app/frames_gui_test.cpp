// The frames: the close rules, the main-window rule, the enable rules of the commands and
// the status panes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QListView>
#include <QSplitter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QToolBar>
#include <QToolButton>

#include "foundation/commands.h"
#include "widgets/doc_template.h"
#include "app/main_frame.h"
#include "widgets/main_window.h"
#include "config/tolvane_doc.h"
#include "foundation/file_io.h"
#include "foundation/profile.h"
#include "link/comm_settings.h"
#include "views/param_list_view.h"
#include "app_fixture.h"
#include "support/doc_frames.h"
#include "support/modal_dialogs.h"

namespace {

CMainFrame* MainFrameOf(Document* doc) { return qobject_cast<CMainFrame*>(FrameOf(doc)); }

class DesignerView : public QWidget, public View {};

// The designers, each opened by its File New command.
struct DesignerKind {
  const char* name;
  int new_command;
};
constexpr DesignerKind kDesigners[] = {{"report", cmd::kFileNewReport},
                                       {"display", cmd::kFileNewDisplay},
                                       {"equation set", cmd::kFileNewEquationSet},
                                       {"translation", cmd::kFileNewTranslation},
                                       {"card database", cmd::kFileNewDatabase}};

// Runs a File New command in `from` and returns the frame it opened.
CDocFrame* OpenNew(CDocFrame* from, int new_command) {
  const auto before = CDocFrame::AllFrames();
  from->RouteCommand(new_command);
  for (CDocFrame* f : CDocFrame::AllFrames())
    if (std::find(before.begin(), before.end(), f) == before.end()) return f;
  return nullptr;
}

// Whether the toolbar button of command `id` can be pressed, as the frame shows it now.
bool ToolbarEnabled(CDocFrame* frame, int id) {
  auto* bar = frame->findChild<QToolBar*>(QStringLiteral("toolbar"));
  QWidget* button = bar ? bar->widgetForAction(frame->Action(id)) : nullptr;
  return button != nullptr && button->isEnabled();
}

// Whether the Edit menu's entry of command `id` can be chosen: the menu is opened with
// Alt+E as a user opens it, read, and closed.
bool EditMenuEnabled(CDocFrame* frame, int id) {
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  QTest::keyClick(frame, Qt::Key_E, Qt::AltModifier);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (popup == nullptr) {
    ADD_FAILURE() << "Alt+E opened no menu";
    return false;
  }
  bool enabled = false;
  bool found = false;
  for (QAction* a : popup->actions())
    if (a->data().toInt() == id) {
      found = true;
      enabled = a->isEnabled();
    }
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_TRUE(found) << "no entry " << id << " in " << popup->title().toStdString();
  return enabled;
}

}  // namespace

using Frames = AppFixture;

TEST_F(Frames, ClosingTheOnlyFrameAsksToSaveAndEndsTheProgram) {
  ASSERT_TRUE(Start());
  Document* doc = app->m_pConfigTemplate->Documents().front();
  doc->SetModifiedFlag();
  messages.Answer(MsgResult::No);
  MainFrameOf(doc)->close();
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Save changes to Corrant.net Config1?"});
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(Frames, AFrameWhoseDocumentRefusesStaysAndTheOthersToo) {
  ASSERT_TRUE(Start());
  Document* second = app->OnFileNew();
  EXPECT_EQ(MainWindowWidget(), MainFrameOf(second));  // the newest frame is the main window
  second->SetModifiedFlag();
  messages.Answer(MsgResult::Cancel);
  MainFrameOf(second)->close();
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  EXPECT_TRUE(MainFrameOf(second)->isVisible());
  EXPECT_EQ(exits, 0);
}

// The close box: the window system's close, delivered as such. A box shown while it is
// still being delivered is mapped but never drawn on X11, so the frame answers it once the
// delivery is over; two clicks before then ask once.
TEST_F(Frames, TheCloseBoxIsAnsweredOnceItsDeliveryIsOver) {
  // A second question, answered by its first button (Yes), would open Save As.
  UnexpectedDialogGuard guard;
  ASSERT_TRUE(Start());
  Document* first = app->m_pConfigTemplate->Documents().front();
  Document* second = app->OnFileNew();
  first->SetModifiedFlag();
  messages.Answer(MsgResult::Cancel);
  QPointer<CMainFrame> frame = MainFrameOf(first);
  for (int click = 0; click < 2; ++click) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(frame, &close);
    EXPECT_TRUE(messages.texts().empty());
  }
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Save changes to Corrant.net Config1?"});
  // Cancel: both documents stay.
  EXPECT_FALSE(frame.isNull());
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  EXPECT_FALSE(MainFrameOf(second) == nullptr);
  EXPECT_EQ(exits, 0);
}

TEST_F(Frames, ClosingOneOfTwoClosesOnlyThatDocument) {
  ASSERT_TRUE(Start());
  Document* first = app->m_pConfigTemplate->Documents().front();
  Document* second = app->OnFileNew();
  MainFrameOf(second)->close();
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_EQ(app->m_pConfigTemplate->Documents().front(), first);
  EXPECT_EQ(MainWindowWidget(), nullptr);  // until a frame gains the focus
  EXPECT_TRUE(MainFrameOf(first)->isVisible());
  MainFrameOf(first)->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return MainWindowWidget() == MainFrameOf(first); }, std::chrono::seconds(5)));
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Frames, DeviceTransfersNeedAnOpenConfigurationDocument) {
  ASSERT_TRUE(Start());
  auto designer = std::make_unique<CPowerDocTemplate>(
      7, "\nReport\nCorrant.net Report Definition File\nCorrant.net Report Definition File (*.RPT)\n.RPT\n",
      [] { return std::make_unique<Document>(); },
      [](CMultiDocTemplate& t, Document& d) {
        auto* f = new CDocFrame(t, d);
        f->SetClientFactory([](CDocFrame&) { return new DesignerView; });
        return f;
      });
  CPowerDocTemplate* reports = designer.get();
  app->AddDocTemplate(std::move(designer));
  Document* report = reports->OpenDocumentFile("");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetTitle(), "Report1");
  CDocFrame* report_frame = FrameOf(report);
  ASSERT_NE(report_frame, nullptr);

  report_frame->UpdateCommands();
  EXPECT_TRUE(report_frame->Action(cmd::kReadAll)->isEnabled());
  app->m_pConfigTemplate->CloseDocument(app->m_pConfigTemplate->Documents().front());
  report_frame->UpdateCommands();
  EXPECT_FALSE(report_frame->Action(cmd::kReadAll)->isEnabled());
  EXPECT_FALSE(report_frame->Action(cmd::kDumpAll)->isEnabled());
  app->OnFileNew();
  EXPECT_TRUE(report_frame->Action(cmd::kReadAll)->isEnabled());
  EXPECT_TRUE(report_frame->Action(cmd::kDumpAll)->isEnabled());
}

// Every designer's Read and Dump follow the open configuration documents, in the Edit menu
// and on the toolbar alike, whichever window opened or closed last.
TEST_F(Frames, DesignersReadAndDumpExactlyWhileAConfigurationDocumentIsOpen) {
  ASSERT_TRUE(Start());
  Document* config = app->m_pConfigTemplate->Documents().front();
  for (const DesignerKind& kind : kDesigners) {
    SCOPED_TRACE(kind.name);
    CDocFrame* designer = OpenNew(FrameOf(config), kind.new_command);
    ASSERT_NE(designer, nullptr);
    struct Step {
      const char* when;
      std::function<void()> act;
      bool enabled;
    };
    CDocFrame* second = nullptr;
    const Step steps[] = {
        {"opened beside one", [] {}, true},
        {"its configuration closed", [&] { FrameOf(config)->close(); }, false},
        {"a second opened without one", [&] { second = OpenNew(designer, kind.new_command); }, false},
        {"a configuration opened", [&] { config = app->OnFileNew(); }, true},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.when);
      step.act();
      ASSERT_EQ(app->m_pConfigTemplate->Documents().size(), step.enabled ? 1u : 0u);
      for (CDocFrame* frame : {designer, second}) {
        if (frame == nullptr) continue;
        for (int id : {cmd::kReadAll, cmd::kDumpAll}) {
          EXPECT_EQ(ToolbarEnabled(frame, id), step.enabled) << id;  // before the menu refreshes anything
          EXPECT_EQ(EditMenuEnabled(frame, id), step.enabled) << id;
        }
      }
    }
    for (CDocFrame* frame : {designer, second})
      if (frame != nullptr) frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->GetOpenDocumentCount(), 1);
  }
  EXPECT_TRUE(messages.shown().empty());
}

// A Read or Dump that reaches a designer with no configuration document open (a key
// pressed as the last one closed, a command run directly) says why nothing happens.
TEST_F(Frames, DesignersReadOrDumpWithoutAConfigurationDocumentSaysWhy) {
  ASSERT_TRUE(Start());
  Document* config = app->m_pConfigTemplate->Documents().front();
  std::vector<CDocFrame*> designers;
  for (const DesignerKind& kind : kDesigners) designers.push_back(OpenNew(FrameOf(config), kind.new_command));
  FrameOf(config)->close();
  ASSERT_EQ(app->m_pConfigTemplate->Documents().size(), 0u);
  const std::string why =
      "No configuration document is open. Open or create the configuration document of the Corrant.net controller "
      "first.";
  for (std::size_t i = 0; i < designers.size(); ++i) {
    SCOPED_TRACE(kDesigners[i].name);
    ASSERT_NE(designers[i], nullptr);
    for (int id : {cmd::kReadAll, cmd::kDumpAll}) {
      messages.Clear();
      EXPECT_FALSE(designers[i]->RouteCommand(id));
      EXPECT_EQ(messages.texts(), std::vector<std::string>{why}) << id;
    }
    // The view's own Read, as a menu entry that was still enabled would run it.
    messages.Clear();
    View* view = designers[i]->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->OnCommand(cmd::kReadAll));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{why});
  }
}

TEST_F(Frames, ListStyleCommands) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = MainFrameOf(app->m_pConfigTemplate->Documents().front());
  ASSERT_NE(frame->GetListView(), nullptr);
  struct Case {
    int command;
    bool line_up;
  };
  // Line up only for the icon styles; the style's own command carries the mark.
  const Case cases[] = {{cmd::kViewDetails, false},
                        {cmd::kViewSmallIcons, true},
                        {cmd::kViewList, false},
                        {cmd::kViewLargeIcons, true},
                        {cmd::kViewLargeIcons, true}};  // chosen again, it stays chosen
  for (const Case& c : cases) {
    frame->Action(c.command)->trigger();  // as the menu entry does
    EXPECT_EQ(frame->RouteUpdate(cmd::kViewLineUp).enabled, c.line_up) << c.command;
    EXPECT_EQ(frame->Action(cmd::kViewLineUp)->isEnabled(), c.line_up) << c.command;
    for (int id = cmd::kViewSmallIcons; id <= cmd::kViewDetails; ++id) {
      CmdUI ui = frame->RouteUpdate(id);
      EXPECT_TRUE(ui.enabled);
      EXPECT_EQ(ui.checked, id == c.command) << c.command << " " << id;
      // In the menu: exclusive choices, so each shows a radio mark.
      QAction* style = frame->Action(id);
      ASSERT_NE(style->actionGroup(), nullptr);
      EXPECT_TRUE(style->actionGroup()->isExclusive());
      EXPECT_EQ(style->isChecked(), id == c.command) << c.command << " " << id;
    }
    CmdUI by_name = frame->RouteUpdate(cmd::kViewByName);
    EXPECT_TRUE(by_name.enabled);
    EXPECT_FALSE(by_name.checked);
    EXPECT_FALSE(frame->Action(cmd::kViewByName)->isChecked());
  }
}

TEST_F(Frames, LineUpIconsPutsAMovedIconBackOnTheGrid) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = MainFrameOf(app->m_pConfigTemplate->Documents().front());
  auto* list = qobject_cast<CParamListView*>(frame->Splitter()->widget(1));
  ASSERT_NE(list, nullptr);
  frame->Action(cmd::kViewLargeIcons)->trigger();
  CodeIconView* icons = list->IconView();
  ASSERT_NE(icons, nullptr);
  EXPECT_TRUE(icons->isVisible());
  ASSERT_EQ(icons->model()->rowCount(), 4);
  const QModelIndex second = icons->model()->index(1, 0);
  const QPoint on_grid = icons->visualRect(second).topLeft();
  icons->setPositionForIndex(on_grid + QPoint(237, 151), second);  // where a drag left it
  EXPECT_NE(icons->visualRect(second).topLeft(), on_grid);
  frame->Action(cmd::kViewLineUp)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(icons->visualRect(second).topLeft(), on_grid);
  // Details again: the columns, and the icons gone.
  frame->Action(cmd::kViewDetails)->trigger();
  EXPECT_FALSE(icons->isVisible());
  EXPECT_FALSE(list->isColumnHidden(1));
}
TEST_F(Frames, StatusPanesShowTheConnection) {
  ASSERT_TRUE(Start());
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CMainFrame* frame = MainFrameOf(doc);
  // The new document's check found no protocol for its port.
  EXPECT_EQ(frame->Pane(ID_INDICATOR_POSITION)->text(), QStringLiteral(" ? Comm "));
  const char* const expected[] = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ", " *ONLINE* "};
  for (int state = 0; state <= 4; ++state) {
    doc->ConnectionState = state;
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(frame->Pane(ID_INDICATOR_POSITION)->text(), QString::fromLatin1(expected[state]));
    EXPECT_EQ(frame->Pane(ID_INDICATOR_PORT)->text(), QString());  // no link yet
  }

  // A device named with national letters (UTF-8, as the file system spells them) that is
  // no serial line: the pane names it as it is named.
  const std::string device = dir.File("\xC4\x8Dte\xC4\x8Dka");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(device, std::vector<uint8_t>{'x'}, &error));
  GetProfile().WriteString(kCommSection, "COM1_Device", device);
  GetProfile().WriteString(kCommSection, "COM1", "38400,N,8,1");
  GetProfile().WriteInt(kCommSection, "COM1_Protocol", 0);
  doc->OpenCommLink();
  frame->UpdateCommands();
  EXPECT_EQ(frame->Pane(ID_INDICATOR_PORT)->text(), QStringLiteral("Comm Not Enabled - ") +
                                                        QFile::decodeName(device.c_str()) +
                                                        QStringLiteral(": not a serial line"));
  EXPECT_TRUE(frame->Pane(ID_INDICATOR_PORT)->text().contains(QString::fromUtf16(u"\u010Dte\u010Dka")));
}
