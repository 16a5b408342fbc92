// Macro files: loading, the lines the macro runs itself, GOTO and its label search, the
// error texts, and the terminal log that LOG and SHELL lines reach.
#include "terminal/macro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "terminal/terminal_log.h"
#include "terminal_test_support.h"

namespace {

// Records what the macro's own lines do outside it.
class RecordingEnvironment : public MacroEnvironment {
 public:
  bool LogOpen() override { return logOpen; }
  void WriteLog(std::string_view bytes) override { log += bytes; }
  bool RunShell(const std::string& command) override {
    shell.push_back(command);
    return !stopShell;
  }

  bool logOpen = false;
  std::string log;
  std::vector<std::string> shell;
  bool stopShell = false;  // the user stops every SHELL command
};

using Lines = std::vector<std::string>;

// Every line the macro hands out until it ends ("-" for a step without a line), at most
// `limit` of them. An ending macro hands out the empty text.
Lines HandOut(CMacro& macro, int limit = 50) {
  Lines out;
  while (macro.m_nState == kMacroRunning && limit-- > 0) {
    std::optional<std::string> line = macro.GetNextCommand();
    if (macro.m_nState == kMacroEnded) {
      EXPECT_EQ(line, std::optional<std::string>(""));
      break;
    }
    out.push_back(line ? *line : "-");
  }
  return out;
}

TEST(MacroLines, SplitOnLineEnds) {
  EXPECT_EQ(SplitMacroLines("EQ\r\nPV SY 111\r\n"), (Lines{"EQ", "PV SY 111"}));
  EXPECT_EQ(SplitMacroLines("EQ\nGP"), (Lines{"EQ", "GP"}));
  EXPECT_EQ(SplitMacroLines("A\n\nB\r\n\r\n"), (Lines{"A", "", "B", ""}));
  EXPECT_EQ(SplitMacroLines("A\r\r\nB"), (Lines{"A\r", "B"}));
  EXPECT_EQ(SplitMacroLines(""), Lines{});
}

TEST(Macro, ALoopWithALabel) {
  RecordingEnvironment env;
  CMacro macro(Lines{"EQ", "LOOP:", "GP", "GOTO LOOP"}, nullptr, env);
  EXPECT_EQ(macro.m_nState, kMacroRunning);
  // The label line itself goes to the controller; after the GOTO the terminal comes back
  // for the next line in a step of its own.
  EXPECT_EQ(HandOut(macro, 8), (Lines{"EQ", "LOOP:", "GP", "-", "GP", "-", "GP", "-"}));
  EXPECT_EQ(macro.m_nState, kMacroRunning);
}

TEST(Macro, ALoopOfGotosAloneStillReturnsEachStep) {
  RecordingEnvironment env;
  CMacro macro(Lines{"A:", "GOTO A"}, nullptr, env);
  EXPECT_EQ(HandOut(macro, 5), (Lines{"A:", "-", "-", "-", "-"}));
}

TEST(Macro, LabelSearch) {
  struct Case {
    const char* name;
    Lines lines;
    Lines expected;  // lines handed out until the macro ends, "-" for a GOTO's step
    int error;
  };
  const Case cases[] = {
      // The label must match exactly: "loop:" is not "LOOP:".
      {"OtherCase", {"loop:", "EQ", "GOTO LOOP", "GP"}, {"loop:", "EQ"}, kMacroLabelNotDefined},
      // The search starts after the GOTO and wraps to the top.
      {"Forward", {"GOTO END", "SKIPPED", "END:", "GP"}, {"-", "GP"}, kMacroEndOfFile},
      {"Wraps", {"TOP:", "EQ", "GOTO TOP"}, {"TOP:", "EQ", "-", "EQ", "-"}, kMacroNoError},
      // A label on the last line is never found, and the macro ends at that GOTO.
      {"LastLine", {"EQ", "GOTO LAST", "GP", "LAST:"}, {"EQ"}, kMacroLabelNotDefined},
      {"LastLineAfterWrap", {"LAST:", "GOTO LAST"}, {"LAST:", "-", "-"}, kMacroNoError},
      {"Alone", {"ONLY:", "GOTO ONLY:"}, {"ONLY:"}, kMacroLabelNotDefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEnvironment env;
    CMacro macro(c.lines, nullptr, env);
    // A macro that ends needs one step more than it hands out lines.
    const int steps = static_cast<int>(c.expected.size()) + (c.error == kMacroNoError ? 0 : 1);
    EXPECT_EQ(HandOut(macro, steps), c.expected);
    EXPECT_EQ(macro.m_nError, c.error);
    EXPECT_EQ(macro.m_nState, c.error == kMacroNoError ? kMacroRunning : kMacroEnded);
  }
}

TEST(Macro, FindLabelPasses) {
  RecordingEnvironment env;
  CMacro macro(Lines{"A:", "X", "A:", "Y", "B:"}, nullptr, env);
  macro.m_nLineIndex = 1;
  EXPECT_EQ(macro.FindLabel("A:"), 3);  // the first pass finds the later one
  EXPECT_EQ(macro.m_nLineIndex, 3);
  macro.m_nLineIndex = 3;
  EXPECT_EQ(macro.FindLabel("A:"), 1);  // the second pass, from the top
  macro.m_nLineIndex = 0;
  EXPECT_EQ(macro.FindLabel("B:"), -1);
  EXPECT_EQ(macro.m_nLineIndex, -1);
}

TEST(Macro, OwnLinesNeverReachTheController) {
  RecordingEnvironment env;
  CMacro macro(Lines{"IF X", "IFS", "let a=1", "ENDIF", "EQ", "SHELL echo hi", "", "GP"}, nullptr, env);
  EXPECT_EQ(HandOut(macro), (Lines{"EQ", "", "GP"}));
  EXPECT_EQ(env.shell, Lines{"echo hi"});
  EXPECT_EQ(macro.m_nError, kMacroEndOfFile);
  EXPECT_EQ(macro.GetErrorText(), "End of file");
}

// A SHELL command the user stopped stops the run: the macro hands out nothing more in
// that step, not even its own lines that follow.
TEST(Macro, AStoppedShellHandsOutNothingMore) {
  RecordingEnvironment env;
  env.stopShell = true;
  CMacro macro(Lines{"SHELL first", "SHELL second", "EQ"}, nullptr, env);
  EXPECT_EQ(macro.GetNextCommand(), std::nullopt);
  EXPECT_EQ(env.shell, Lines{"first"});
  EXPECT_EQ(macro.m_nState, kMacroRunning);
}

// LOG lines go to the terminal, whose LOG opens and closes the log and says why one
// cannot open; the macro never turns a failed one into an empty line for the controller.
TEST(Macro, LogLinesGoToTheTerminal) {
  RecordingEnvironment env;
  CMacro macro(Lines{"LOG  run.log", "SHELL DIR", "log", "SHELL DIR", "EQ"}, nullptr, env);
  EXPECT_EQ(macro.GetNextCommand(), std::optional<std::string>("LOG  run.log"));
  env.logOpen = true;  // the terminal opened it
  // With the log open, SHELL writes its whole line and a line end to it.
  EXPECT_EQ(macro.GetNextCommand(), std::optional<std::string>("log"));
  EXPECT_EQ(env.log, "SHELL DIR\r\n");
  env.logOpen = false;  // the terminal closed it
  EXPECT_EQ(macro.GetNextCommand(), std::optional<std::string>("EQ"));
  EXPECT_EQ(env.log, "SHELL DIR\r\n");
  EXPECT_EQ(env.shell, (Lines{"DIR", "DIR"}));
}

TEST(Macro, StartByState) {
  RecordingEnvironment env;
  CMacro macro(Lines{"EQ"}, nullptr, env);
  struct Case {
    int state;
    bool started;
    int nextState;
    int error;
  };
  const Case cases[] = {
      {kMacroLoaded, true, kMacroRunning, kMacroNoError},     {kMacroRunning, true, kMacroRunning, kMacroNoError},
      {kMacroNotLoaded, false, kMacroNotLoaded, kMacroFileNotFound},
      {kMacroRecording, false, kMacroRecording, kMacroBusyRecording},
      {kMacroEnded, false, kMacroEnded, kMacroEndOfFile},
  };
  for (const Case& c : cases) {
    macro.m_nState = c.state;
    macro.m_nError = kMacroOutOfMemory;
    EXPECT_EQ(macro.Start(), c.started) << c.state;
    EXPECT_EQ(macro.m_nState, c.nextState);
    EXPECT_EQ(macro.m_nError, c.error);
  }
  EXPECT_STREQ(MacroErrorText[kMacroLabelNotDefined], "Label not defined");
  EXPECT_STREQ(MacroErrorText[kMacroArgumentOutOfRange], "Command argument out of range");
  EXPECT_STREQ(MacroErrorText[9], "LAST ERROR");
}

class MacroFiles : public ::testing::Test {
 protected:
  MacroFiles() : folder_(dir.path()) {}
  TempDir dir;
  ScopedCurrentFolder folder_;
};

TEST_F(MacroFiles, ANameWithoutExtensionTriesMac) {
  WriteFile("TEST.MAC", "EQ\r\nGP\r\n");
  CMacro found("TEST", nullptr);
  EXPECT_EQ(found.m_nError, kMacroNoError);
  EXPECT_EQ(found.FileName(), "TEST.MAC");
  EXPECT_EQ(found.Lines(), (Lines{"EQ", "GP"}));  // CR LF files lose their CRs

  // A name that exists is taken as it is.
  WriteFile("TEST", "RS\n");
  EXPECT_EQ(CMacro("TEST", nullptr).Lines(), Lines{"RS"});

  // A name with a '.' is not tried with ".MAC".
  CMacro missing("TEST.TXT", nullptr);
  EXPECT_EQ(missing.m_nState, kMacroNotLoaded);
  EXPECT_EQ(missing.GetErrorText(), "File not found");
  EXPECT_EQ(CMacro("OTHER", nullptr).m_nError, kMacroFileNotFound);
  // Names ignore case when no file has the exact name, as where macros were written.
  WriteFile("loop.mac", "GP\n");
  EXPECT_EQ(CMacro("LOOP", nullptr).Lines(), Lines{"GP"});
  EXPECT_EQ(CMacro("Loop.Mac", nullptr).FileName(), "loop.mac");
  ASSERT_EQ(mkdir("sub", 0700), 0);
  WriteFile("sub/Inner.MAC", "RS\n");
  EXPECT_EQ(CMacro("sub/INNER", nullptr).FileName(), "sub/Inner.MAC");
  // Folders too, each one, when the path does not exist as written.
  EXPECT_EQ(CMacro("SUB/INNER", nullptr).FileName(), "sub/Inner.MAC");
  ASSERT_EQ(mkdir("sub/Deep", 0700), 0);
  WriteFile("sub/Deep/m.mac", "GP\n");
  EXPECT_EQ(CMacro("SUB/DEEP/M.MAC", nullptr).FileName(), "sub/Deep/m.mac");
  EXPECT_EQ(CMacro("./Sub/../SUB/deep/M.mac", nullptr).FileName(), "./sub/../sub/Deep/m.mac");
  EXPECT_EQ(CMacro(std::filesystem::current_path().string() + "/SUB/deep/m.mac", nullptr).FileName(),
            std::filesystem::current_path().string() + "/sub/Deep/m.mac");
  EXPECT_EQ(CMacro("NONE/DEEP/M.MAC", nullptr).m_nError, kMacroFileNotFound);
  // A folder is not a macro.
  ASSERT_EQ(mkdir("FOLDER.MAC", 0700), 0);
  EXPECT_EQ(CMacro("FOLDER", nullptr).m_nError, kMacroFileNotFound);
}

// ".MAC" is added when the file name itself has no dot; dots in the folders do not count.
TEST_F(MacroFiles, OnlyTheFileNameSaysWhetherMacIsAdded) {
  ASSERT_EQ(mkdir("macros", 0700), 0);
  ASSERT_EQ(mkdir("v1.2", 0700), 0);
  ASSERT_EQ(mkdir("macros/sub", 0700), 0);
  WriteFile("RUN.MAC", "EQ\n");
  WriteFile("macros/RUN.MAC", "GP\n");
  WriteFile("v1.2/RUN.MAC", "RS\n");
  const struct {
    const char* cwd;  // relative to the test folder
    const char* name;
    const char* found;  // empty: "File not found"
  } cases[] = {
      {".", "./RUN", "./RUN.MAC"},
      {"macros/sub", "../RUN", "../RUN.MAC"},
      {"macros/sub", "../../macros/RUN", "../../macros/RUN.MAC"},
      {".", "v1.2/RUN", "v1.2/RUN.MAC"},
      {".", "./RUN.TXT", ""},
      {".", "v1.2/RUN.", ""},
  };
  const std::filesystem::path top = std::filesystem::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::current_path(top / c.cwd);
    CMacro macro(c.name, nullptr);
    if (*c.found) {
      EXPECT_EQ(macro.m_nError, kMacroNoError);
      EXPECT_EQ(macro.FileName(), c.found);
    } else {
      EXPECT_EQ(macro.GetErrorText(), "File not found");
    }
  }
  std::filesystem::current_path(top);
}

TEST_F(MacroFiles, ATooLargeFileIsRefused) {
  WriteFile("BIG.MAC", std::string(kMaxMacroFileSize + 1, 'x'));
  CMacro big("BIG.MAC", nullptr);
  EXPECT_EQ(big.m_nState, kMacroNotLoaded);
  EXPECT_EQ(big.GetErrorText(), "Out of memory");
}

TEST_F(MacroFiles, ShellWithTheLogOpen) {
  ASSERT_EQ(OpenLogFile(" run.log"), 1);
  CMacro macro(Lines{"SHELL echo ran > shell.txt", "EQ"}, nullptr);
  EXPECT_EQ(macro.GetNextCommand(), std::optional<std::string>("EQ"));
  CloseLogFile();
  EXPECT_EQ(ReadTextFile("shell.txt"), "ran\n");
  const std::string log = ReadTextFile("run.log");
  EXPECT_EQ(log.rfind("Log started ", 0), 0u);
  EXPECT_NE(log.find("\r\nSHELL echo ran > shell.txt\r\n"), std::string::npos);
}

TEST_F(MacroFiles, TheLogFile) {
  EXPECT_EQ(OpenLogFile("   "), -1);
  EXPECT_FALSE(IsTerminalLogOpen());
  EXPECT_EQ(OpenLogFile("no/such/folder/x.log"), -1);
  EXPECT_FALSE(IsTerminalLogOpen());
  // The folders of the name are matched without regard to case; the name is as written.
  ASSERT_EQ(mkdir("Logs", 0700), 0);
  ASSERT_EQ(OpenLogFile("LOGS/Today.log"), 1);
  CloseLogFile();
  // A log that cannot open says which file and why.
  struct Case {
    const char* name;
    const char* error;
  };
  for (const Case& c : {Case{"   ", "Error: Must specify log file name"},
                        Case{"  no/such/x.log", "Unable to create the log file \"no/such/x.log\": No such file or directory."},
                        Case{"Logs", "Unable to create the log file \"Logs\": Is a directory."}}) {
    std::string error;
    EXPECT_EQ(OpenLogFile(c.name, &error), -1);
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(IsTerminalLogOpen());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file("Logs/Today.log"));
  WriteFile("t.log", "old text that goes");
  ASSERT_EQ(OpenLogFile("t.log"), 1);
  EXPECT_TRUE(IsTerminalLogOpen());
  WriteTerminalLog("01EQ 000000\r\n");
  CloseLogFile();
  WriteTerminalLog("after\r\n");  // nothing: the log is closed
  const std::string log = ReadTextFile("t.log");
  ASSERT_GE(log.size(), 14u);
  EXPECT_EQ(log.substr(0, 12), "Log started ");
  EXPECT_EQ(log.substr(log.size() - 15), "\r\n01EQ 000000\r\n");
}

TEST(TerminalLog, TimeFormat) {
  const char* tz = getenv("TZ");
  const std::string saved = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FormatLogTime(0), "Thursday, January 01, 1970 00:00:00");
  EXPECT_EQ(FormatLogTime(1700000000), "Tuesday, November 14, 2023 22:13:20");
  if (tz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
