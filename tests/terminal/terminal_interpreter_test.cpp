// The terminal's command interpreter against the simulated controller: typed lines and
// keywords, the output lines, WAITFOR, DELAY, macro runs with their nesting, cancelling
// and progress, report capture and the terminal log.
#include "terminal/terminal_interpreter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "link/com_protocol.h"
#include "terminal_test_support.h"

namespace {

using Sim = SimulatedController;
using namespace std::chrono_literals;

const std::string kBlanks38(38, ' ');

class TerminalLink : public TerminalFixture {
 protected:
  // The unit address the document's link uses: 1 over TCP/IP, 7 on the serial line.
  std::string Unit() const { return GetParam() == LinkCase::Tcp ? "01" : "07"; }
};

TEST_P(TerminalLink, TypedLinesGoToTheControllerWithTheDocumentsAddress) {
  Type("EQ");
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});
  EXPECT_EQ(window.output, Unit() + "EQ" + kBlanks38 + " 000000\r\n");
  EXPECT_EQ(terminal.m_strOutput, window.output);

  // A rejection shows on the output line, without a message box.
  Type("PV SY 999");
  EXPECT_EQ(window.output.substr(window.output.size() - 31), " NO14 - Program Code Not Used\r\n");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(TerminalLink, AControllerThatAnswersWithItsOwnAddress) {
  controller.SetReplyAddress(5);
  doc.DeleteProtocol();
  EXPECT_EQ(doc.CheckConnection(false), 4);  // online
  controller.ClearCommands();
  Type("GP");
  Type("EQ");
  EXPECT_EQ(controller.Commands(), (Commands{"GP", "EQ"}));
  EXPECT_EQ(window.output, Unit() + "GP" + kBlanks38 + " GP C2041A43\r\n" + Unit() + "EQ" + kBlanks38 + " 000000\r\n");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(TerminalLink, AReplyEndsAtANul) {
  controller.SetHandler("ZZ", [](const std::string&) { return std::string("ZZ nul\0after", 12); });
  ASSERT_EQ(OpenLogFile("t.log"), 1);
  Type("ZZ");
  CloseLogFile();
  const std::string line = Unit() + "ZZ" + kBlanks38 + " ZZ nul\r\n";
  EXPECT_EQ(window.output, line);
  const std::string log = ReadTextFile("t.log");
  EXPECT_EQ(log.substr(log.find("\r\n") + 2), line);
}

TEST_P(TerminalLink, ReportCaptureWithoutCarriageReturns) {
  controller.SetReportOutput(std::string("L1\r\nL2\r\n\f") + "\x01\x02" + "after");
  Type("PT");
  EXPECT_EQ(ReadTextFile("REPORT.TXT"), "L1\nL2\n\f");
  EXPECT_EQ(ui.openedFiles, Commands{dir.File("REPORT.TXT")});
  EXPECT_EQ(window.status, (Commands{"Capturing report to file REPORT.TXT... ", "Report captured. "}));
  EXPECT_EQ(window.output, Unit() + "PT" + kBlanks38 + " PT\r\n");
  // The link waits as long as before for the next reply.
  EXPECT_EQ(doc.m_pProtocol->Stream()->ReadTimeout(), ShortTimeouts().receive);
  Type("EQ");
  EXPECT_EQ(controller.Commands(), (Commands{"PT", "EQ"}));
}

INSTANTIATE_TEST_SUITE_P(Links, TerminalLink, ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal), LinkCaseName);

// What the terminal refuses to send: a unit address out of range, a log that cannot open,
// a command that cannot travel in a frame. Each framing, since each builds its own frame.
class TerminalFraming : public TerminalFixture {
 protected:
  TerminalFraming() {
    // A unit at every address: a command that reaches any unit is recorded.
    controller.SetAddress(-1);
  }
  // A line as the output shows a terminal line: padded to 42, a blank, the reply.
  static std::string TerminalLineOf(const std::string& line, const std::string& reply) {
    return line + std::string(42 - line.size(), ' ') + " " + reply + "\r\n";
  }
  bool OutputEndsWith(const std::string& text) const {
    return window.output.size() >= text.size() && window.output.compare(window.output.size() - text.size(), text.size(), text) == 0;
  }
  // The unit address the document's link uses: 1 over TCP/IP, 7 on the serial line.
  std::string Unit() const { return GetParam() == LinkCase::Tcp ? "01" : "07"; }
};
INSTANTIATE_TEST_SUITE_P(Links, TerminalFraming,
                         ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini), LinkCaseName);

TEST_P(TerminalFraming, AnAddressOutOfRangeSendsNothingUntilOneInRange) {
  // 256 and 300 once reached units 00 and 44 through their low byte.
  WriteFile("UNITS.MAC", "ADDRESS 255\nEQ\nADDRESS 256\nEQ\nADDRESS 300\nGP\nADDRESS -1\nEQ\nADDRESS 100\nEQ\n"
                         "ADDRESS 4294967297\nEQ A\nADDRESS 4\nGP\n");
  Type("PLAY UNITS");
  EXPECT_EQ(controller.Commands(), Commands{"GP"});
  // One box a refused ADDRESS line; the commands after it say why on their own lines.
  Commands refusals;
  // Each named as written, beyond what an int holds too.
  for (const char* unit : {"255", "256", "300", "-1", "100", "4294967297"})
    refusals.push_back(std::string("The unit address ") + unit + " is out of range (0 - 99).");
  EXPECT_EQ(messages.texts(), refusals);
  EXPECT_NE(window.output.find(TerminalLineOf("ADDRESS 256", refusals[1])), std::string::npos);
  // The refused command's line keeps its columns: no unit in the address field.
  EXPECT_NE(window.output.find("\n--EQ" + kBlanks38 + " " + refusals[1] + "\r\n"), std::string::npos);
  EXPECT_NE(window.output.find("\n--GP" + kBlanks38 + " " + refusals[2] + "\r\n"), std::string::npos);
  EXPECT_NE(window.output.find("\n--EQ A" + std::string(36, ' ') + " " + refusals[5] + "\r\n"), std::string::npos);
  EXPECT_EQ(window.output.find("Switched to address 256"), std::string::npos);
  EXPECT_NE(window.output.find("04GP" + kBlanks38 + " GP C2041A43\r\n"), std::string::npos);
  EXPECT_EQ(window.status.back(), "Macro complete");

  // A typed ADDRESS is refused the same way.
  messages.Clear();
  Type("ADDRESS 300");
  EXPECT_EQ(messages.texts(), Commands{refusals[2]});
  EXPECT_TRUE(OutputEndsWith(TerminalLineOf("ADDRESS 300", refusals[2])));
  messages.Clear();
  Type("ADDRESS 4294967297");
  EXPECT_EQ(messages.texts(), Commands{refusals[5]});
  EXPECT_TRUE(OutputEndsWith(TerminalLineOf("ADDRESS 4294967297", refusals[5])));
  EXPECT_EQ(controller.Commands(), Commands{"GP"});
}

TEST_P(TerminalFraming, AWaitWhosePollCannotBeSentEndsTheRun) {
  WriteFile("RUN.MAC", "ADDRESS 256\nWAITFOR AU\nGP\n");
  // A wait that went on polling would be stopped here, and fail below.
  int pumps = 0;
  window.onPump = [&](ScriptedProgress& p) {
    if (++pumps == 100) p.cancelled = true;
  };
  Type("PLAY RUN");
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_TRUE(controller.Commands().empty());
  const std::string refusal = "The unit address 256 is out of range (0 - 99).";
  EXPECT_EQ(messages.texts(), (Commands{refusal, refusal}));
  EXPECT_EQ(window.status.back(), "Macro aborted: a command could not be sent");
  EXPECT_EQ(window.openProgress, 0);
}

TEST_P(TerminalFraming, ALogThatCannotOpenSaysWhyAndSendsNothing) {
  ASSERT_EQ(mkdir("logs", 0700), 0);
  WriteFile("LOGS.MAC", "LOG nosuchdir/x.log\nEQ\nLOG logs\nLOG\nGP\nLOG good.log\nEQ\nLOG\nLOG kept.log\n");
  Type("PLAY LOGS");
  // No empty command for a failed LOG; the macro goes on without the log, as it goes on
  // after its other failed lines.
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "GP", "EQ"}));
  const Commands errors = {"Unable to create the log file \"nosuchdir/x.log\": No such file or directory.",
                           "Unable to create the log file \"logs\": Is a directory.",
                           "Error: Must specify log file name"};
  EXPECT_EQ(messages.texts(), errors);
  for (const ShownMessage& m : messages.shown()) EXPECT_EQ(m.icon, MsgIcon::Error);
  EXPECT_NE(window.output.find(TerminalLineOf("LOG nosuchdir/x.log", errors[0])), std::string::npos);
  EXPECT_NE(window.output.find(TerminalLineOf("LOG logs", errors[1])), std::string::npos);
  EXPECT_NE(window.output.find(TerminalLineOf("LOG", errors[2])), std::string::npos);
  // A macro's LOG that opens logs the lines after it, and its log stays open after the run.
  const std::string good = ReadTextFile("good.log");
  EXPECT_EQ(good.substr(good.find("\r\n") + 2), Unit() + "EQ" + kBlanks38 + " 000000\r\n");
  EXPECT_TRUE(IsTerminalLogOpen());
  EXPECT_EQ(window.status, (Commands{"Running macro...", "Macro complete"}));

  // Typed, the same: the line says why, a box too, nothing is sent.
  CloseLogFile();
  messages.Clear();
  Type("LOG nosuchdir/y.log");
  EXPECT_EQ(messages.texts(), Commands{"Unable to create the log file \"nosuchdir/y.log\": No such file or directory."});
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "GP", "EQ"}));
}

TEST_P(TerminalFraming, CommandsThatCannotTravelNameTheReason) {
  struct Case {
    std::string command;
    std::string reason;
  };
  const std::string tail = ", which cannot be sent in a frame.";
  const Case cases[] = {
      {std::string("PC SY 103 A\0B", 13), "The command holds a null character (NUL)" + tail},
      {"PC SY 103 A\x02" "01LO", "The command holds a start-of-text character (STX)" + tail},
      {"PC SY 103 A\x03", "The command holds an end-of-text character (ETX)" + tail},
      {"PC SY 103 A\nB", "The command holds a line feed (LF)" + tail},
      {"PC SY 103 A\r*01LO", "The command holds a carriage return (CR)" + tail},
      {std::string(1018, 'A'), "The command is 1018 characters long; a frame holds at most 1017."},
  };
  // Typed: a box and the output line name the reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    messages.Clear();
    Type(c.command);
    EXPECT_EQ(messages.texts(), Commands{c.reason});
    EXPECT_TRUE(OutputEndsWith(" " + c.reason + "\r\n"));
    EXPECT_EQ(messages.shown().at(0).text.find("Transmission"), std::string::npos);
  }
  EXPECT_TRUE(controller.Commands().empty());

  // In a macro each such line says why on its output line, without a box a line, and the
  // macro goes on. (A macro line cannot hold a line feed.)
  std::string macro;
  for (const Case& c : cases)
    if (c.command.find('\n') == std::string::npos) macro += c.command + "\n";
  WriteFile("BAD.MAC", macro + "GP\n");
  messages.Clear();
  window.output.clear();
  terminal.m_strOutput.clear();
  Type("PLAY BAD");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(controller.Commands(), Commands{"GP"});
  for (const Case& c : cases) {
    if (c.command.find('\n') == std::string::npos) {
      EXPECT_NE(window.output.find(" " + c.reason + "\r\n"), std::string::npos) << c.reason;
    }
  }
}

class SerialTerminal : public TerminalFixture {};
INSTANTIATE_TEST_SUITE_P(Pty, SerialTerminal, ::testing::Values(LinkCase::PtyTerminal), LinkCaseName);

TEST_P(SerialTerminal, ALineThatCannotOpenNamesItsDeviceAndWhy) {
  profile_.WriteString(kCommSection, "COM3_Device", "/nonexistent/ttyUSB3");
  doc.DeleteProtocol();
  doc.OpenCommLink();
  messages.Clear();
  Type("EQ");
  EXPECT_EQ(messages.texts(),
            Commands{"Cannot open Communications Port /nonexistent/ttyUSB3: No such file or directory"});
}

class Terminal : public TerminalFixture {};
INSTANTIATE_TEST_SUITE_P(Tcp, Terminal, ::testing::Values(LinkCase::Tcp), LinkCaseName);

TEST_P(Terminal, Keywords) {
  Type("ECHO   hello there");
  EXPECT_EQ(window.output, "hello there" + std::string(31, ' ') + " \r\n");
  Type("ADDRESS 5");
  EXPECT_EQ(window.output.substr(window.output.size() - 25), " Switched to address 5 \r\n");
  Type("DELAY 0");
  EXPECT_EQ(window.output.substr(window.output.size() - 18), " Delaying 0 secs\r\n");
  // A wait typed outside a macro ends as a macro does.
  ASSERT_EQ(window.progress.size(), 1u);
  EXPECT_EQ(window.progress[0].title, "Executing delay....");
  EXPECT_EQ(window.progress[0].texts, (Commands{"Delaying 0 secs", ""}));
  EXPECT_EQ(window.status.back(), "Macro complete");
  EXPECT_EQ(window.openProgress, 0);

  Type("cls");
  EXPECT_EQ(window.output, "");
  EXPECT_EQ(terminal.m_strOutput, "");
  // CLS and EXIT must be the whole line; anything else goes to the controller.
  Type("CLS X");
  EXPECT_EQ(window.output, "01CLS X" + std::string(35, ' ') + " NO00 - Invalid Command\r\n");
  Type("PROMPT  Turn the key");
  EXPECT_EQ(messages.texts(), Commands{"Turn the key"});
  Type("exit");
  EXPECT_EQ(window.closes, 1);
  EXPECT_EQ(controller.Commands(), Commands{"CLS X"});
}

TEST_P(Terminal, LogKeyword) {
  Type("LOGFILE.TXT");  // LOG with the name FILE.TXT
  EXPECT_TRUE(IsTerminalLogOpen());
  EXPECT_EQ(window.status.back(), "Logging... type LOG with no arguments to close log file");
  Type("EQ");
  Type("LOG");
  EXPECT_FALSE(IsTerminalLogOpen());
  EXPECT_EQ(window.status.back(), "Ready");
  const std::string log = ReadTextFile("FILE.TXT");
  EXPECT_EQ(log.rfind("Log started ", 0), 0u);
  EXPECT_EQ(log.substr(log.find("\r\n") + 2), "01EQ" + kBlanks38 + " 000000\r\n");
  Type("LOG ");  // no name
  EXPECT_EQ(messages.texts(), Commands{"Error: Must specify log file name"});
  EXPECT_TRUE(controller.Commands() == Commands{"EQ"});
}

TEST_P(Terminal, ReportCaptureGoesToAnOpenLog) {
  controller.SetReportOutput("R1\r\n\f\r\n");
  ASSERT_EQ(OpenLogFile("t.log"), 1);
  Type("PT");
  CloseLogFile();
  EXPECT_EQ(ReadTextFile("REPORT.TXT"), "");
  EXPECT_TRUE(ui.openedFiles.empty());
  const std::string log = ReadTextFile("t.log");
  EXPECT_NE(log.find("\r\nR1\n\f01PT"), std::string::npos) << log;
}

TEST_P(Terminal, ReportCaptureNeverWritesThroughAPlantedLink) {
  TempDir other;
  {
    std::FILE* f = std::fopen(other.File("victim").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("keep", f);
    std::fclose(f);
  }
  std::filesystem::create_symlink(other.File("victim"), "REPORT.TXT");
  controller.SetReportOutput("R1\r\n\f\r\n");
  Type("PT");
  EXPECT_EQ(ReadTextFile(other.File("victim")), "keep");
  EXPECT_EQ(messages.texts(), Commands{"Unable to create REPORT.TXT"});
  EXPECT_TRUE(ui.openedFiles.empty());
}

TEST_P(Terminal, ReportCaptureEndsWhenTheLinkFallsSilent) {
  controller.SetReportOutput("no form feed\r\n");
  Type("PT");
  EXPECT_EQ(ReadTextFile("REPORT.TXT"), "no form feed\n");
  EXPECT_EQ(ui.openedFiles.size(), 1u);
}

TEST_P(Terminal, AReportThatNeverEndsStopsAtTheDeadline) {
  controller.SetReportOutput(std::string(40, 'x'), 100ms);  // four seconds, no form feed
  terminal.SetReportDeadline(600ms);
  const auto start = std::chrono::steady_clock::now();
  Type("PT");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(messages.texts(), Commands{"The report did not end within 1 second; the capture was stopped."});
  const std::string kept = ReadTextFile("REPORT.TXT");
  EXPECT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), 40u);
  EXPECT_TRUE(ui.openedFiles.empty());  // not opened as if whole
  EXPECT_EQ(window.status, (Commands{"Capturing report to file REPORT.TXT... ", "Report capture stopped. "}));
  ASSERT_EQ(window.progress.size(), 1u);
  EXPECT_EQ(window.progress[0].title, "Capturing report....");
  EXPECT_FALSE(window.progress[0].pumps.empty());
  EXPECT_EQ(window.openProgress, 0);
  controller.Stop();
}

TEST_P(Terminal, CancellingAReportEndsItAndTheMacro) {
  controller.SetReportOutput(std::string(40, 'x'), 50ms);
  WriteFile("RUN.MAC", "PT\nGP\n");
  window.onPump = [&](ScriptedProgress& p) {
    if (p.log().title == "Capturing report...." && p.log().pumps.size() == 4) p.cancelled = true;
  };
  const auto start = std::chrono::steady_clock::now();
  Type("PLAY RUN");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_EQ(controller.Commands(), Commands{"PT"});
  EXPECT_EQ(window.status.back(), "Macro aborted by user");
  EXPECT_TRUE(ui.openedFiles.empty());
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(window.openProgress, 0);
  controller.Stop();
}

TEST_P(Terminal, WaitForSetAndClear) {
  controller.ScheduleStatusFlags(3, 0, 1, true);
  Type("WAITFOR AU");
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "EQ", "EQ"}));
  // The polls add no lines.
  EXPECT_EQ(window.output, "WAITFOR AU" + std::string(32, ' ') + " \r\n");
  ASSERT_EQ(window.progress.size(), 1u);
  EXPECT_EQ(window.progress[0].title, "Waiting for status change");
  EXPECT_TRUE(window.smoothBars[0]);
  EXPECT_EQ(window.progress[0].texts, (Commands{"Waiting for AU flag ", ""}));
  EXPECT_EQ(window.beeps, 0);

  controller.ClearCommands();
  controller.ScheduleStatusFlags(2, 0, 1, false);
  Type("WAITFOR ! AU   Release the %s arm");
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "EQ"}));
  EXPECT_EQ(window.beeps, 1);
  EXPECT_EQ(window.progress[1].texts, (Commands{"Release the %s arm", ""}));  // verbatim
  EXPECT_EQ(window.status.back(), "Macro complete");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(Terminal, WaitForAnUnknownFlagSendsNothing) {
  Type("WAITFOR XX");
  Type("WAITFOR AU done!");  // the flag follows the '!'
  EXPECT_EQ(messages.texts(),
            (Commands{"Unknown flag specified in WAITFOR command", "Unknown flag specified in WAITFOR command"}));
  EXPECT_TRUE(controller.Commands().empty());
}

TEST_P(Terminal, WaitForPollsAgainAfterAMissedStatus) {
  WriteFile("RUN.MAC", "WAITFOR AU\nGP\n");
  controller.AddFaultFor("EQ", Sim::Reject(4));
  controller.AddFaultFor("EQ", Sim::Silent());
  controller.AddFaultFor("EQ", Sim::OmitCr());      // garbled: the first status the controller gives
  controller.ScheduleStatusFlags(2, 0, 1, true);  // the second: the flag is set
  Type("PLAY RUN");
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "EQ", "EQ", "EQ", "GP"}));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(window.status.back(), "Macro complete");
}

TEST_P(Terminal, AWaitThatLosesTheLinkEndsTheWholeRun) {
  WriteFile("OUTER.MAC", "PLAY INNER\nGP\n");
  WriteFile("INNER.MAC", "WAITFOR AU\nGP\n");
  controller.AddFaultFor("EQ", Sim::Silent());
  controller.AddFaultFor("EQ", Sim::DropConnection());
  Type("PLAY OUTER");
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "EQ"}));
  ASSERT_EQ(messages.shown().size(), 1u);  // one message: why the wait ended
  EXPECT_FALSE(messages.texts()[0].empty());
  EXPECT_EQ(window.status.back(), "Macro aborted: the link failed");
  EXPECT_EQ(window.openProgress, 0);
  EXPECT_TRUE(window.posted.empty());
}

TEST_P(Terminal, WaitsPumpAndCanBeCancelled) {
  int pumps = 0;
  window.onPump = [&](ScriptedProgress& p) {
    if (++pumps == 5) p.cancelled = true;
  };
  Type("WAITFOR PF");  // never set
  EXPECT_EQ(pumps, 6);  // five in the wait, one as the step ends
  EXPECT_EQ(controller.Commands().size(), 5u);
  EXPECT_EQ(window.status.back(), "Macro aborted by user");
  EXPECT_EQ(window.openProgress, 0);
  for (bool modal : window.progress[0].pumps) EXPECT_TRUE(modal);
}

TEST_P(Terminal, DelayRestsBetweenPasses) {
  Type("DELAY 1");
  // A second of whole seconds: at most one pass every few tens of milliseconds.
  EXPECT_LE(window.progress[0].pumps.size(), 1000u / TerminalInterpreter::kWaitPass.count() + 2);
  // 2^31 seconds and more end at once.
  Type("DELAY 2147483648");
  EXPECT_EQ(window.progress[1].texts.front(), "Delaying 2147483648 secs");
  EXPECT_EQ(window.progress[1].pumps.size(), 1u);  // only the step's own
}

TEST_P(Terminal, NoLinkShowsHowToConfigureIt) {
  Type("EQ");
  window.output.clear();
  doc.DeleteProtocol();
  Type("EQ");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text,
            "Communications Not Yet configured.\n                       Close Terminal Emulator and select "
            "'Options|Options for this Document...'");
  EXPECT_EQ(window.output, "01EQ" + kBlanks38 + " \r\n");
}

TEST_P(Terminal, AMacroRunsStepByStep) {
  WriteFile("RUN.MAC", "EQ\r\nADDRESS 9\r\nGP\r\nECHO done\r\n");
  ASSERT_TRUE(terminal.RunTypedLine("PLAY RUN"));
  EXPECT_TRUE(terminal.MacroRunning());
  EXPECT_EQ(window.status, Commands{"Running macro..."});
  EXPECT_EQ(window.progress[0].title, "Executing macro....");
  EXPECT_FALSE(window.smoothBars[0]);
  ASSERT_EQ(window.posted.size(), 1u);
  EXPECT_EQ(terminal.m_strPending, std::optional<std::string>("EQ"));

  // A typed line waits while the macro runs; the macro's next line is its own.
  EXPECT_FALSE(terminal.RunTypedLine("RS"));
  EXPECT_EQ(window.RunPosted(terminal), 4);
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_EQ(window.status.back(), "Macro complete");
  EXPECT_EQ(window.openProgress, 0);
  EXPECT_EQ(controller.Commands(), (Commands{"EQ", "GP"}));
  EXPECT_EQ(window.output, "PLAY RUN" + std::string(34, ' ') + " \r\n"
                           "01EQ" + kBlanks38 + " 000000\r\n"
                           "ADDRESS 9" + std::string(33, ' ') + " Switched to address 9 \r\n"
                           "09GP" + kBlanks38 + " GP C2041A43\r\n"
                           "done" + kBlanks38 + " \r\n");
  // ADDRESS lasted for the macro only, and the document's link keeps its own address.
  EXPECT_EQ(doc.m_pProtocol->m_nAddress, 1);
  controller.ClearCommands();
  Type("RS");
  EXPECT_NE(window.output.find("\r\n01RS "), std::string::npos);
}

TEST_P(Terminal, NestedMacrosIndentTheirLines) {
  WriteFile("OUTER.MAC", "PLAY INNER\nEQ\n");
  WriteFile("INNER.MAC", "PLAY  DEEP.MAC\n");
  WriteFile("DEEP.MAC", "EQ\n");
  Type("PLAY OUTER");
  EXPECT_EQ(window.output, "PLAY OUTER" + std::string(32, ' ') + " \r\n"
                           "PLAY INNER" + std::string(32, ' ') + " \r\n"
                           "  PLAY  DEEP.MAC" + std::string(26, ' ') + " \r\n"
                           "    01EQ" + std::string(34, ' ') + " 000000\r\n"
                           "01EQ" + kBlanks38 + " 000000\r\n");
  EXPECT_EQ(terminal.MacroNestingDepth(), 0);
}

TEST_P(Terminal, PlayNestingIsCapped) {
  WriteFile("SELF.MAC", "PLAY SELF\n");
  Type("PLAY SELF");
  EXPECT_EQ(messages.texts(), Commands{"Error executing SELF... Command argument out of range"});
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_EQ(window.status.back(), "Macro complete");
}

TEST_P(Terminal, PlayFailuresAndTheFileDialog) {
  Type("PLAY MISSING");
  EXPECT_EQ(messages.texts(), Commands{"Error executing MISSING... File not found"});
  EXPECT_EQ(window.status.back(), "Macro complete");

  // No name: the file dialog asks; Cancel plays nothing.
  messages.Clear();
  const std::string before = window.output;
  Type("PLAY");
  EXPECT_EQ(window.fileDialogs, 1);
  EXPECT_EQ(window.output, before);
  WriteFile("picked.mac", "EQ\n");
  window.macroAnswers.push_back(dir.File("picked.mac"));
  Type("PLAY   ");
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});

  // With the log open, PLAY offers to close it first.
  ASSERT_EQ(OpenLogFile("t.log"), 1);
  messages.Answer(MsgResult::Yes);
  Type("PLAY picked.mac");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].caption, "Terminal Emulator");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages.shown()[0].text,
            "Logging is enabled. Close logfile before running macro?\n(If the macro contains log commands, select "
            "Yes will allow the macro to function as intended)");
  EXPECT_FALSE(IsTerminalLogOpen());
}

TEST_P(Terminal, ALoopOfMacroLinesCanBeCancelled) {
  WriteFile("LOOP.MAC", "IF X\nLOOP:\nLET Y\nGOTO LOOP\n");
  int pumps = 0;
  window.onPump = [&](ScriptedProgress& p) {
    if (++pumps == 20) p.cancelled = true;
  };
  Type("PLAY LOOP");
  EXPECT_EQ(pumps, 20);
  EXPECT_FALSE(terminal.MacroRunning());
  EXPECT_EQ(window.status.back(), "Macro aborted by user");
  EXPECT_EQ(controller.Commands(), Commands{"LOOP:"});  // a label line goes to the controller
  EXPECT_TRUE(window.posted.empty());
}

TEST_P(Terminal, AMacroWaitsForABusyDocument) {
  WriteFile("RUN.MAC", "EQ\n");
  ASSERT_TRUE(terminal.RunTypedLine("PLAY RUN"));
  // Another frame of the document reads the controller, or another document on the same
  // controller does.
  TestSessionDoc neighbour;
  neighbour.m_nCommPort = doc.m_nCommPort;
  neighbour.m_dwAddress = doc.m_dwAddress;
  for (DeviceSession* reader : {static_cast<DeviceSession*>(&doc), static_cast<DeviceSession*>(&neighbour)}) {
    DeviceBusyScope busy(reader);
    window.posted.clear();
    terminal.OnRunNextCommand();
    EXPECT_EQ(window.posted, std::deque<std::chrono::milliseconds>{TerminalInterpreter::kBusyRetry});
    EXPECT_TRUE(controller.Commands().empty());
    TerminalInterpreter other(window);
    EXPECT_FALSE(other.RunTypedLine("EQ"));
  }
  window.RunPosted(terminal);
  EXPECT_EQ(controller.Commands(), Commands{"EQ"});
}

// A run stopped while its next line waits for a line another command holds ends at
// once, without waiting for that line: stopped by the window's close (Cancel) or by the
// progress window's Cancel or Escape, whether another frame of the document or another
// document on the same controller holds the line.
TEST_P(Terminal, AStoppedMacroEndsAtOnceThoughItsLineIsHeld) {
  enum class Stop { WindowCloses, ProgressCancelled };
  TestSessionDoc neighbour;
  neighbour.m_nCommPort = doc.m_nCommPort;
  neighbour.m_dwAddress = doc.m_dwAddress;
  WriteFile("RUN.MAC", "EQ\n");
  for (DeviceSession* holder : {static_cast<DeviceSession*>(&doc), static_cast<DeviceSession*>(&neighbour)}) {
    for (Stop stop : {Stop::WindowCloses, Stop::ProgressCancelled}) {
      SCOPED_TRACE(std::string(holder == &doc ? "document" : "neighbour") +
                   (stop == Stop::WindowCloses ? ", window closes" : ", progress cancelled"));
      ScriptedProgress* progress = nullptr;
      window.onPump = [&](ScriptedProgress& p) { progress = &p; };
      ASSERT_TRUE(terminal.RunTypedLine("PLAY RUN"));
      ASSERT_NE(progress, nullptr);
      DeviceBusyScope busy(holder);
      window.posted.clear();
      terminal.OnRunNextCommand();  // the line is held: it comes back later
      ASSERT_EQ(window.posted, std::deque<std::chrono::milliseconds>{TerminalInterpreter::kBusyRetry});
      if (stop == Stop::WindowCloses) terminal.Cancel();
      else progress->cancelled = true;
      window.posted.clear();
      terminal.OnRunNextCommand();
      EXPECT_FALSE(terminal.MacroRunning());
      EXPECT_TRUE(window.posted.empty());
      EXPECT_EQ(window.status.back(), "Macro aborted by user");
      EXPECT_TRUE(controller.Commands().empty());
    }
  }
}

TEST_P(Terminal, EachViewHasItsOwnMacros) {
  WriteFile("RUN.MAC", "EQ\nEQ\n");
  ScriptedTerminalWindow otherWindow;
  otherWindow.session = &doc;
  {
    TerminalInterpreter other(otherWindow);
    ASSERT_TRUE(other.RunTypedLine("PLAY RUN"));
    EXPECT_TRUE(other.MacroRunning());
    // This view is not held up by the other's macro.
    Type("GP");
    EXPECT_EQ(window.output.substr(0, 4), "01GP");
    EXPECT_EQ(otherWindow.openProgress, 1);
    // The other view closes mid-run: its macro and progress window go with it.
  }
  EXPECT_EQ(otherWindow.openProgress, 0);
  EXPECT_EQ(controller.Commands(), Commands{"GP"});
}

}  // namespace
