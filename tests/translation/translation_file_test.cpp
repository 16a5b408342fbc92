/*
 * Tests that the translation document writes its .LGT byte layout, resizes the text list to 1804
 * entries, upgrades files of an older revision by inserting empty texts, rejects malformed files
 * without touching the document, and backs up an upgraded file under an .LXB name before saving
 * over it. The fixture gives each test a temporary folder and a message sink whose shown texts the
 * tests check. Files are built with LgtFile and NumberedTexts, then read back through
 * OnOpenDocument, Serialize and OnSaveDocument. The last backup tests add a message sink that
 * watches the files and a file size limit.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include <string>
#include <vector>

#include "dictionary/literals.h"
#include "foundation/archive.h"
#include "foundation/file_io.h"
#include "support/bytes.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "translation/translation_document.h"
#include "translation_test_support.h"

namespace {

using namespace translation_test;

// A load shows the first text for any revision other than the current ones, and adds the second
// when the upgrade does not know that revision.
constexpr char kPreviousRevision[] = "This file is from a previous revision. It will be updated now.";
constexpr char kUnknownRevision[] = "Unable to determine source revision... aborting upgrade";

// Copies n bytes starting at from; from + n must not pass v.size(), since the iterators are not
// checked.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, std::size_t from, std::size_t n) {
  return std::vector<uint8_t>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
}

// Serializes into an in-memory Archive, so the byte layout can be checked without a file.
std::vector<uint8_t> SaveBytes(CTranslation& doc) {
  Archive ar;
  doc.Serialize(ar);
  return ar.Buffer();
}

class TranslationFile : public ::testing::Test {
 protected:
  // A failed write is recorded, but the path is still returned, so the test goes on and fails at
  // the open.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir.File(name);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(path, bytes, &error)) << error;
    return path;
  }
  std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, &bytes, &error)) << path << ": " << error;
    return bytes;
  }
  // stat succeeds for any kind of entry, so this reports only that something exists under the
  // name.
  bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  TempDir dir;
  ScriptedMessages messages;
};

TEST_F(TranslationFile, NewTranslationHasItsNameAndEmptyTexts) {
  CTranslation doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_strName, "New Translation");
  EXPECT_EQ(doc.m_nCharSet, 0);
  // 1803 literal slots plus the end marker's slot at index 1803, as the later tests treat it.
  ASSERT_EQ(doc.m_texts.size(), 1804u);
  for (const std::string& t : doc.m_texts) EXPECT_TRUE(t.empty());
  EXPECT_TRUE(doc.IsEmpty());
  EXPECT_EQ(doc.m_bUpgraded, 0);
}

TEST_F(TranslationFile, StoredBytes) {
  CTranslation doc;
  doc.OnNewDocument();
  doc.m_nCharSet = 1;
  doc.m_strName = std::string(40, 'N');  // 40 characters: all kept, then 3 NULs
  doc.m_texts[0] = "ABC";
  doc.m_texts[1803] = std::string(300, 'x');  // the end marker's slot is saved too

  const std::vector<uint8_t> out = SaveBytes(doc);
  // Header: 30536 = 0x7748 and the version word 0x3E75C28F, little-endian.
  EXPECT_EQ(Slice(out, 0, 8), Bytes({0x48, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E}));
  // The signature fills 26 bytes, 8 to 34; bytes 34 to 94 are not checked here.
  EXPECT_EQ(std::string(out.begin() + 8, out.begin() + 34), "Tolvane Translation (.LGT)");
  // Character set as int32 at 94, the name field at 98.
  EXPECT_EQ(Slice(out, 94, 4), Bytes({1, 0, 0, 0}));
  // The name field runs from 98 to 141: 43 bytes, here 40 characters and 3 NULs.
  EXPECT_EQ(std::string(out.begin() + 98, out.begin() + 138), std::string(40, 'N'));
  EXPECT_EQ(Slice(out, 138, 3), Bytes({0, 0, 0}));
  // 1804 = 0x070C entries; "ABC" with its length byte, then 1802 empty texts.
  EXPECT_EQ(Slice(out, 141, 6), Bytes({0x0C, 0x07, 3, 'A', 'B', 'C'}));
  // One zero length byte for each empty text, indexes 1 to 1802, at offsets 147 to 1948.
  for (std::size_t i = 147; i < 147 + 1802; ++i) ASSERT_EQ(out[i], 0) << i;
  // 300 = 0x012C bytes: 0xFF and a 16-bit length.
  EXPECT_EQ(Slice(out, 1949, 3), Bytes({0xFF, 0x2C, 0x01}));
  // 1949 plus the 3-byte prefix gives 1952, then the 300 text bytes, so nothing follows the last
  // text.
  EXPECT_EQ(out.size(), 1952u + 300u);
}

// With 50 characters and a 43-byte field, 42 are kept and a single NUL sits at 140, so the field
// still ends in a NUL.
TEST_F(TranslationFile, LongNameIsCutTo42Characters) {
  CTranslation doc;
  doc.m_strName = std::string(50, 'L');
  const std::vector<uint8_t> out = SaveBytes(doc);
  EXPECT_EQ(std::string(out.begin() + 98, out.begin() + 140), std::string(42, 'L'));
  EXPECT_EQ(out[140], 0);
}

TEST_F(TranslationFile, LoadOfCurrentRevisionsShowsNothing) {
  // Both current revision words must load silently, return the character set, name and all 1804
  // texts as written, and leave the document unmodified.
  for (uint32_t version : {kVersion024, kVersion02405}) {
    std::vector<std::string> texts = NumberedTexts(1804);
    const std::string path = Write("current.LGT", LgtFile(version, 4, "Greek", texts));
    CTranslation doc;
    std::string error;
    ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(doc.m_nCharSet, 4);
    EXPECT_EQ(doc.m_strName, "Greek");
    EXPECT_EQ(doc.m_texts, texts);
    EXPECT_EQ(doc.m_bUpgraded, 0);
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(TranslationFile, LoadResizesToTheTextList) {
  // A short array gains empty texts; a long one loses what lies beyond the end marker.
  for (std::size_t n : {std::size_t{3}, std::size_t{1810}}) {
    const std::string path = Write("sized.LGT", LgtFile(kVersion024, 0, "S", NumberedTexts(n)));
    CTranslation doc;
    std::string error;
    ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
    ASSERT_EQ(doc.m_texts.size(), 1804u);
    EXPECT_EQ(doc.m_texts[2], "T2");
    // With 1810 texts, T1803 is the last one kept and T1804 to T1809 are dropped; with 3 texts,
    // slot 1803 stays empty.
    EXPECT_EQ(doc.m_texts[1803], n > 1803 ? "T1803" : "");
  }
}

// A file that claims far more texts than the list has keeps no room for the extra ones:
// they are read past (the file must hold them) but not kept.
TEST_F(TranslationFile, ExtraTextsAreReadPastWithoutBeingKept) {
  // 300000 is above 0xFFFF, so the count needs the 0xFF 0xFF escape followed by a 32-bit value.
  constexpr uint32_t kCount = 300000;
  std::vector<uint8_t> file = LgtFile(kVersion024, 0, "S", {});
  file.resize(file.size() - 2);  // the 16-bit count, replaced by the escape and 32 bits
  file.insert(file.end(), {0xFF, 0xFF});
  PutU32(file, kCount);
  file.push_back(2);
  file.insert(file.end(), {'T', '0'});
  // kCount - 1 zero bytes, one per empty text after T0, so the file holds exactly kCount texts.
  file.resize(file.size() + kCount - 1, 0);  // empty texts
  const std::string path = Write("huge.LGT", file);
  CTranslation doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  ASSERT_EQ(doc.m_texts.size(), 1804u);
  EXPECT_EQ(doc.m_texts[0], "T0");
  // The capacity shows that the reader does not reserve room for the announced count.
  EXPECT_LE(doc.m_texts.capacity(), 1804u);

  // One text short of the count is still a cut file.
  file.pop_back();
  const std::string cut = Write("cut.LGT", file);
  CTranslation other;
  EXPECT_FALSE(other.OnOpenDocument(cut, &error));
}

// A file of revision 023 with 1804 texts becomes 1808: old texts below 483 keep their index, old
// 483 to 846 move up by 2, and old 847 to 1803 move up by 4.
TEST_F(TranslationFile, FileOfRevision023IsUpgraded) {
  const std::string path = Write("old.LGT", LgtFile(kVersion023, 0, "Old", NumberedTexts(1804)));
  CTranslation doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kPreviousRevision});
  EXPECT_EQ(doc.m_bUpgraded, 1);
  ASSERT_EQ(doc.m_texts.size(), 1808u);
  // Two empty texts before old 483 and two before old 847; 482 and 846 are passed over.
  EXPECT_EQ(doc.m_texts[482], "T482");
  EXPECT_EQ(doc.m_texts[483], "");
  EXPECT_EQ(doc.m_texts[484], "");
  EXPECT_EQ(doc.m_texts[485], "T483");
  EXPECT_EQ(doc.m_texts[848], "T846");
  EXPECT_EQ(doc.m_texts[849], "");
  EXPECT_EQ(doc.m_texts[850], "");
  EXPECT_EQ(doc.m_texts[851], "T847");
  // Old 1803 plus 4 lands at 1807, the last slot; unlike a current file, the list is not cut back
  // to 1804.
  EXPECT_EQ(doc.m_texts[1807], "T1803");
}

TEST_F(TranslationFile, UnlistedRevisionLoadsWithoutUpgrade) {
  // Both words show the two messages in order, yet the texts load unchanged and m_bUpgraded stays
  // 0.
  for (uint32_t version : {kVersion0235, 0x3E99999Au /* 0.3, newer than this program */}) {
    messages.Clear();
    const std::string path = Write("odd.LGT", LgtFile(version, 0, "Odd", NumberedTexts(1804)));
    CTranslation doc;
    std::string error;
    ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kPreviousRevision, kUnknownRevision}));
    EXPECT_EQ(doc.m_texts, NumberedTexts(1804));
    EXPECT_EQ(doc.m_bUpgraded, 0);
  }
}

TEST_F(TranslationFile, BadFilesChangeNothing) {
  std::vector<uint8_t> good = LgtFile(kVersion024, 1, "Bad", NumberedTexts(5));
  // Keeps the header and the name field (141 bytes), then announces 0x7FFFFFFF texts through the
  // escape and 32-bit form, with no texts after it.
  std::vector<uint8_t> huge_count = Slice(good, 0, 141);
  for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}) huge_count.push_back(static_cast<uint8_t>(b));
  const std::vector<std::vector<uint8_t>> bad = {
      LgtFile(kVersion024, 1, "Bad", NumberedTexts(5), 30552),  // a report's signature
      Slice(good, 0, 93),                                       // inside the header
      Slice(good, 0, 120),                                      // inside the name
      Slice(good, 0, good.size() - 1),                          // inside the last text
      huge_count,                                               // 0x7FFFFFFF texts announced
  };
  // Each bad file must fail with the same error and leave the new document's name, character set,
  // size and marked text as they were, which a reader that filled the document while reading would
  // break.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    CTranslation doc;
    doc.OnNewDocument();
    doc.m_texts[7] = "kept";
    std::string error;
    EXPECT_FALSE(doc.OnOpenDocument(Write("bad.LGT", bad[i]), &error)) << i;
    EXPECT_EQ(error, "Unexpected file format.") << i;
    EXPECT_EQ(doc.m_strName, "New Translation");
    EXPECT_EQ(doc.m_nCharSet, 0);
    ASSERT_EQ(doc.m_texts.size(), 1804u);
    EXPECT_EQ(doc.m_texts[7], "kept");
  }
  // None of the bad files shows a message, not even a revision notice.
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TranslationFile, SaveAndLoadKeepEveryByte) {
  CTranslation doc;
  doc.OnNewDocument();
  doc.m_nCharSet = 1;
  doc.m_strName = "\x90\xE0\xE1";  // bytes of code page 866 stay bytes
  // Sets every seventh text (258 in all), each ending in a byte above 0x7F.
  for (std::size_t i = 0; i < 1804; i += 7) doc.m_texts[i] = "text " + std::to_string(i) + "\xFF";
  const std::string path = dir.File("round.LGT");
  std::string error;
  ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error;
  CTranslation back;
  ASSERT_TRUE(back.OnOpenDocument(path, &error)) << error;
  EXPECT_EQ(back.m_strName, doc.m_strName);
  EXPECT_EQ(back.m_nCharSet, 1);
  EXPECT_EQ(back.m_texts, doc.m_texts);
  ASSERT_TRUE(back.OnSaveDocument(dir.File("again.LGT"), &error)) << error;
  // Saving the reloaded document must give a byte-identical file.
  EXPECT_EQ(Read(dir.File("again.LGT")), Read(path));
}

// Only the last path component's extension is replaced or added. A dot in a folder name, or the
// leading dot of a hidden name, is not taken as one, and a lowercase .lgt is replaced too.
TEST(TranslationBackupPath, ChangesOnlyTheFileNamesExtension) {
  EXPECT_EQ(TranslationBackupPath("/a/b/russian.LGT"), "/a/b/russian.LXB");
  EXPECT_EQ(TranslationBackupPath("/a/b.v2/russian"), "/a/b.v2/russian.LXB");
  EXPECT_EQ(TranslationBackupPath("/a/b.v2/russian.old.lgt"), "/a/b.v2/russian.old.LXB");
  EXPECT_EQ(TranslationBackupPath("/a/.hidden"), "/a/.hidden.LXB");
  EXPECT_EQ(TranslationBackupPath("plain.LGT"), "plain.LXB");
}

TEST_F(TranslationFile, BackupKeepsTheOriginalAndSavesTheUpgrade) {
  // The folder's name has a dot and the file's name has none.
  ASSERT_EQ(::mkdir(dir.File("set.v1").c_str(), 0700), 0);
  const std::vector<uint8_t> original = LgtFile(kVersion023, 0, "Old", NumberedTexts(1804));
  const std::string path = Write("set.v1/russian", original);
  CTranslation doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  // BackupUpgradedFile works from the path set here.
  doc.SetPathName(path);
  messages.Clear();

  // On success there is one message and the .LXB holds the original bytes. No file named "set"
  // appears, as a cut at the folder's dot would make. The upgrade is saved over the path and
  // m_bUpgraded is cleared.
  EXPECT_TRUE(doc.BackupUpgradedFile());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Original file backed up with extension .LXB"});
  EXPECT_EQ(Read(dir.File("set.v1/russian.LXB")), original);
  EXPECT_FALSE(Exists(dir.File("set")));
  EXPECT_EQ(doc.m_bUpgraded, 0);
  EXPECT_FALSE(doc.IsModified());  // saved under its own path
  const std::vector<uint8_t> saved = Read(path);
  ASSERT_GE(saved.size(), 8u);
  // Bytes 4 to 8 hold the current version word, the same one checked in StoredBytes.
  EXPECT_EQ(Slice(saved, 4, 4), Bytes({0x8F, 0xC2, 0x75, 0x3E}));
  CTranslation reloaded;
  messages.Clear();
  ASSERT_TRUE(reloaded.OnOpenDocument(path, &error)) << error;
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(reloaded.m_texts.size(), 1804u);
  // The saved 1808 texts load back as 1804, and old text 483 is still at 485.
  EXPECT_EQ(reloaded.m_texts[485], "T483");

  // Nothing left to back up the second time.
  messages.Clear();
  EXPECT_FALSE(doc.BackupUpgradedFile());
  EXPECT_TRUE(messages.shown().empty());
}

// Until the upgraded file replaces it, the original stays under its own name: the backup
// is a second name, so a failed save (here a file size limit) leaves both.
class WatchingMessages : public ScriptedMessages {
 public:
  // Runs before each message is passed on, so a test can inspect the files while a message is up.
  std::function<void()> on_show;
  MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override {
    if (on_show) on_show();
    return ScriptedMessages::Show(text, caption, buttons, icon);
  }
};

TEST_F(TranslationFile, TheOriginalKeepsItsNameUntilTheUpgradeReplacesIt) {
  const std::vector<uint8_t> original = LgtFile(kVersion023, 0, "Old", NumberedTexts(1804));
  const std::string path = Write("russian.LGT", original);
  CTranslation doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  doc.SetPathName(path);

  WatchingMessages watching;
  int seen = 0;
  watching.on_show = [&] {
    // While the user reads the message, both names hold the original.
    EXPECT_EQ(Read(path), original);
    EXPECT_EQ(Read(dir.File("russian.LXB")), original);
    ++seen;
  };
  struct rlimit old_limit;
  // The limit is put back right after the backup call, so the reads below and later tests are not
  // cut short.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;  // the upgraded file cannot be written whole
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  doc.BackupUpgradedFile();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // At least one message must have been shown, so the checks in on_show ran.
  EXPECT_GE(seen, 1);
  EXPECT_EQ(Read(path), original);
  EXPECT_EQ(Read(dir.File("russian.LXB")), original);
  EXPECT_TRUE(doc.IsModified());  // the upgrade is still to be saved
}

// An existing .LXB is left alone: the backup fails with a message, both files keep their bytes,
// and the upgrade stays unsaved.
TEST_F(TranslationFile, BackupNeverReplacesAnExistingFile) {
  const std::vector<uint8_t> original = LgtFile(kVersion023, 0, "Old", NumberedTexts(1804));
  const std::string path = Write("russian.LGT", original);
  const std::vector<uint8_t> older = Bytes({'o', 'l', 'd', 'e', 'r'});
  Write("russian.LXB", older);
  CTranslation doc;
  std::string error;
  ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
  doc.SetPathName(path);
  messages.Clear();

  EXPECT_FALSE(doc.BackupUpgradedFile());
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Unable to create backup copy.. Select Save As.. to preserve original"});
  EXPECT_EQ(Read(dir.File("russian.LXB")), older);
  EXPECT_EQ(Read(path), original);
  EXPECT_TRUE(doc.IsModified());  // the upgrade is still to be saved
}

class CountingView : public View {
 public:
  // Records each hint, so the test can count the updates one call sends.
  void OnUpdate(View*, long hint) override { hints.push_back(hint); }
  std::vector<long> hints;
};

// MakeUpper replaces each of the first 1803 texts with its default literal in uppercase, leaves
// slot 1803 as it was, marks the document modified, and sends one kHintTextsReplaced update.
TEST_F(TranslationFile, MakeUpperFillsCapitalDefaultsAndTellsTheViews) {
  CTranslation doc;
  doc.OnNewDocument();
  doc.m_texts[1803] = "kept";
  CountingView view;
  doc.AddView(&view);
  EXPECT_TRUE(doc.MakeUpper());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.hints, std::vector<long>{kHintTextsReplaced});
  for (std::size_t i = 0; i < 1803; ++i) {
    std::string expected = DefaultLiterals[i];
    // Only a to z move down by 32, for example 'a' 97 to 'A' 65; bytes above 0x7F stay as they
    // are.
    for (char& c : expected)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    ASSERT_EQ(doc.m_texts[i], expected) << i;
  }
  EXPECT_EQ(doc.m_texts[1803], "kept");
  // The view is declared after the document and is destroyed first, so removing it here keeps the
  // document from holding a dangling pointer.
  doc.RemoveView(&view);
}

}  // namespace
