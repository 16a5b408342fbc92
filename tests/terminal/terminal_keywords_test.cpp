// How the terminal reads a line: its keywords, WAITFOR's flags and the numbers of ADDRESS
// and DELAY.
#include <gtest/gtest.h>

#include "terminal/command_templates.h"
#include "terminal/macro_keyword.h"
#include "terminal/wait_for_flags.h"

namespace {

TEST(TerminalKeywords, FirstMatchOnTheLineStartWins) {
  struct Case {
    const char* line;
    MacroKeyword keyword;
    const char* argument;
  };
  const Case cases[] = {
      {"cls", MacroKeyword::Cls, ""},
      {"CLS X", MacroKeyword::None, "CLS X"},  // CLS must be the whole line
      {"CLS ", MacroKeyword::None, "CLS "},
      {"exit", MacroKeyword::Exit, ""},
      {"EXITS", MacroKeyword::None, "EXITS"},
      {"LOGFILE.TXT", MacroKeyword::Log, "FILE.TXT"},
      {"log", MacroKeyword::Log, ""},
      {"LOGOUT", MacroKeyword::Log, "OUT"},
      {"PLAY  test", MacroKeyword::Play, "  test"},
      {"playback", MacroKeyword::Play, "back"},
      {"Echo hello", MacroKeyword::Echo, " hello"},
      {"PROMPT Ready?", MacroKeyword::Prompt, " Ready?"},
      {"ADDRESS 7", MacroKeyword::Address, " 7"},
      {"delay 3", MacroKeyword::Delay, " 3"},
      {"WAITFOR !AU", MacroKeyword::WaitFor, " !AU"},
      {"WAIT", MacroKeyword::None, "WAIT"},
      {"EQ", MacroKeyword::None, "EQ"},
      {"PV SY 111", MacroKeyword::None, "PV SY 111"},
      {"", MacroKeyword::None, ""},
      {"PLA", MacroKeyword::None, "PLA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TerminalLine parsed = ClassifyTerminalLine(c.line);
    EXPECT_EQ(parsed.keyword, c.keyword);
    EXPECT_EQ(parsed.argument, c.argument);
  }
}

TEST(TerminalKeywords, AddressAndDelayNumbers) {
  EXPECT_EQ(ParseAddressArgument(" 7"), 7);
  EXPECT_EQ(ParseAddressArgument(" 12abc"), 12);
  EXPECT_EQ(ParseAddressArgument(""), 0);
  EXPECT_EQ(ParseAddressArgument(" x5"), 0);
  EXPECT_EQ(ParseAddressArgument(" -3"), -3);
  EXPECT_EQ(ParseAddressArgument(" 99999999999999"), 2147483647);
  // The number as written, for a message that names it.
  EXPECT_EQ(AddressArgumentText(" 4294967297"), "4294967297");
  EXPECT_EQ(AddressArgumentText(" 99999999999999999999999 units"), "99999999999999999999999");
  EXPECT_EQ(AddressArgumentText("\t-007x"), "-007");
  EXPECT_EQ(AddressArgumentText(" +300"), "300");
  EXPECT_EQ(AddressArgumentText(" x5"), "");
  EXPECT_EQ(AddressArgumentText(""), "");

  EXPECT_EQ(ParseDelaySeconds(" 0"), 0u);
  EXPECT_EQ(ParseDelaySeconds(" 15 secs"), 15u);
  EXPECT_EQ(ParseDelaySeconds("abc"), 0u);
  EXPECT_EQ(ParseDelaySeconds(" 2147483648"), 2147483648u);
  EXPECT_EQ(ParseDelaySeconds(" 99999999999"), 4294967295u);
  EXPECT_EQ(ParseDelaySeconds(" -1"), 4294967295u);
}

TEST(WaitForFlags, TableHasEveryFlagOnce) {
  int rows = 0;
  for (const WaitForFlag* f = WaitForFlagTable; f->name[0]; ++f, ++rows) {
    EXPECT_EQ(FindWaitForFlag(f->name), f);
    EXPECT_LE(f->index, 5);
  }
  EXPECT_EQ(rows, 24);
  EXPECT_EQ(FindWaitForFlag("i4")->index, 5);
  EXPECT_EQ(FindWaitForFlag("i4")->mask, 8u);
  EXPECT_EQ(FindWaitForFlag("tp")->index, 1);
  EXPECT_EQ(FindWaitForFlag("tp")->mask, 8u);
  EXPECT_EQ(FindWaitForFlag("XX"), nullptr);
  EXPECT_EQ(FindWaitForFlag("A"), nullptr);
}

TEST(WaitForFlags, ArgumentsAndStates) {
  struct Case {
    const char* argument;
    const char* flag;  // null: unknown
    bool wantSet;
    const char* message;
  };
  const Case cases[] = {
      {" AU", "AU", true, ""},
      {" !AU", "AU", false, ""},
      {" ! au", "AU", false, ""},
      {" cd   Card please", "CD", true, "Card please"},
      {" AU Done!", nullptr, false, ""},          // the flag follows the first '!'
      {" AU Press !PF now", "PF", false, "now"},  // ... wherever it is
      {" XX", nullptr, true, ""},
      {"", nullptr, true, ""},
      {" !", nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const auto request = ParseWaitFor(c.argument);
    if (!c.flag) {
      EXPECT_FALSE(request.has_value());
      continue;
    }
    ASSERT_TRUE(request.has_value());
    EXPECT_STREQ(request->flag->name, c.flag);
    EXPECT_EQ(request->wantSet, c.wantSet);
    EXPECT_EQ(request->message, c.message);
  }

  // "EQ" replies: '0' plus the bits of each group.
  const WaitForRequest au = *ParseWaitFor("AU");
  const WaitForRequest notAu = *ParseWaitFor("!AU");
  const WaitForRequest i4 = *ParseWaitFor("I4");
  EXPECT_TRUE(WaitForSatisfied(au, "1"));
  EXPECT_FALSE(WaitForSatisfied(au, "0"));
  EXPECT_TRUE(WaitForSatisfied(notAu, "0"));
  EXPECT_FALSE(WaitForSatisfied(notAu, "3"));
  EXPECT_TRUE(WaitForSatisfied(i4, "000008"));
  EXPECT_FALSE(WaitForSatisfied(i4, "000007"));
  // A reply too short for the flag shows it in neither state.
  EXPECT_FALSE(WaitForSatisfied(i4, "00000"));
  EXPECT_FALSE(WaitForSatisfied(*ParseWaitFor("!I4"), "00000"));

  EXPECT_EQ(WaitForStatusText(au), "Waiting for AU flag ");
  EXPECT_EQ(WaitForStatusText(notAu), "Waiting for AU flag to Clear");
}

}  // namespace

namespace {

TEST(CommandTemplates, MenuAndHelpTopics) {
  const auto& popups = CommandPopups();
  ASSERT_EQ(popups.size(), 8u);
  EXPECT_STREQ(popups[1].title, "System &Data");
  std::size_t items = 0;
  for (const CommandPopup& p : popups) items += PopupTemplates(p).size();
  EXPECT_EQ(items, 84u);

  // F4's command is the first item: "EQ" that runs at once.
  const CommandTemplate* eq = FindCommandTemplate(18101);
  ASSERT_NE(eq, nullptr);
  EXPECT_STREQ(eq->text, "EQ\r");
  EXPECT_STREQ(FindCommandTemplate(18211)->text, "XV ");
  EXPECT_STREQ(FindCommandTemplate(18216)->text, "MR\r ");
  EXPECT_STREQ(FindCommandTemplate(18709)->text, "PT");
  EXPECT_EQ(FindCommandTemplate(18100), nullptr);
  EXPECT_FALSE(FindCommandTemplate(18901)->inMenu);

  const std::vector<std::string> data = PopupMenuLabels(popups[1]);
  EXPECT_EQ(data[0], "G&D");
  EXPECT_EQ(data[1], "P&V - Program Code Value");
  EXPECT_EQ(data[3], "&RD");  // D is taken by GD
  EXPECT_EQ(data[5], "P&F");
  // Both letters taken: a free letter of the prompt, else the first free one after it.
  EXPECT_EQ(data[11], "XC - S&ecurity Level Change");
  EXPECT_EQ(PopupMenuLabels(popups[0])[5], "SR (&B)");  // Q, E, A, S and R are taken
  EXPECT_EQ(PopupMenuLabels(popups[0])[6], "RR (&C)");

  // The help topic of the command box follows its first two letters, case and all.
  EXPECT_EQ(CommandHelpId("PV SY 111"), 8202);
  EXPECT_EQ(CommandHelpId("EQ"), 8101);
  EXPECT_EQ(CommandHelpId("CV 1"), 8901);  // a template without a menu item
  EXPECT_EQ(CommandHelpId("pv"), kTerminalHelpId);
  EXPECT_EQ(CommandHelpId("P"), kTerminalHelpId);
  EXPECT_EQ(CommandHelpId("ZZ"), kTerminalHelpId);
}

}  // namespace
