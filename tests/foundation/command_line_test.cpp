/*
 * Checks that ParseCommandLine turns an argument list into a shell command, a file name and the
 * embedded and automated flags. It also checks that ParseDdeCommand turns a bracketed command
 * string into a verb with its file, printer, driver and port. Each table row is parsed on its own
 * and compared field by field, and each refused string must give no command at all.
 */
#include "foundation/command_line.h"

#include <gtest/gtest.h>

using Shell = CommandLineInfo::Shell;

// One expected parse: the arguments, and the command, file and flags they must give.
struct LineCase {
  std::vector<std::string> args;
  Shell shell;
  std::string file;
  bool embedded;
  bool automated;
};

TEST(CommandLine, SwitchesAndFileNames) {
  // A switch matches with either prefix, slash or dash, and in any letter case, as the Embedding
  // and P rows show. With no arguments the command is a new file.
  const LineCase cases[] = {
      {{}, Shell::FileNew, "", false, false},
      {{"site.cr"}, Shell::FileOpen, "site.cr", false, false},
      // An absolute path is a file, not a switch.
      {{"/home/tech/site.cr"}, Shell::FileOpen, "/home/tech/site.cr", false, false},
      {{"/p", "site.cr"}, Shell::FilePrint, "site.cr", false, false},
      {{"-P", "site.cr"}, Shell::FilePrint, "site.cr", false, false},
      {{"/dde"}, Shell::FileDDE, "", false, false},
      {{"/Embedding"}, Shell::FileNothing, "", true, false},
      {{"-embedding"}, Shell::FileNothing, "", true, false},
      {{"/Automation"}, Shell::FileNothing, "", false, true},
      {{"/Register"}, Shell::AppRegister, "", false, false},
      {{"/Regserver"}, Shell::AppRegister, "", false, false},
      {{"/RegserverPerUser"}, Shell::AppRegister, "", false, false},
      {{"/Unregister"}, Shell::AppUnregister, "", false, false},
      {{"-Unregserver"}, Shell::AppUnregister, "", false, false},
      {{"/UnregserverPerUser"}, Shell::AppUnregister, "", false, false},
      // Unknown dash switches are ignored.
      {{"-x", "a.cr"}, Shell::FileOpen, "a.cr", false, false},
  };
  for (const LineCase& c : cases) {
    // The first argument labels any failure, or "(none)" for the empty list.
    std::string what = c.args.empty() ? std::string("(none)") : c.args.front();
    CommandLineInfo info = ParseCommandLine(c.args);
    EXPECT_EQ(info.shell_command, c.shell) << what;
    EXPECT_EQ(info.file_name, c.file) << what;
    EXPECT_EQ(info.run_embedded, c.embedded) << what;
    EXPECT_EQ(info.run_automated, c.automated) << what;
  }
}

TEST(CommandLine, PrintToTakesPrinterDriverAndPort) {
  // After /pt the next four arguments are taken in order as the file, printer, driver and port.
  CommandLineInfo info = ParseCommandLine({"/pt", "/data/site.cr", "Office", "ps", "lp0"});
  EXPECT_EQ(info.shell_command, Shell::FilePrintTo);
  EXPECT_EQ(info.file_name, "/data/site.cr");
  EXPECT_EQ(info.printer_name, "Office");
  EXPECT_EQ(info.driver_name, "ps");
  EXPECT_EQ(info.port_name, "lp0");
}

TEST(DdeCommand, AcceptedStrings) {
  using Verb = ShellCommand::Verb;
  struct Case {
    const char* text;
    Verb verb;
    const char* file;
    const char* printer;
    const char* driver;
    const char* port;
  };
  // Arguments sit in double quotes separated by commas. The raw strings keep the backslashes of
  // the Windows path as written.
  const Case cases[] = {
      {R"([open("C:\sites\a.cr")])", Verb::Open, R"(C:\sites\a.cr)", "", "", ""},
      {R"([print("/x/b.RPT")])", Verb::Print, "/x/b.RPT", "", "", ""},
      {R"([printto("b.cr","HP LaserJet","winspool","LPT1:")])", Verb::PrintTo, "b.cr", "HP LaserJet", "winspool",
       "LPT1:"},
      // The closing bracket is not required, and an empty name is still a command.
      {R"([open("a.cr")", Verb::Open, "a.cr", "", "", ""},
      {R"([open("")])", Verb::Open, "", "", "", ""},
      {R"([printto("a","","","")])", Verb::PrintTo, "a", "", "", ""},
  };
  for (const Case& c : cases) {
    auto parsed = ParseDdeCommand(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->verb, c.verb) << c.text;
    EXPECT_EQ(parsed->file_name, c.file) << c.text;
    EXPECT_EQ(parsed->printer_name, c.printer) << c.text;
    EXPECT_EQ(parsed->driver_name, c.driver) << c.text;
    EXPECT_EQ(parsed->port_name, c.port) << c.text;
  }
}

TEST(DdeCommand, RefusedStrings) {
  // Unlike a command-line switch, a DDE string is refused unless it starts exactly with the
  // bracket and a known lower-case verb. printto needs all four quoted arguments, each one closed,
  // with only a comma between them.
  const char* refused[] = {
      "",
      "[open(",
      R"([open(")",                 // nothing after the prefix
      R"([open("a.cr)])",           // no closing quote
      R"([OPEN("a.cr")])",          // the verbs are lower case
      R"( [open("a.cr")])",         // must begin with the bracket
      R"([new("a.cr")])",
      R"([printto("a.cr")])",       // printer, driver and port missing
      R"([printto("a.cr","p")])",
      R"([printto("a.cr","p","d")])",
      R"([printto("a.cr","p","d","port)])",  // port not closed
      R"([printto("a.cr","p","d",")",
      R"([printto("a.cr" ,"p","d","o")])",   // parts must follow at once
  };
  for (const char* s : refused) EXPECT_FALSE(ParseDdeCommand(s).has_value()) << s;
}
