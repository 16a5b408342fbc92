// The options, the recent files and the device chooser's rows, kept in a settings file
// of a temporary folder.
#include <gtest/gtest.h>


#include "foundation/app_options.h"
#include "foundation/file_io.h"
#include "foundation/device_choice.h"
#include "foundation/recent_file_list.h"
#include "link/comm_settings.h"
#include "platform/settings_profile.h"
#include "support/temp_dir.h"

TEST(AppOptions, DefaultsWhenNothingIsStored) {
  TempDir dir;
  SettingsProfile profile(dir.File("Tolvane.ini"));
  AppOptions o = LoadAppOptions(profile);
  EXPECT_EQ(o.mru_file_count, 8);
  EXPECT_EQ(o.display_after_retrieval, 1);
  EXPECT_EQ(o.delete_old_cutoff, 90);
  AppOptions zeros = o;
  zeros.mru_file_count = zeros.display_after_retrieval = zeros.delete_old_cutoff = 0;
  for (const auto& k : kAppOptionKeys) EXPECT_EQ(zeros.*k.member, 0) << k.section << "/" << k.key;
}

TEST(AppOptions, SaveWritesAllFourteenUnderTheirSections) {
  TempDir dir;
  std::string file = dir.File("Tolvane.ini");
  {
    SettingsProfile profile(file);
    AppOptions o;
    o.print_suppress_below_lvl = 2;
    o.trans_log_mode = 3;
    SaveAppOptions(o, profile);
  }
  std::string text = ReadTextFile(file);
  // (QSettings files the "General" section as "[%General]"; the key is what matters.)
  for (const char* line : {"MRUFileCount=8", "[ParamView]", "ShowSecLvl=0", "ShowUnused=0",
                           "TextCharSet=0", "[ParamPrint]", "SuppressUnused=0", "SuppressBelowLvl=2", "[Logging]",
                           "TransLogMode=3", "EventLogMode=0", "AuditLogMode=0", "DisplayAfterRetrieval=1",
                           "AutoSyncInBkgd=0", "DeleteOld=0", "DeleteOldCutoff=90"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  SettingsProfile again(file);
  EXPECT_EQ(LoadAppOptions(again).print_suppress_below_lvl, 2);
  EXPECT_EQ(LoadAppOptions(again).trans_log_mode, 3);
}

TEST(DeviceChoice, Rows) {
  struct Case {
    const char* title;
    int port;
    uint32_t address;
    const char* row;
  };
  const Case cases[] = {
      {"Untitled-config", 3, 5, "Untitled-con \t\t(Com3,  Address 5)"},
      {"Site", 0, 0x0A000105, "Site         \t\t(TCP/IP,  Address 5)"},
      {"Corrant.net Config1", 99, 0x1FF, "Corrant.net  \t\t(Com99,  Address 255)"},
      {"", 12, 0, "             \t\t(Com12,  Address 0)"},
      // National letters count as one each, and a cut never splits one.
      {"Stanice \xC5\xBDlu\xC5\xA5", 0, 1, "Stanice \xC5\xBDlu\xC5\xA5 \t\t(TCP/IP,  Address 1)"},
      {"Stanice a\xC5\xBD\xC5\xBD\xC5\xBD", 1, 2, "Stanice a\xC5\xBD\xC5\xBD\xC5\xBD \t\t(Com1,  Address 2)"},
      {"\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C.cr", 2, 3,
       "\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C\xC4\x8C \t\t(Com2,  Address 3)"},
  };
  for (const Case& c : cases) {
    char port_text[kPortTextSize];
    FormatPortText(c.port, port_text);
    EXPECT_EQ(FormatDeviceChoiceRow(c.title, port_text, c.address), c.row) << c.title;
  }
}

TEST(DeviceChoice, PortTextNeverOverflows) {
  char port_text[kPortTextSize];
  FormatPortText(123456, port_text);  // cut, still terminated
  EXPECT_STREQ(port_text, "Com123");
  FormatPortText(0, port_text);
  EXPECT_STREQ(port_text, "TCP/IP");
}

TEST(RecentFileList, KeepsEightNewestFirstAcrossSessions) {
  TempDir dir;
  SettingsProfile profile(dir.File("Tolvane.ini"));
  RecentFileList list;
  for (int i = 1; i <= 9; ++i) list.Add("/f" + std::to_string(i) + ".cr");
  list.Add("/f5.cr");  // moves to the top, no duplicate
  list.Save(profile);
  RecentFileList loaded;
  loaded.Load(profile);
  std::vector<std::string> expected = {"/f5.cr", "/f9.cr", "/f8.cr", "/f7.cr",
                                       "/f6.cr", "/f4.cr", "/f3.cr", "/f2.cr"};
  EXPECT_EQ(loaded.Entries(), expected);
}

// The settings file is written (and synced) once a batch: nothing of a batch shows in the
// file before its outermost end, everything does after it; a write outside a batch shows
// at once.
TEST(SettingsProfile, ABatchReachesTheFileAtItsOutermostEnd) {
  TempDir dir;
  const std::string file = dir.File("Tolvane.ini");
  SettingsProfile profile(file);
  {
    ProfileBatch outer(profile);
    {
      ProfileBatch inner(profile);
      RecentFileList recent(8);
      recent.Add("/data/a.cr");
      recent.Add("/data/b.cr");
      recent.Save(profile);  // a batch of its own inside ours
      profile.WriteInt("Comm", "COM2_Protocol", 0);
    }
    EXPECT_EQ(ReadTextFile(file), "");
  }
  const std::string text = ReadTextFile(file);
  for (const char* line : {"File1=/data/b.cr", "File2=/data/a.cr", "File8=", "COM2_Protocol=0"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  profile.WriteString("Comm", "COM2", "9600,N,8,1");
  EXPECT_NE(ReadTextFile(file).find("COM2=\"9600,N,8,1\""), std::string::npos) << ReadTextFile(file);
}

namespace {
// A settings file as the user writes it by hand: these bytes and nothing else.
void WriteByHand(const std::string& file, const std::string& text) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
}
}  // namespace

// A line setting typed the natural way, without quotes, is the settings library's list of
// four; it is read as the text typed, and the port uses it.
TEST(SettingsProfile, ALineSettingTypedWithoutQuotesIsReadWhole) {
  TempDir dir;
  const std::string file = dir.File("Tolvane.ini");
  WriteByHand(file, "[Comm]\nCOM6=9600,E,7,1\nCOM7=\"4800,O,8,2\"\nCOM8=1200, n, 8, 1\n");
  SettingsProfile profile(file);
  struct Case {
    int port;
    const char* text;
    LineSettings line;
  };
  const Case cases[] = {{6, "9600,E,7,1", {9600, 7, kParityEven, kOneStopBit}},
                        {7, "4800,O,8,2", {4800, 8, kParityOdd, kTwoStopBits}},
                        {8, "1200,n,8,1", {1200, 8, kParityNone, kOneStopBit}}};
  for (const Case& c : cases) {
    EXPECT_EQ(profile.GetString(kCommSection, CommPortKey(c.port), ""), c.text) << c.port;
    const LineSettings line = ReadPortLineSettings(profile, c.port);
    EXPECT_EQ(line.BaudRate, c.line.BaudRate) << c.port;
    EXPECT_EQ(line.ByteSize, c.line.ByteSize) << c.port;
    EXPECT_EQ(line.Parity, c.line.Parity) << c.port;
    EXPECT_EQ(line.StopBits, c.line.StopBits) << c.port;
  }
}

// Names with national letters are UTF-8 text in the file: one typed there by hand reads
// as itself, and one the program writes is the name's own UTF-8 bytes. Bytes that are not
// UTF-8 come back unchanged.
TEST(SettingsProfile, NamesAreUtf8TextInTheFile) {
  TempDir dir;
  const std::string file = dir.File("Tolvane.ini");
  // "Stanice Žluť.cr" and "Mělník.cr" in UTF-8.
  const std::string stanice = "/data/Stanice \xC5\xBDlu\xC5\xA5.cr";
  const std::string melnik = "/data/M\xC4\x9Bln\xC3\xADk.cr";
  WriteByHand(file, "[Recent%20File%20List]\nFile1=" + stanice + "\n");
  {
    SettingsProfile profile(file);
    EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), stanice);
    RecentFileList recent;
    recent.Load(profile);
    recent.Add(melnik);
    recent.Save(profile);
  }
  const std::string text = ReadTextFile(file);
  EXPECT_NE(text.find("\nFile1=/data/M\xC4\x9Bln\xC3\xADk.cr\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nFile2=/data/Stanice \xC5\xBDlu\xC5\xA5.cr\n"), std::string::npos) << text;
  SettingsProfile again(file);
  RecentFileList loaded;
  loaded.Load(again);
  EXPECT_EQ(loaded.Entries(), (std::vector<std::string>{melnik, stanice}));

  const std::string latin1 = "/data/caf\xE9.cr";  // not UTF-8
  again.WriteString("Recent File List", "File3", latin1);
  EXPECT_EQ(SettingsProfile(file).GetString("Recent File List", "File3", ""), latin1);
}
