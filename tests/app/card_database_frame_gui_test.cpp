// The card database in the program: its New command, its menu, and its file opened,
// changed and saved through the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "app/app_fixture.h"
#include "app/app_options_dlg.h"
#include "carddb/database_doc.h"
#include "carddb/database_view.h"
#include "foundation/commands.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "widgets/main_window.h"
#include "support/doc_frames.h"

namespace {

QStringList MenuTexts(CDocFrame& frame, const QString& title) {
  QStringList texts;
  for (QAction* a : frame.menuBar()->actions())
    if (a->text() == title)
      for (QAction* item : a->menu()->actions())
        if (!item->isSeparator()) texts << item->text();
  return texts;
}

}  // namespace

using CardDatabaseFrame = AppFixture;

TEST_F(CardDatabaseFrame, NewCommandOpensAnEmptyCardList) {
  ASSERT_TRUE(Start());
  auto* config_frame = FrameOf(app->m_pConfigTemplate->Documents().front());
  ASSERT_NE(config_frame, nullptr);
  config_frame->UpdateCommands();
  ASSERT_TRUE(config_frame->Action(cmd::kFileNewDatabase)->isEnabled());
  config_frame->Action(cmd::kFileNewDatabase)->trigger();

  CMultiDocTemplate* cards = app->FindTemplate(11);
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->Documents().size(), 1u);
  Document* doc = cards->Documents().front();
  EXPECT_EQ(doc->GetTitle(), "DDB_1");
  CDocFrame* frame = FrameOf(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), "DDB_1 - Tolvane");
  EXPECT_NE(qobject_cast<CDatabaseView*>(frame->centralWidget()), nullptr);
  EXPECT_EQ(MenuTexts(*frame, "&Edit"),
            (QStringList{"&Delete Card", "&Find...", "&Read all driver card entries from Corrant.net",
                         "Du&mp driver card database to Corrant.net"}));
  frame->UpdateCommands();
  // A configuration document is open: the transfers are offered.
  EXPECT_TRUE(frame->Action(cmd::kReadAll)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kDumpAll)->isEnabled());
  EXPECT_FALSE(frame->Action(cmd::kEditCut)->isEnabled());  // the new-card row is focused
  EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CardDatabaseFrame, OpensChangesAndSavesADdtFile) {
  ASSERT_TRUE(Start());
  const std::string path = dir.File("cards.DDT");
  const std::string file = "B1,,,,0000\nA2,North,,,0042\n\nC3,,,,0001";  // unsorted, LF, no last line end
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(file.begin(), file.end()), &error));

  auto* doc = dynamic_cast<CDatabase*>(app->OpenDocumentFile(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetCount(), 3);
  CDocFrame* frame = FrameOf(doc);
  auto* view = qobject_cast<CDatabaseView*>(frame->centralWidget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->rowCount(), 4);
  EXPECT_EQ(view->CellText(0, 3), "North");

  // The first card deleted with the full stop, then saved with Ctrl+S.
  QApplication::setActiveWindow(frame);
  view->setFocus();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(0, 0).center());
  QTest::keyClick(view, Qt::Key_Period);
  EXPECT_TRUE(doc->IsModified());
  QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(ReadTextFile(path), "B1,,,,0000\r\nC3,,,,0001\r\n");
  EXPECT_TRUE(messages.texts().empty());

  // A file that is not a card database opens nothing.
  const std::string bad = dir.File("bad.DDT");
  const std::string bytes("AB,,,,0001\0\r\n", 13);
  ASSERT_TRUE(WriteFileAtomically(bad, std::vector<uint8_t>(bytes.begin(), bytes.end()), &error));
  EXPECT_EQ(app->OpenDocumentFile(bad), nullptr);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Unexpected file format (line 1 holds a zero byte). Nothing was loaded.\n" + bad});
  EXPECT_EQ(app->FindTemplate(11)->Documents().size(), 1u);
}

// A file named with national letters (UTF-8, as the file system spells them) shows its
// name in its window's title.
TEST_F(CardDatabaseFrame, AFileNamedWithNationalLettersShowsItsName) {
  ASSERT_TRUE(Start());
  const std::string path = dir.File("\xC5\xBElu\xC5\xA5\xC3\xA1k.DDT");
  const std::string file = "A1,,,,0001\r\n";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(file.begin(), file.end()), &error));
  Document* doc = app->OpenDocumentFile(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(FrameOf(doc)->windowTitle(), QString::fromUtf16(u"\u017Elu\u0165\u00E1k.DDT - Tolvane"));
  EXPECT_TRUE(messages.texts().empty());
}

// The cards show in the code page of the general options: choosing another one in the
// options redraws an open card list in it; the bytes stay as the file holds them.
TEST_F(CardDatabaseFrame, TheOptionsCodePageRedrawsTheCardList) {
  ASSERT_TRUE(Start());
  const std::string path = dir.File("cyrillic.DDT");
  const std::string file = "A1,\x88\xA2\xA0\xAD,,,0001\r\n";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(file.begin(), file.end()), &error));
  auto* doc = dynamic_cast<CDatabase*>(app->OpenDocumentFile(path));
  ASSERT_NE(doc, nullptr);
  auto* view = qobject_cast<CDatabaseView*>(FrameOf(doc)->centralWidget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CellText(0, 3), QString::fromUtf16(u"\u0142\u00F3\u00E1\u015F"));  // as code page 852

  QTimer::singleShot(0, [this] {
    QComboBox* sets = app->m_pOptionsDlg->Combo(1030);
    sets->setFocus();
    QTest::keyClick(sets, Qt::Key_Down);
    EXPECT_EQ(sets->currentText(), "Cyrillic (DOS 866)");
    app->m_pOptionsDlg->accept();
  });
  app->OnAppOptions();
  EXPECT_EQ(view->CellText(0, 3), QString::fromUtf16(u"\u0418\u0432\u0430\u043D"));
  EXPECT_EQ(doc->Records(), std::vector<std::string>{"A1,\x88\xA2\xA0\xAD,,,0001"});
  EXPECT_TRUE(messages.texts().empty());
}
