/*
 * Checks how a configuration's code list becomes printed text. CodeLineText formats one record
 * into a fixed-width line, and FoldersToPrint picks the folders for a selection. LayOutCodeList
 * places a heading, folder headings and code lines on numbered lines of pages, and CodeListHeading
 * with FormatPrintTime builds the heading text. Each test gets a fresh ConfigDocument and
 * CodeListPrintOptions from the fixture after SetUp has called EnsureLiterals. Records are found
 * by their long name with FindRecord and, once marked valid, receive values through
 * SetValueFromText.
 */
#include "config/code_list_print.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "config/code_text.h"
#include "support/temp_dir.h"
#include "views/views_test_support.h"

namespace {

// resize pads with blanks or cuts the string, so the result is always exactly n characters long.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
// A code line worked out by hand: the name in 40 columns, a blank, the value in 32.
std::string Line(const char* name, const char* value, const char* level = "") {
  // 40 + 1 + 32 makes 73 characters before any level, which is why later tests take length 73 as
  // the mark of a code line.
  return Pad(name, 40) + " " + Pad(value, 32) + level;
}

class CodeListPrint : public ::testing::Test {
 protected:
  void SetUp() override { EnsureLiterals(); }
  ConfigDocument doc;
  CodeListPrintOptions options;
};

TEST_F(CodeListPrint, CodeLinesWithAndWithoutValues) {
  DBParam& function = *FindRecord(doc, "101 Pulse Output Function");
  // A record not marked valid prints a single blank as its value.
  EXPECT_EQ(CodeLineText(doc, function, options), Line("101 Pulse Output Function", " "));

  DBParam& input = *FindRecord(doc, "201 Input 1 (DC)");  // options, maximum 17
  input.m_bValid = 1;
  ASSERT_TRUE(doc.SetValueFromText(input, "1"));
  // Value 1 is within the maximum, so it prints as the number and its option text; the list shows
  // the same value with two digits.
  EXPECT_EQ(CodeLineText(doc, input, options), Line("201 Input 1 (DC)", "1 Security"));
  EXPECT_EQ(ListValueText(doc, input), "01 Security");
  // Above the maximum there is no option text: the value alone, in the list and on paper.
  ASSERT_TRUE(doc.SetValueFromText(input, "200"));
  EXPECT_EQ(CodeLineText(doc, input, options), Line("201 Input 1 (DC)", "200"));
  EXPECT_EQ(ListValueText(doc, input), "200");

  DBParam& pulses = *FindRecord(doc, "102 Pulse Out 1 Pulses/Amount");
  pulses.m_bValid = 1;
  ASSERT_TRUE(doc.SetValueFromText(pulses, "12.5"));
  options.show_security_level = true;
  // The level column is added only when show_security_level is set, and it reads N/A until a level
  // is given.
  EXPECT_EQ(CodeLineText(doc, pulses, options), Line("102 Pulse Out 1 Pulses/Amount", "012.50", "    N/A"));
  doc.SetSecurityLevel(pulses, 2);
  EXPECT_EQ(CodeLineText(doc, pulses, options), Line("102 Pulse Out 1 Pulses/Amount", "012.50", "    2"));
  // Marks such as "{O}" stay in the printed name.
  EXPECT_EQ(CodeLineText(doc, *FindRecord(doc, "101 Date{O}"), options).substr(0, 12), "101 Date{O} ");
}

TEST_F(CodeListPrint, LongNamesAndValuesAreCut) {
  DataItemDef def{};
  def.value_location = ConfigLocation(0);
  def.type = kTypeText;
  // "%*.*s" takes width and precision 40 from the definition, so the value is 40 characters long
  // before the line cuts it.
  std::strcpy(def.format, "%*.*s");
  def.width = 40;
  def.precision = 40;
  def.long_name = "999 A Name Of Exactly Forty-Five Characters!!";
  DBParam param(def);
  param.m_bValid = 1;
  const char value[] = "0123456789012345678901234567890123456789";
  // The value and its terminating zero go to the start of the image, where value_location 0
  // points.
  std::memcpy(doc.m_Image.data(), value, sizeof value);
  // The name is cut to 40 characters and the value to 32, which gives the 73-character line.
  EXPECT_EQ(CodeLineText(doc, param, options),
            "999 A Name Of Exactly Forty-Five Charact 01234567890123456789012345678901");
}

TEST_F(CodeListPrint, FolderChoice) {
  using V = std::vector<int>;
  // With the selection in use, folder 0 stands for folders 1 to 4 and folder 13 for folders 14 to
  // 25; other folders print just themselves. Without it, folder 5 gives the same list as -1: every
  // folder from 1 to 25 except 13.
  EXPECT_EQ(FoldersToPrint(0, true), (V{1, 2, 3, 4}));
  EXPECT_EQ(FoldersToPrint(13, true), (V{14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(FoldersToPrint(18, true), (V{18}));
  EXPECT_EQ(FoldersToPrint(7, true), (V{7}));
  EXPECT_EQ(FoldersToPrint(-1, true), V{});  // no folder selected: nothing to print
  EXPECT_EQ(FoldersToPrint(-1, false), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20,
                                          21, 22, 23, 24, 25}));
  EXPECT_EQ(FoldersToPrint(5, false), FoldersToPrint(-1, false));
}

// Line numbers of each page, and the texts that are not code lines.
std::vector<std::vector<int>> LineNumbers(const std::vector<PrintedPage>& pages) {
  // One list of line numbers per page, in page order.
  std::vector<std::vector<int>> out;
  for (const PrintedPage& page : pages) {
    out.emplace_back();
    for (const PrintedLine& l : page) out.back().push_back(l.line);
  }
  return out;
}
std::vector<std::string> NonCodeTexts(const std::vector<PrintedPage>& pages) {
  std::vector<std::string> out;
  for (const PrintedPage& page : pages)
    for (const PrintedLine& l : page)
      if (l.text.size() != 73) out.push_back(l.text);
  return out;
}

TEST_F(CodeListPrint, PageBreaksOfTheConfigurationFolders) {
  // 20 lines a page: a folder starts on a new page below line 13, a code line past 17
  // ends the page. Folders 1 to 4 hold 4, 3, 6 and 5 codes.
  doc.m_nSelectedFolder = 0;
  const std::vector<PrintedPage> pages = LayOutCodeList(doc, "cfg.cr - Printed now ", 20, options, true);
  EXPECT_EQ(LineNumbers(pages), (std::vector<std::vector<int>>{{3, 6, 8, 9, 10, 11},
                                                               {3, 5, 6, 7, 11, 13, 14, 15, 16, 17},
                                                               {3, 7, 9, 10, 11, 12, 13}}));
  EXPECT_EQ(NonCodeTexts(pages), (std::vector<std::string>{"cfg.cr - Printed now ", "Pulse Outputs Directory",
                                                           "Digital Inputs Directory", "Digital Outputs Directory",
                                                           "Analog Inputs Directory"}));
  EXPECT_EQ(pages[1][1].text.substr(0, 16), "201 Input 1 (DC)");
  // Laying out the list leaves the selected folder unchanged.
  EXPECT_EQ(doc.m_nSelectedFolder, 0);
}

TEST_F(CodeListPrint, WholeListHoldsEveryCodeOnce) {
  // A page of 10000 lines puts the whole list on one page.
  const std::vector<PrintedPage> pages = LayOutCodeList(doc, "h", 10000, options, false);
  ASSERT_EQ(pages.size(), 1u);
  int codes = 0, headings = 0;
  for (const PrintedLine& l : pages[0]) {
    if (l.text.size() == 73) ++codes;
    if (l.text.ends_with(" Directory")) ++headings;
  }
  // The 24 headings match the 24 folders that FoldersToPrint gives without a selection.
  EXPECT_EQ(codes, 406);
  EXPECT_EQ(headings, 24);
  // The last line is the last code of "Recipe 12".
  const DBParam* last = doc.m_pFolderHead[25];
  while (last->m_pNext != nullptr) last = last->m_pNext;
  EXPECT_EQ(pages[0].back().text, CodeLineText(doc, *last, options));

  // On real pages no line passes the page and every page but the first starts at line 3.
  const std::vector<PrintedPage> paged = LayOutCodeList(doc, "h", 60, options, false);
  int paged_codes = 0;
  for (std::size_t p = 0; p < paged.size(); ++p) {
    ASSERT_FALSE(paged[p].empty());
    EXPECT_EQ(paged[p].front().line, 3);
    for (const PrintedLine& l : paged[p]) {
      // With 60 lines a page, no line may go below 57.
      EXPECT_LE(l.line, 57);
      if (l.text.size() == 73) ++paged_codes;
    }
  }
  EXPECT_EQ(paged_codes, 406);
}

TEST_F(CodeListPrint, ThresholdKeepsHeadingsAndHigherLevels) {
  DBParam& pulses = *FindRecord(doc, "102 Pulse Out 1 Pulses/Amount");
  DBParam& function = *FindRecord(doc, "101 Pulse Output Function");
  DBParam& input = *FindRecord(doc, "201 Input 1 (DC)");
  doc.SetSecurityLevel(pulses, 2);
  doc.SetSecurityLevel(function, 3);
  doc.SetSecurityLevel(input, 1);
  // Only codes whose level is above the threshold are kept: with 1, the codes at levels 3 and 2
  // stay, while the level-1 code and those without a level go. Folder headings stay even when
  // their folder is left empty.
  options.suppress_below_level = 1;
  doc.m_nSelectedFolder = 0;
  const std::vector<PrintedPage> pages = LayOutCodeList(doc, "h", 1000, options, true);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> texts;
  // 29 characters is the length of the longest kept name, so names are compared whole and shorter
  // ones carry their padding.
  for (const PrintedLine& l : pages[0]) texts.push_back(l.text.substr(0, 29));
  EXPECT_EQ(texts, (std::vector<std::string>{"h", "Pulse Outputs Directory", "101 Pulse Output Function    ",
                                             "102 Pulse Out 1 Pulses/Amount", "Digital Inputs Directory",
                                             "Digital Outputs Directory", "Analog Inputs Directory"}));
  options.suppress_below_level = 2;
  // Threshold 2 also drops the level-2 code, which leaves six lines.
  EXPECT_EQ(LayOutCodeList(doc, "h", 1000, options, true)[0].size(), 6u);
}

TEST_F(CodeListPrint, OneRecipeFolder) {
  DBParam* fifth = doc.m_pFolderHead[18];
  ASSERT_NE(fifth, nullptr);
  fifth->m_bValid = 1;
  ASSERT_TRUE(doc.SetValueFromText(*fifth, "1"));
  doc.m_nSelectedFolder = 18;
  const std::vector<PrintedPage> pages = LayOutCodeList(doc, "h", 1000, options, true);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 12u);  // heading, folder heading, ten codes
  EXPECT_EQ(pages[0][1].line, 6);
  EXPECT_EQ(pages[0][1].text, "Recipe 5 Directory");
  EXPECT_EQ(pages[0][2].line, 8);
  EXPECT_EQ(pages[0][2].text, CodeLineText(doc, *fifth, options));
  // The line differs from folder 17's first code line, which shows that the codes come from folder
  // 18's own records.
  EXPECT_NE(pages[0][2].text, CodeLineText(doc, *doc.m_pFolderHead[17], options));
  EXPECT_EQ(doc.m_nSelectedFolder, 18);
}

TEST_F(CodeListPrint, SelectionWithoutAFolderPrintsOnlyTheHeading) {
  doc.m_nSelectedFolder = -1;
  const std::vector<PrintedPage> pages = LayOutCodeList(doc, "h", 60, options, true);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 1u);
  EXPECT_EQ(pages[0][0].line, 3);
}

// An LC_TIME with German month names, made with localedef in a temporary folder.
class GermanTime {
 public:
  GermanTime() {
    // Writes an LC_TIME source file, compiles it with localedef into the temporary folder, and
    // then points LOCPATH there so that setlocale can find "de.UTF-8".
    std::ofstream(dir_.File("t.src"))
        << "LC_TIME\nabday \"So\";\"Mo\";\"Di\";\"Mi\";\"Do\";\"Fr\";\"Sa\"\n"
           "day \"So\";\"Mo\";\"Di\";\"Mi\";\"Do\";\"Fr\";\"Sa\"\n"
           "abmon \"Jan\";\"Feb\";\"Mrz\";\"Apr\";\"Mai\";\"Jun\";\"Jul\";\"Aug\";\"Sep\";\"Okt\";\"Nov\";\"Dez\"\n"
           "mon \"Januar\";\"Februar\";\"Maerz\";\"April\";\"Mai\";\"Juni\";\"Juli\";\"August\";\"September\";"
           "\"Oktober\";\"November\";\"Dezember\"\n"
           "d_t_fmt \"%a %d %b %Y %T\"\nd_fmt \"%d.%m.%Y\"\nt_fmt \"%T\"\nam_pm \"\";\"\"\nt_fmt_ampm \"\"\nEND LC_TIME\n";
    const std::string command = "localedef -c -i '" + dir_.File("t.src") + "' -f UTF-8 '" + dir_.File("de.UTF-8") +
                                "' >/dev/null 2>&1";
    // Only a failure to run the shell returns early. A failing localedef shows up later as
    // setlocale returning null, which leaves active_ false.
    if (std::system(command.c_str()) == -1) return;
    saved_ = std::setlocale(LC_TIME, nullptr);
    setenv("LOCPATH", dir_.path().c_str(), 1);
    active_ = std::setlocale(LC_TIME, "de.UTF-8") != nullptr;
  }
  // Restores saved_ even after an early return, when it still holds "C".
  ~GermanTime() {
    std::setlocale(LC_TIME, saved_.c_str());
    unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  TempDir dir_;
  std::string saved_ = "C";
  bool active_ = false;
};

TEST_F(CodeListPrint, HeadingTimeInEnglishWhateverTheLocale) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so these fields give the year and month shown in
  // the expected heading.
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(CodeListHeading("C:\\cfg\\Main.cr", t), "C:\\cfg\\Main.cr - Printed March 05, 2026 09:07 ");
  GermanTime german;
  if (!german.active()) GTEST_SKIP() << "localedef made no locale";
  char check[32];
  // Confirms that strftime now gives German month names before checking that FormatPrintTime stays
  // in English.
  std::strftime(check, sizeof check, "%B", &t);
  ASSERT_STREQ(check, "Maerz");
  EXPECT_EQ(FormatPrintTime(t), "March 05, 2026 09:07");
  // A name with a percent sign is text, not a format.
  EXPECT_EQ(CodeListHeading("100%s.cr", t), "100%s.cr - Printed March 05, 2026 09:07 ");
}

TEST_F(CodeListPrint, ListNames) {
  // ListNameText drops a trailing "{O}" but keeps a leading one. ListLevelText shows level 0 as
  // N/A.
  EXPECT_EQ(ListNameText("101 Date{O}"), "101 Date");
  EXPECT_EQ(ListNameText("{O}Odd"), "{O}Odd");
  EXPECT_EQ(ListNameText("112 Flow Rate Descriptor"), "112 Flow Rate Descriptor");
  EXPECT_EQ(ListLevelText(0), "N/A");
  EXPECT_EQ(ListLevelText(3), "3");
}

}  // namespace
