/*
 * Tests the folder tree and the code list, side by side in a splitter, with both attached as views
 * to a document that is also the configuration model. Picking a tree item sets the document's
 * selected folder, and the list refills from that folder's records. Edits run through scripted
 * dialogs that the list owns. Offline, they change the document directly. Online, they go through
 * a terminal protocol over TCP to a simulated controller. The fixture must set the profile and add
 * both views to the document before their initial updates, and it removes them again before the
 * splitter deletes them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QListView>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QTest>
#include <QHeaderView>

#include "foundation/commands.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "app/main_frame.h"
#include "foundation/document.h"
#include "foundation/profile.h"
#include "link/link_timeouts.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/scoped_profile.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"
#include "views/config_view_support.h"
#include "views/corrant_data.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"
#include "views/program_code_edit.h"
#include "views/views_test_support.h"
#include "widgets/folder_images.h"
#include "support/doc_frames.h"

namespace {

using namespace std::chrono_literals;

// The program's configuration document is both a Document and the model.
class TestConfigDoc : public Document, public ConfigDocument {
 public:
  // Passes model changes on to every attached view, so list cells refresh after an edit without
  // the test calling UpdateAllViews itself.
  void OnValuesChanged() override { UpdateAllViews(nullptr); }
  bool OnNewDocument() override {
    // A failed base call returns false before the model's own NewDocument runs.
    if (!Document::OnNewDocument()) return false;
    NewDocument();
    return true;
  }
};

class ConfigViews : public ::testing::Test {
 protected:
  // The profile goes in first because the views read it during their initial update, for example
  // the ShowSecLvl column switch.
  void SetUp() override {
    EnsureLiterals();
    SetProfile(&profile);
    splitter.addWidget(tree);
    splitter.addWidget(list);
    // The raw pointer stays usable after ownership moves to the list, because the list lives as
    // long as the fixture; tests script the dialogs through it.
    auto owned = std::make_unique<ScriptedDialogs>();
    dialogs = owned.get();
    list->SetEditDialogs(std::move(owned));
    // Views must be attached before OnInitialUpdate so that the update sees the document's folders
    // and selection.
    doc.AddView(tree);
    doc.AddView(list);
    tree->OnInitialUpdate();
    list->OnInitialUpdate();
  }
  // The splitter owns both views and, being declared after the document, is destroyed first;
  // removing the views here keeps the document from holding pointers to deleted widgets.
  void TearDown() override {
    doc.RemoveView(tree);
    doc.RemoveView(list);
    SetProfile(nullptr);
  }
  // Relies on the tree passing its current item on to the document's selected folder and from
  // there to the list.
  void SelectFolder(int folder) { tree->setCurrentItem(tree->ItemOfFolder(folder)); }
  QString Cell(int row, int column) { return list->topLevelItem(row)->text(column); }
  // Gives -1 when the list has no current item, for example in an empty folder.
  int CurrentRow() { return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1; }
  // Linear search by the definition's long name; gives -1 when the shown folder has no such code.
  int RowOf(const char* long_name) {
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      if (std::strcmp(list->RecordOfRow(r)->m_pDef->long_name, long_name) == 0) return r;
    return -1;
  }
  // Sends only a key press, delivered synchronously; no release follows.
  void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }

  MemoryProfile profile;
  ScriptedMessages messages;
  TestConfigDoc doc;
  QSplitter splitter;
  // Created with new because the splitter takes ownership in SetUp.
  CDirectoryTreeView* tree = new CDirectoryTreeView;
  CParamListView* list = new CParamListView;
  ScriptedDialogs* dialogs = nullptr;
};

// A new window shows ten top-level folders, selects folder 1 and shows its four codes with empty
// values, since nothing has been read yet.
TEST_F(ConfigViews, NewWindowShowsPulseOutputs) {
  ASSERT_EQ(tree->topLevelItemCount(), 10);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Configuration");
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4);
  EXPECT_EQ(tree->topLevelItem(9)->text(0), "Recipe");
  EXPECT_EQ(tree->topLevelItem(9)->child(2)->text(0), "Recipe 3");
  EXPECT_EQ(tree->currentItem()->text(0), "Pulse Outputs");
  EXPECT_EQ(doc.m_nSelectedFolder, 1);
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(Cell(0, 0), "101 Pulse Output Function");
  EXPECT_EQ(Cell(0, 1), "");  // nothing read yet
  EXPECT_EQ(list->columnCount(), 3);
  EXPECT_EQ(CurrentRow(), 0);
  // Later updates leave the tree as it is.
  SelectFolder(7);
  doc.UpdateAllViews(nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Volume Accuracy");
}

// A second tree's initial update takes its selection from the document's selected folder (16)
// instead of the default folder 1.
TEST_F(ConfigViews, SecondWindowShowsTheChosenFolder) {
  SelectFolder(16);
  CDirectoryTreeView second;
  doc.AddView(&second);
  second.OnInitialUpdate();
  EXPECT_EQ(second.topLevelItemCount(), 10);
  EXPECT_EQ(second.currentItem()->text(0), "Recipe 3");
  EXPECT_EQ(doc.m_nSelectedFolder, 16);
  doc.RemoveView(&second);
}

// Folder 16 lists ten records; the first one is the folder's head record, and both ends of the
// range belong to instance 2.
TEST_F(ConfigViews, SelectionIsBroadcast) {
  SelectFolder(16);
  EXPECT_EQ(doc.m_nSelectedFolder, 16);
  ASSERT_EQ(list->topLevelItemCount(), 10);
  EXPECT_EQ(list->RecordOfRow(0), doc.m_pFolderHead[16]);
  EXPECT_EQ(list->RecordOfRow(0)->m_nInstance, 2);
  EXPECT_EQ(list->RecordOfRow(9)->m_nInstance, 2);
}

// A value within the options shows its option text, one past them shows the bare number, and a
// read-only date shows with a trailing space and "Read Only" in the access column.
TEST_F(ConfigViews, RowTexts) {
  DBParam& input = *FindRecord(doc, "201 Input 1 (DC)");
  input.m_bValid = 1;
  doc.SetValueFromText(input, "1");
  DBParam& date = *FindRecord(doc, "101 Date{O}", 5);
  date.m_bValid = 1;
  doc.SetValueFromText(date, "12/01/26");
  SelectFolder(2);
  EXPECT_EQ(Cell(0, 1), "01 Security");
  EXPECT_EQ(Cell(0, 2), " ");
  doc.SetValueFromText(input, "99");  // past the options: the value alone
  doc.UpdateAllViews(nullptr);
  EXPECT_EQ(Cell(0, 1), "99");
  SelectFolder(5);
  EXPECT_EQ(Cell(0, 0), "101 Date");
  EXPECT_EQ(Cell(0, 1), "12/01/26 ");
  EXPECT_EQ(Cell(0, 2), "Read Only");

  // The profile is read again on the next update, which adds a fourth column; a code with no
  // security level shows N/A there.
  profile.WriteInt("ParamView", "ShowSecLvl", 1);
  doc.SetSecurityLevel(date, 2);
  doc.UpdateAllViews(nullptr);
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->headerItem()->text(3), "Sec. Lvl");
  EXPECT_EQ(Cell(0, 3), "2");
  EXPECT_EQ(Cell(RowOf("164 Level for Security Input"), 3), "N/A");
}

// Folders 13 and 0 have no rows and no current item. Moving from row 3 of folder 16 to folder 20
// keeps row 3, while moving to folder 5 starts again at row 0.
TEST_F(ConfigViews, EmptyFolderAndRowKeeping) {
  SelectFolder(13);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_EQ(list->currentItem(), nullptr);
  SelectFolder(0);
  EXPECT_EQ(list->topLevelItemCount(), 0);

  SelectFolder(16);
  list->setCurrentItem(list->topLevelItem(3));
  SelectFolder(20);
  EXPECT_EQ(CurrentRow(), 3);
  SelectFolder(5);
  EXPECT_EQ(CurrentRow(), 0);
}

// With connection state 1 there is no link. A cancelled dialog changes nothing, and an accepted
// one writes "12.5" into the document, shown as 012.50, and marks the record valid; runs counts
// both dialog openings.
TEST_F(ConfigViews, OfflineEdits) {
  doc.ConnectionState = 1;
  SelectFolder(1);
  dialogs->ok = false;
  EXPECT_FALSE(list->EditRow(1));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Cell(1, 1), "");

  dialogs->ok = true;
  dialogs->change = [](ParamEditFields& f) { f.new_value = "12.5"; };
  list->setCurrentItem(list->topLevelItem(1));
  Key(list, Qt::Key_Return);
  EXPECT_EQ(dialogs->runs, 2);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Cell(1, 1), "012.50");
  EXPECT_EQ(list->RecordOfRow(1)->m_bValid, 1);
}

// Enter on a read-only code shows the fixed message and never opens the edit dialog.
TEST_F(ConfigViews, ReadOnlyCodeShowsTheMessage) {
  SelectFolder(5);
  list->setCurrentItem(list->topLevelItem(0));
  Key(list, Qt::Key_Return);
  EXPECT_EQ(dialogs->runs, 0);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kReadOnlyCodeMessage});
}

// The program's document with its device session, whose link the test sets itself.
class TestSessionDoc : public Document, public DeviceSession {
 public:
  // Keeps the views in step with values written back after a device command.
  void OnValuesChanged() override { UpdateAllViews(nullptr); }
};

// Runs against a controller simulated on loopback TCP with short link timeouts. The edit sends the
// value first and then the security level: security_index 1 goes out as "XC CF 102 2". The device
// counts as busy only while the dialog is open.
TEST(ConfigViewsOnline, EditThroughTheDocumentsLink) {
  EnsureLiterals();
  ScopedProfile profile;
  ScriptedMessages messages;
  ScopedLinkTimeouts timeouts(LinkTimeouts{300ms, 300ms, 150ms});
  SimulatedController controller;
  controller.SetCode("CF", 102, "001.00", 0);
  const int port = controller.StartTcp();
  // Each call opens a new protocol on a new connection to the same controller, so the neighbour
  // document below shares the device but not the link.
  auto link = [port] {
    return std::make_unique<TerminalProtocol>(std::make_unique<TCPPort>("127.0.0.1", port), kTerminalProtocolType, 1);
  };
  TestSessionDoc doc;
  doc.m_pProtocol = link();
  doc.ConnectionState = 2;
  CParamListView list;
  auto owned = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* dialogs = owned.get();
  list.SetEditDialogs(std::move(owned));
  doc.AddView(&list);
  list.OnInitialUpdate();
  bool busy_meanwhile = false;
  // Records the busy flag from inside the dialog to show that the device is held for the whole
  // edit.
  dialogs->change = [&](ParamEditFields& f) {
    busy_meanwhile = doc.IsDeviceBusy();
    f.new_value = "3.25";
    f.security_index = 1;
  };
  ASSERT_TRUE(list.EditRow(1));
  EXPECT_TRUE(busy_meanwhile);
  EXPECT_FALSE(doc.IsDeviceBusy());
  EXPECT_EQ(controller.Commands(), (std::vector<std::string>{"PC CF 102 3.25", "XC CF 102 2"}));
  EXPECT_EQ(list.topLevelItem(1)->text(1), "003.25");
  EXPECT_TRUE(doc.IsModified());

  // While another device command runs, an edit does not start.
  {
    // While the same document is held busy, EditRow fails before opening a dialog, so runs stays
    // at 1.
    DeviceBusyScope other(&doc);
    EXPECT_FALSE(list.EditRow(1));
  }
  EXPECT_EQ(dialogs->runs, 1);

  // While a command of another document on the same controller runs, Enter on a row is
  // refused with the busy message and nothing is sent.
  {
    // Holding a second document busy on the same controller is enough to refuse this document's
    // edit: the busy message appears, and the controller still has only its two earlier commands.
    TestSessionDoc neighbour;
    neighbour.m_pProtocol = link();
    DeviceBusyScope held(&neighbour);
    list.setCurrentItem(list.topLevelItem(1));
    QTest::keyClick(&list, Qt::Key_Return);
  }
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Corrant.net is busy with another command"});
  EXPECT_EQ(dialogs->runs, 1);
  EXPECT_EQ(controller.Commands().size(), 2u);
  // The list is declared after the document and is destroyed first, so it is detached here.
  doc.RemoveView(&list);
}

// A drag from folder 16 carries a payload that decodes back to 16, and folder 16 may not be
// dropped on folder 5.
TEST_F(ConfigViews, TreeDragsFolderData) {
  std::unique_ptr<QMimeData> data(CDirectoryTreeView::MakeDragData(tree->ItemOfFolder(16)));
  ASSERT_TRUE(data->hasFormat(kCorrantDataMimeType));
  EXPECT_EQ(DecodeCorrantFolder(data->data(kCorrantDataMimeType).toStdString()), 16);
  EXPECT_FALSE(CDirectoryTreeView::CanDropOn(16, tree->ItemOfFolder(5)));
}

TEST_F(ConfigViews, TabSwitchesPanes) {
  // The window must be shown and active for focus changes to take effect and for hasFocus to
  // report them.
  splitter.show();
  splitter.activateWindow();
  list->setFocus();
  QApplication::processEvents();
  Key(list, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(tree->hasFocus());
  Key(tree, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(list->hasFocus());
}

// The List style hides the value column and keeps the names; Details shows the column again.
TEST_F(ConfigViews, ListStylesShowNamesAlone) {
  list->SetListStyle(CodeListStyle::Style::List);
  doc.UpdateAllViews(nullptr);
  EXPECT_TRUE(list->isColumnHidden(1));
  EXPECT_FALSE(list->isColumnHidden(0));
  list->SetListStyle(CodeListStyle::Style::Details);
  EXPECT_FALSE(list->isColumnHidden(1));
  EXPECT_EQ(list->GetListStyle(), CodeListStyle::Style::Details);
}

// In an icon style, focus sits on the icon view, which shares the list's rows and current row. So
// Right moves to row 1, Enter edits that row offline, and Tab still moves to the tree.
TEST_F(ConfigViews, IconStylesEditWithEnterAndSwitchPanesWithTab) {
  splitter.show();
  QApplication::setActiveWindow(&splitter);
  doc.ConnectionState = 1;
  dialogs->change = [](ParamEditFields& f) { f.new_value = "12.5"; };
  list->SetListStyle(CodeListStyle::Style::SmallIcons);
  list->setFocus();
  QApplication::processEvents();
  QListView* icons = list->IconView();
  ASSERT_NE(icons, nullptr);
  EXPECT_TRUE(icons->hasFocus());
  EXPECT_TRUE(list->hasFocus());  // the list's focus is its icon view's
  QTest::keyClick(icons, Qt::Key_Right);  // the icons share the list's rows and its current row
  EXPECT_EQ(CurrentRow(), 1);
  QTest::keyClick(icons, Qt::Key_Return);
  EXPECT_EQ(dialogs->runs, 1);
  EXPECT_EQ(Cell(1, 1), "012.50");
  QTest::keyClick(icons, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(tree->hasFocus());
}

// Opens the delegate's protected hook to see what a row of the icon view is drawn with.
struct DelegateOptions : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};

// Draws the icon at 16x16 in one fixed format, so two icons can be compared pixel by pixel
// whatever their source format.
QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

// Out-of-range indices such as -1 and kFolderImageCount fall back to image 0. Each top-level
// folder and its children show FolderImage of the folder's index.
TEST_F(ConfigViews, TreeAndIconViewShowTheirOwnPictures) {
  // Ten pictures, each 16x16 and each unlike every other.
  for (int i = 0; i < kFolderImageCount; ++i) {
    ASSERT_EQ(FolderImage(i).availableSizes(), QList<QSize>{QSize(16, 16)}) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(Picture(FolderImage(i)), Picture(FolderImage(j))) << i << " " << j;
  }
  EXPECT_EQ(FolderImage(-1).cacheKey(), FolderImage(0).cacheKey());
  EXPECT_EQ(FolderImage(kFolderImageCount).cacheKey(), FolderImage(0).cacheKey());

  // "Configuration" and its children show the closed folder, the single folders one
  // picture each, the recipes the open folder.
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    EXPECT_EQ(Picture(top->icon(0)), Picture(FolderImage(i))) << i;
    for (int c = 0; c < top->childCount(); ++c)
      EXPECT_EQ(Picture(top->child(c)->icon(0)), Picture(FolderImage(i))) << i << " " << c;
  }

  // Every row of the icon view shows the small page, in either size.
  for (auto style : {CodeListStyle::Style::SmallIcons, CodeListStyle::Style::LargeIcons}) {
    list->SetListStyle(style);
    QListView* icons = list->IconView();
    ASSERT_NE(icons, nullptr);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(icons->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
      QStyleOptionViewItem option;
      (delegate->*&DelegateOptions::initStyleOption)(&option, icons->model()->index(r, 0));
      EXPECT_TRUE(option.features & QStyleOptionViewItem::HasDecoration);
      EXPECT_EQ(option.icon.cacheKey(), RecordImage().cacheKey()) << r;
    }
  }
  EXPECT_NE(Picture(RecordImage()), Picture(FolderImage(0)));
}

// The first column starts 180 pixels wide. A drag of 80 pixels on its border widens it, and the
// width survives a folder change and the added security column, which starts at 120.
TEST_F(ConfigViews, ColumnWidthsSetByTheUserSurviveAFolderChange) {
  splitter.resize(900, 400);
  splitter.show();
  QApplication::processEvents();
  QWidget* header = list->header()->viewport();
  // The last pixel of column 0, where the header's resize handle catches the press.
  const int edge = list->columnWidth(0) - 1;  // the border between the first two columns
  ASSERT_EQ(edge, 179);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, 5));
  QTest::mouseMove(header, QPoint(edge + 40, 5));
  QTest::mouseMove(header, QPoint(edge + 80, 5));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 80, 5));
  const int widened = list->columnWidth(0);
  EXPECT_GT(widened, 230);
  SelectFolder(5);
  EXPECT_EQ(list->columnWidth(0), widened);
  // The security column appears with its own width; the others keep theirs.
  profile.WriteInt("ParamView", "ShowSecLvl", 1);
  doc.UpdateAllViews(nullptr);
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->columnWidth(0), widened);
  EXPECT_EQ(list->columnWidth(3), 120);
}

// The list enables print preview; the tree does not handle save, so OnUpdateCommand returns false
// for it.
TEST_F(ConfigViews, PrintCommandsAreEnabled) {
  CmdUI ui;
  ui.id = cmd::kFilePrintPreview;
  EXPECT_TRUE(list->OnUpdateCommand(ui));
  EXPECT_TRUE(ui.enabled);
  ui = CmdUI{};
  ui.id = cmd::kFileSave;
  EXPECT_FALSE(tree->OnUpdateCommand(ui));
}

// Opening a document with an empty path builds a frame whose splitter holds the tree at index 0
// and the list at index 1, with folder 1 already selected.
TEST(ConfigFrame, NewDocumentWindowShowsBothPanes) {
  EnsureLiterals();
  ScriptedMessages messages;
  CMultiDocTemplate config_template(
      128, "\nCorrant\nCorrant\nCorrant Files (*.cr)\n.cr\nTolvane.Document\nCorrant Document",
      [] { return std::make_unique<TestConfigDoc>(); },
      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* { return new CMainFrame(t, d); });
  Document* doc = config_template.OpenDocumentFile("", false);
  ASSERT_NE(doc, nullptr);
  auto* frame = qobject_cast<CMainFrame*>(FrameOf(doc));
  ASSERT_NE(frame, nullptr);
  auto* tree = qobject_cast<CDirectoryTreeView*>(frame->Splitter()->widget(0));
  auto* list = qobject_cast<CParamListView*>(frame->Splitter()->widget(1));
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Pulse Outputs");
  EXPECT_EQ(ConfigModelOf(doc)->m_nSelectedFolder, 1);
  EXPECT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(frame->GetListView(), list);
  config_template.CloseDocument(doc);
  // Runs any deferred deletions that the close queued, so the frame's widgets go before the test
  // ends.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
