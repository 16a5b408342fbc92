// A save whose file would keep some entries only in part asks first; Cancel keeps the
// document as it was, unsaved.
#include "foundation/file_cuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/document.h"
#include "support/scripted_messages.h"

namespace {

// Builds the cuts under test. kept and document supply the "23 characters" and "report file"
// wording of the message.
FileCuts Cuts(std::vector<std::string> entries) {
  FileCuts cuts;
  cuts.entries = std::move(entries);
  cuts.kept = 23;
  cuts.document = "report";
  return cuts;
}

TEST(FileCuts, MessageNamesEachEntryAndCountsPastTen) {
  struct Case {
    std::vector<std::string> entries;
    std::string text;
  };
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("E" + std::to_string(i));
  // One entry takes singular wording and two are joined with "and". With twelve entries the first
  // ten are named and the rest are counted as "and 2 more".
  const Case cases[] = {
      {{"\"A\" at line 1, column 1"},
       "The entry \"A\" at line 1, column 1 has a text longer than the 23 characters a report file keeps: saving "
       "this report will keep it cut to 23 characters.\n\nSave anyway?"},
      {{"\"A\" at line 1, column 1", "\"B\" at line 2, column 5"},
       "The entries \"A\" at line 1, column 1 and \"B\" at line 2, column 5 have texts longer than the 23 characters "
       "a report file keeps: saving this report will keep them cut to 23 characters.\n\nSave anyway?"},
      {twelve,
       "The entries E1, E2, E3, E4, E5, E6, E7, E8, E9, E10 and 2 more have texts longer than the 23 characters a "
       "report file keeps: saving this report will keep them cut to 23 characters.\n\nSave anyway?"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileCutsMessage(Cuts(c.entries)), c.text);
}

// A document that counts its writes and reports the cuts it is given.
class CutDocument : public Document {
 public:
  // Counts the calls that would write the file and reports success without writing anything, so
  // writes shows whether a save went ahead.
  bool OnSaveDocument(const std::string&, std::string*) override {
    ++writes;
    return true;
  }
  // Returns the cuts DoSave asks about; the test sets them before each save.
  FileCuts CutsOnSave() const override { return cuts; }
  FileCuts cuts;
  int writes = 0;
};

TEST(FileCuts, SaveAsksAndCancelKeepsTheDocumentUnsaved) {
  ScriptedMessages messages;
  CutDocument doc;
  doc.SetModifiedFlag(true);

  doc.cuts = Cuts({"\"A\" at line 1, column 1"});
  // Answers are used in the order given, one for each message shown.
  messages.Answer(MsgResult::Cancel);
  // Cancel at the cuts question makes DoSave return false before any write. The modified flag
  // stays set and no path name is taken.
  EXPECT_FALSE(doc.DoSave("/nowhere/cut.RPT"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, FileCutsMessage(doc.cuts));
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Warning);
  EXPECT_EQ(doc.writes, 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), "");

  messages.Clear();
  // Ok lets the save go through: one write, the flag cleared and the path recorded.
  messages.Answer(MsgResult::Ok);
  EXPECT_TRUE(doc.DoSave("/nowhere/cut.RPT"));
  EXPECT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(doc.writes, 1);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), "/nowhere/cut.RPT");

  // A close's "Save changes?" Yes asks the same, and Cancel there refuses the close.
  doc.SetModifiedFlag(true);
  messages.Clear();
  // Yes answers the close's save question, and Cancel answers the cuts question that follows it.
  // So the close is refused and nothing is written.
  messages.Answer(MsgResult::Yes);
  messages.Answer(MsgResult::Cancel);
  EXPECT_FALSE(doc.CanCloseFrame());
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].text, FileCutsMessage(doc.cuts));
  EXPECT_EQ(doc.writes, 1);
  EXPECT_TRUE(doc.IsModified());

  // Nothing cut: no question.
  messages.Clear();
  // With no entries the save writes straight away and shows no message.
  doc.cuts = Cuts({});
  EXPECT_TRUE(doc.DoSave("/nowhere/cut.RPT"));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(doc.writes, 2);
}

}  // namespace
