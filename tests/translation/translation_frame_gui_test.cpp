// The translation document kind in the program: its New command, its frame and menus,
// and the backup of an upgraded file when it opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/app_fixture.h"
#include "foundation/commands.h"
#include "foundation/file_io.h"
#include "translation/trans_view.h"
#include "translation/translation_document.h"
#include "translation_test_support.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "support/doc_frames.h"

namespace {

using namespace translation_test;

// The texts of a menu's entries, separators left out.
QStringList MenuTexts(CDocFrame& frame, const QString& title) {
  // Collects entries from every top-level menu-bar action whose text equals title exactly,
  // mnemonic ampersand included, so "&Edit" matches but "Edit" would not. A missing menu gives an
  // empty list, and two menus with the same title would have their entries joined in order.
  QStringList out;
  for (QAction* top : frame.menuBar()->actions()) {
    // Top-level actions without a submenu are skipped, so only real menus add entries.
    if (top->text() != title || top->menu() == nullptr) continue;
    for (QAction* a : top->menu()->actions())
      if (!a->isSeparator()) out << a->text();
  }
  return out;
}

using TranslationFrame = AppFixture;

// Start is expected to open a configuration document. Its frame's New Translation command must
// then create exactly one document in the translation template, with its own frame, tree view,
// menus and enabled commands.
TEST_F(TranslationFrame, NewTranslationOpensItsFrameWithItsMenus) {
  ASSERT_TRUE(Start());
  CDocFrame* main = FrameOf(app->m_pConfigTemplate->Documents().front());
  ASSERT_NE(main, nullptr);
  // Enabled states are refreshed before isEnabled is read, so the assertion sees each command's
  // current state.
  main->UpdateCommands();
  QAction* new_translation = main->Action(cmd::kFileNewTranslation);
  EXPECT_EQ(new_translation->text(), "&Translation ");
  ASSERT_TRUE(new_translation->isEnabled());
  new_translation->trigger();

  // Id 9 is the same id the transfer tests give their own translation template.
  CMultiDocTemplate* translations = app->FindTemplate(9);
  ASSERT_NE(translations, nullptr);
  EXPECT_EQ(translations->Strings().filter_name, "Corrant.net Translation File (*.LGT)");
  ASSERT_EQ(translations->Documents().size(), 1u);
  auto* doc = dynamic_cast<CTranslation*>(translations->Documents().front());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_strName, "New Translation");
  CDocFrame* frame = FrameOf(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), "Lang1 - Tolvane");
  auto* view = qobject_cast<CTransView*>(frame->centralWidget());
  ASSERT_NE(view, nullptr);
  // The new document's view lists 1803 top-level rows.
  EXPECT_EQ(view->topLevelItemCount(), 1803);

  EXPECT_EQ(MenuTexts(*frame, "&Edit"),
            (QStringList{"Cu&t", "&Copy", "&Paste", "&Find...", "&Read all translation entries from Corrant.net",
                         "&Dump translated text to Corrant.net"}));
  EXPECT_EQ(MenuTexts(*frame, "&Options"), (QStringList{"&General...", "&Options for this Translation.."}));  // G: every command has its key
  // The frame's commands are refreshed once it is shown: Cut starts disabled, while Find, the
  // translation options and Print are enabled for a new, empty translation.
  frame->UpdateCommands();
  EXPECT_FALSE(frame->Action(cmd::kEditCut)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kEditFind)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kTranslationOptions)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kFilePrint)->isEnabled());
  // A configuration document is open: the transfers are offered.
  EXPECT_TRUE(frame->Action(cmd::kReadAll)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kDumpAll)->isEnabled());
}

// A file with the 0.23 version word is opened through the application. It must show the two
// notices, copy the untouched bytes to a .LXB file beside it, rewrite the .LGT with the 0.24 word
// and leave the document unmodified.
TEST_F(TranslationFrame, OpeningAnOlderFileBacksItUpAndSavesTheUpgrade) {
  ASSERT_TRUE(Start());
  // The input comes from the hand-built LgtFile with character set 1, so the program's own writer
  // plays no part in it.
  const std::vector<uint8_t> original = LgtFile(kVersion023, 1, "Old", NumberedTexts(1804));
  const std::string path = dir.File("russian.LGT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, original, &error)) << error;

  auto* doc = dynamic_cast<CTranslation*>(app->OpenDocumentFile(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"This file is from a previous revision. It will be updated now.",
                                                        "Original file backed up with extension .LXB"}));
  std::vector<uint8_t> backup;
  ASSERT_TRUE(ReadWholeFile(dir.File("russian.LXB"), &backup, &error)) << error;
  // The backup must equal the original byte for byte.
  EXPECT_EQ(backup, original);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(ReadWholeFile(path, &saved, &error)) << error;
  // LgtFile writes words low byte first after the 4-byte signature, so bytes 4 and 7 are the
  // lowest and highest bytes of kVersion024.
  ASSERT_GT(saved.size(), 8u);
  EXPECT_EQ(saved[4], 0x8F);  // the version word of 0.24
  EXPECT_EQ(saved[7], 0x3E);
  EXPECT_FALSE(doc->IsModified());
  auto* view = qobject_cast<CTransView*>(FrameOf(doc)->centralWidget());
  ASSERT_NE(view, nullptr);
  // Row 485 shows the text that sat at index 483 in the old file, so the upgrade does not keep
  // every old entry at its old index.
  EXPECT_EQ(view->topLevelItem(485)->text(1), "T483");
  // The character set 1 written into the file selects this list font.
  EXPECT_EQ(view->ListFontFace(), "KTV 866 Bold (DOS Cyrillic)");
}

}  // namespace
