// Event, audit and transaction logs copied into text files from the simulated controller,
// over TCP/IP and a pseudo-terminal in both framings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "foundation/file_io.h"
#include "config/device_commands.h"
#include "config/log_retrieval.h"
#include "session_test_support.h"
#include "support/temp_dir.h"

namespace {

using Commands = std::vector<std::string>;
using Texts = std::vector<std::string>;

// The MAC address the simulated controller reports; it is also the profile key for the remembered
// sequence.
constexpr char kMac[] = "00-1B-2C-3D-4E-5F";
constexpr char kNoLatest[] = "Unable to retrieve latest transaction sequence number - aborting";
constexpr char kNoNew[] = "No new transactions to be retrieved.";

// Lists names only, so tests can show that no backup or temporary file is left beside the log.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Used to plant an earlier log or bad input. A failed write stops the test with the error text.
void WriteText(const std::string& path, const std::string& text) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
}

// Each test runs once per link case: TCP, and a pseudo-terminal in both framings. The document
// sits in a temporary folder, so default log names land there.
class LogRetrieval : public SessionFixture {
 protected:
  void SetUp() override {
    folder = dir.path();
    doc.pathName = dir.File("site.cr");
    controller.SetMacAddress(kMac);
    Connect();
  }

  // Both values are read back from the profile by the transaction log command on each run.
  void SetMode(int mode, int display = 0) {
    profile_.WriteInt("Logging", "TransLogMode", mode);
    profile_.WriteInt("Logging", "DisplayAfterRetrieval", display);
  }
  // The "(none)" default tells an absent entry apart from any stored number.
  std::string Remembered() { return profile_.GetString(kTransLogSequenceSection, kMac, "(none)"); }
  void Remember(const std::string& sequence) { profile_.WriteString(kTransLogSequenceSection, kMac, sequence); }
  std::string TransLog() const { return dir.File("site-TransLog.txt"); }
  // Adds transactions named T<first> and up, with no user data and no batches. For example, (2, 3)
  // adds T3 and T4.
  void AddTransactions(int count, int first) {
    for (int i = first; i < first + count; ++i)
      controller.Logs().AddTransaction({"T" + std::to_string(i), std::nullopt, {}});
  }
  // Recorded commands and messages are cleared first, so each assertion sees only this run.
  bool Run(int id) {
    controller.ClearCommands();
    messages.Clear();
    return doc.RunDeviceCommand(id);
  }

  TempDir dir;
  std::string folder;
};

// Event and audit logs are twins with their own commands and texts.
TEST_P(LogRetrieval, EventAndAuditLogsAreWrittenNewestFirst) {
  struct Case {
    int id;
    const char* latest;
    const char* entry;
    const char* title;
    const char* text;
    const char* dialogTitle;
    const char* defaultName;
  };
  const Case cases[] = {
      {device_cmd::kEventLog, "ES", "ER ", "Transferring Event Log entries...", "Reading event log entry ",
       "Select file to store event log data", "site-EventLog.txt"},
      {device_cmd::kAuditLog, "PS", "PR ", "Transferring Audit Log entries...", "Reading Audit log entry ",
       "Select file to store audit log data", "site-AuditLog.txt"},
  };
  const std::vector<std::string> entries = {" 01/02/24 08:00 Power up", " 01/02/24 08:01 Arm 1 alarm",
                                            " 01/02/24 08:05 Alarm cleared", " 01/02/24 09:00 Probe",
                                            " 01/02/24 09:30 Program mode"};
  controller.Logs().SetEvents(entries);
  controller.Logs().SetAudit(entries);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latest);
    ui.progress.clear();
    ui.saveDialogs.clear();
    const std::string path = dir.File(std::string(c.latest) + ".txt");
    // The queued path answers the one save dialog each run shows.
    ui.saveAnswers.push_back(path);
    ASSERT_TRUE(Run(c.id));

    const std::string e = c.entry;
    EXPECT_EQ(controller.Commands(), (Commands{c.latest, e + "5", e + "4", e + "3", e + "2", e + "1"}));
    EXPECT_EQ(ReadTextFile(path),
              " 01/02/24 09:30 Program mode\r\n 01/02/24 09:00 Probe\r\n 01/02/24 08:05 Alarm cleared\r\n"
              " 01/02/24 08:01 Arm 1 alarm\r\n 01/02/24 08:00 Power up\r\n");
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_EQ(ui.saveDialogs[0].title, c.dialogTitle);
    EXPECT_EQ(ui.saveDialogs[0].defaultName, c.defaultName);
    ASSERT_EQ(ui.progress.size(), 1u);
    const auto& p = ui.progress[0];
    EXPECT_EQ(p.title, c.title);
    const std::string t = c.text;
    // Six texts for five reads: one per entry from 5 down, plus a final 0.
    EXPECT_EQ(p.texts, (Texts{t + "5", t + "4", t + "3", t + "2", t + "1", t + "0"}));
    EXPECT_EQ(p.lower, 0);
    // The bar's range and step count are fixed values, independent of how many entries are read.
    EXPECT_EQ(p.upper, 2000);
    EXPECT_EQ(p.steps, 5);
    EXPECT_EQ(p.pumps, std::vector<bool>(5, true));
    EXPECT_TRUE(p.closed);
    EXPECT_TRUE(messages.shown().empty());
  }
  EXPECT_TRUE(ui.openedFiles.empty());
}

// How an event log retrieval ends short of its last entry.
TEST_P(LogRetrieval, EventLogEndings) {
  struct Case {
    const char* name;
    std::function<void()> script;
    Commands commands;
    const char* file;  // null: no file
    Texts messages;
  };
  const std::string path = dir.File("events.txt");
  // Each case scripts one way a retrieval stops early. Rejected, silent and cancelled reads keep
  // the entries already read. A NUL cuts its entry short. A cancelled dialog or a bad latest index
  // writes no file at all.
  const Case cases[] = {
      {"rejected entry", [&] { controller.AddFaultFor("ER 3", SimulatedController::Reject(37)); },
       {"ES", "ER 5", "ER 4", "ER 3"}, "e5\r\ne4\r\n", {}},
      // The time-out is shown and nothing more is written or asked.
      {"silent controller", [&] { controller.AddFaultFor("ER 3", SimulatedController::Silent()); },
       {"ES", "ER 5", "ER 4", "ER 3"}, "e5\r\ne4\r\n", {"Timeout waiting for response"}},
      {"cancel", [&] { ui.onPump = [](ScriptedProgress& p) { p.cancelled = p.log().steps == 2; }; },
       {"ES", "ER 5", "ER 4"}, "e5\r\ne4\r\n", {}},
      // The entry's text ends at a NUL.
      {"entry holding a NUL", [&] { controller.Logs().SetEvents({"e1", "e2", "e3", std::string("nul\0after", 9), "e5"}); },
       {"ES", "ER 5", "ER 4", "ER 3", "ER 2", "ER 1"}, "e5\r\nnul\r\ne3\r\ne2\r\ne1\r\n", {}},
      {"dialog cancelled", [&] { ui.saveAnswers.front() = std::nullopt; }, {"ES"}, nullptr, {}},
      {"empty log", [&] { controller.Logs().SetEvents({}); }, {"ES"}, "", {}},
      {"latest refused", [&] { controller.AddFaultFor("ES", SimulatedController::Reject(0)); }, {"ES"}, nullptr,
       {"Error in response - aborting"}},
      {"latest too large", [&] { controller.SetHandler("ES", [](const std::string&) { return "ES 4294967296"; }); },
       {"ES"}, nullptr, {"Error in response - aborting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log, the pump hook, the dialog answer and the file are reset before each case's script
    // changes them.
    controller.Logs().SetEvents({"e1", "e2", "e3", "e4", "e5"});
    ui.onPump = nullptr;
    ui.saveAnswers = {path};
    std::filesystem::remove(path);
    c.script();
    ASSERT_TRUE(Run(device_cmd::kEventLog));
    // The ES handler is removed so the last case's oversized answer cannot leak into another run.
    controller.SetHandler("ES", nullptr);
    EXPECT_EQ(controller.Commands(), c.commands);
    if (c.file) {
      EXPECT_EQ(ReadTextFile(path), c.file);
    }
    // An empty log still creates an empty file, while the failure cases leave the folder empty.
    EXPECT_EQ(FilesIn(folder), c.file ? std::set<std::string>{"events.txt"} : std::set<std::string>{});
    EXPECT_EQ(messages.texts(), c.messages);
  }
}

// Transactions are read newest first. User data is joined to the transaction line with a comma,
// and batch requests count up until one comes back empty. T2's two batches, for example, cost TB 1
// 2, TB 2 2 and TB 3 2.
TEST_P(LogRetrieval, TransactionLinesWithAndWithoutUserDataAndBatches) {
  controller.Logs().AddTransaction({"T1 0001 01/02/24", "U1 driver 17", {}});
  controller.Logs().AddTransaction({"T2 0002 01/02/24", std::nullopt, {"B2 gasoline 1000", "B2 diesel 500"}});
  controller.Logs().AddTransaction({"T3 0003 02/02/24", "U3 driver 4", {"B3 gasoline 250"}});
  SetMode(1, 1);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));

  EXPECT_EQ(controller.Commands(), (Commands{"TS", "TR 3", "TU 3", "TB 1 3", "TB 2 3", "TR 2", "TU 2", "TB 1 2",
                                             "TB 2 2", "TB 3 2", "TR 1", "TU 1", "TB 1 1"}));
  EXPECT_EQ(ReadTextFile(TransLog()),
            "T3 0003 02/02/24,U3 driver 4\r\nB3 gasoline 250\r\n"
            "T2 0002 01/02/24\r\nB2 gasoline 1000\r\nB2 diesel 500\r\n"
            "T1 0001 01/02/24,U1 driver 17\r\n");
  EXPECT_TRUE(ui.saveDialogs.empty());
  ASSERT_EQ(ui.progress.size(), 1u);
  const auto& p = ui.progress[0];
  EXPECT_EQ(p.title, "Transferring Transaction Log entries...");
  // The first text names the newest index before any step, so "entry 3" appears twice.
  EXPECT_EQ(p.texts, (Texts{"Reading transaction log entry 3", "Reading transaction log entry 3",
                            "Reading transaction log entry 2", "Reading transaction log entry 1"}));
  // The bar's upper bound equals the number of transactions to read.
  EXPECT_EQ(p.upper, 3);
  EXPECT_EQ(p.steps, 3);
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(Remembered(), "(none)");  // only modes 2 and 3 remember
  EXPECT_EQ(ui.openedFiles, (Texts{TransLog()}));
  EXPECT_TRUE(messages.shown().empty());

  // Without display after retrieval nothing is opened.
  SetMode(1, 0);
  ui.openedFiles.clear();
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_TRUE(ui.openedFiles.empty());
}

// Mode 2 reads only transactions above the remembered number, overwrites the file, and remembers
// the newest one read.
TEST_P(LogRetrieval, ModeTwoFetchesOnlyNewTransactionsAndOverwrites) {
  AddTransactions(2, 1);
  SetMode(2);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 2", "TU 2", "TB 1 2", "TR 1", "TU 1", "TB 1 1"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T2\r\nT1\r\n");
  EXPECT_EQ(Remembered(), "2");

  // Nothing new: nothing is asked beyond the numbers, and the file stays.
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  // With nothing new, the run stops after the two queries and leaves the earlier file in place.
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103"}));
  EXPECT_EQ(messages.texts(), (Texts{kNoNew}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T2\r\nT1\r\n");

  AddTransactions(2, 3);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4", "TR 3", "TU 3", "TB 1 3"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T4\r\nT3\r\n");
  EXPECT_EQ(Remembered(), "4");
  // The bar covers only the two new transactions.
  EXPECT_EQ(ui.progress.back().upper, 2);

  // Any mode above 3 is mode 2.
  SetMode(7);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(messages.texts(), (Texts{kNoNew}));
}

// The folder name holds a space, % and &, characters a shell would split or expand, so the merge
// and the later open must handle the path as given.
TEST_P(LogRetrieval, ModeThreePutsNewTransactionsBeforeTheEarlierLog) {
  // A folder whose name a command line would take apart.
  const std::string sub = dir.File("logs 100% & more");
  std::filesystem::create_directory(sub);
  doc.pathName = sub + "/site.cr";
  const std::string log = sub + "/site-TransLog.txt";
  WriteText(log, "T2\r\nT1\r\n");
  Remember("2");
  AddTransactions(4, 1);
  SetMode(3, 1);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4", "TR 3", "TU 3", "TB 1 3"}));
  EXPECT_EQ(ReadTextFile(log), "T4\r\nT3\r\nT2\r\nT1\r\n");
  // The merged log replaces the old one without leaving a backup or temporary file.
  EXPECT_EQ(FilesIn(sub), std::set<std::string>{"site-TransLog.txt"});  // no backup, no temporary
  EXPECT_EQ(Remembered(), "4");
  EXPECT_EQ(ui.openedFiles, (Texts{log}));

  // Without an earlier log the new entries make the file.
  std::filesystem::remove(log);
  AddTransactions(1, 5);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(ReadTextFile(log), "T5\r\n");
}

// A rejected TR ends the loop without a message. The transactions already read are written, and
// the newest one is remembered.
TEST_P(LogRetrieval, RejectedTransactionEndsTheLoopAndCountsAsDone) {
  AddTransactions(4, 1);
  SetMode(2);
  controller.AddFaultFor("TR 3", SimulatedController::Reject(37));
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4", "TR 3"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T4\r\n");
  EXPECT_EQ(Remembered(), "4");
  EXPECT_TRUE(messages.shown().empty());
}

// A broken link ends the retrieval with the port's status; the remembered number stays, so
// the next retrieval asks for the same transactions again.
TEST_P(LogRetrieval, LinkFailureKeepsTheRememberedNumberAndStillMerges) {
  WriteText(TransLog(), "T1\r\n");
  Remember("1");
  AddTransactions(4, 1);
  SetMode(3, 1);
  controller.AddFaultFor("TU 3", SimulatedController::Silent());
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  // TU 3 times out, so transaction 3 is dropped, and remembering 1 makes the next run read 4 down
  // to 2 again.
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4", "TR 3", "TU 3"}));
  EXPECT_EQ(messages.texts(), (Texts{"Timeout waiting for response"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T4\r\nT1\r\n");  // the half-read transaction is left out
  EXPECT_EQ(Remembered(), "1");
  EXPECT_EQ(FilesIn(folder), std::set<std::string>{"site-TransLog.txt"});

  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4", "TR 3", "TU 3", "TB 1 3",
                                             "TR 2", "TU 2", "TB 1 2"}));
  EXPECT_EQ(Remembered(), "4");

  // A silent batch request too.
  SetMode(1);
  controller.AddFaultFor("TB 1 4", SimulatedController::Silent());
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(messages.texts(), (Texts{"Timeout waiting for response"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "");
}

// Cancel after the first step merges T4 ahead of the earlier log, keeps the old remembered number,
// and opens nothing.
TEST_P(LogRetrieval, CancelInModeThreeMergesTheEarlierLogAndRemembersNothing) {
  WriteText(TransLog(), "T1\r\n");
  Remember("1");
  AddTransactions(4, 1);
  SetMode(3, 1);
  ui.onPump = [](ScriptedProgress& p) { p.cancelled = p.log().steps == 1; };
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "PV SY 103", "TR 4", "TU 4", "TB 1 4"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T4\r\nT1\r\n");
  EXPECT_EQ(FilesIn(folder), std::set<std::string>{"site-TransLog.txt"});
  EXPECT_EQ(Remembered(), "1");
  EXPECT_TRUE(ui.openedFiles.empty());
  EXPECT_TRUE(messages.shown().empty());
}

// A controller that never runs out of batches is stopped by Cancel.
TEST_P(LogRetrieval, CancelStopsEndlessBatches) {
  AddTransactions(1, 1);
  controller.SetHandler("TB", [](const std::string& command) -> std::optional<std::string> {
    // Each batch request is echoed back, padded to 14 characters, before "batch". TB 1 1, for
    // example, gets eight spaces, and since no answer is ever empty the loop never ends by itself.
    return command + std::string(14 - command.size(), ' ') + "batch";
  });
  SetMode(1);
  ui.onPump = [](ScriptedProgress& p) { p.cancelled = p.log().pumps.size() == 3; };
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "TR 1", "TU 1", "TB 1 1", "TB 2 1", "TB 3 1"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "");
}

// Modes 0 and 1 ignore the remembered number and neither update it. Mode 0 also asks for a file,
// offering the default log path.
TEST_P(LogRetrieval, ModesZeroAndOneReadEverythingAgain) {
  AddTransactions(2, 1);
  Remember("2");
  SetMode(1);
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(controller.Commands(), (Commands{"TS", "TR 2", "TU 2", "TB 1 2", "TR 1", "TU 1", "TB 1 1"}));
  EXPECT_EQ(ReadTextFile(TransLog()), "T2\r\nT1\r\n");

  SetMode(0);
  const std::string chosen = dir.File("chosen.txt");
  ui.saveAnswers = {chosen};
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  ASSERT_EQ(ui.saveDialogs.size(), 1u);
  EXPECT_EQ(ui.saveDialogs[0].title, "Select file to store transaction log data");
  EXPECT_EQ(ui.saveDialogs[0].defaultName, TransLog());
  EXPECT_EQ(ReadTextFile(chosen), "T2\r\nT1\r\n");
  EXPECT_EQ(Remembered(), "2");

  // A document never saved offers the bare suffix; Cancel ends the command.
  doc.pathName.clear();
  ui.saveAnswers = {std::nullopt};
  ASSERT_TRUE(Run(device_cmd::kTransactionLog));
  EXPECT_EQ(ui.saveDialogs.back().defaultName, "-TransLog.txt");
  EXPECT_EQ(controller.Commands(), (Commands{"TS"}));
}

// Failures before the first transaction is read show exactly one message. They write no file, show
// no progress bar, and remember nothing.
TEST_P(LogRetrieval, TransactionErrorsBeforeTheLoopWriteNothing) {
  struct Case {
    const char* name;
    int mode;
    std::function<void()> script;
    Commands commands;
    const char* message;
  };
  const Case cases[] = {
      {"latest refused", 1, [&] { controller.AddFaultFor("TS", SimulatedController::Reject(5)); }, {"TS"}, kNoLatest},
      {"latest silent", 1, [&] { controller.AddFaultFor("TS", SimulatedController::Silent()); }, {"TS"}, kNoLatest},
      {"address refused", 2, [&] { controller.AddFaultFor("PV SY 103", SimulatedController::Reject(14)); },
       {"TS", "PV SY 103"}, kNoLatest},
      {"address empty", 3, [&] { controller.SetMacAddress(""); }, {"TS", "PV SY 103"}, kNoLatest},
      {"no transactions", 1, [&] { controller.Logs().Clear(); }, {"TS"}, kNoNew},
      {"folder missing", 1, [&] { doc.pathName = dir.File("gone/site.cr"); }, {"TS"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddTransactions(1, 1);
    controller.SetMacAddress(kMac);
    // The MAC address and document path are restored, because earlier cases change them.
    doc.pathName = dir.File("site.cr");
    SetMode(c.mode);
    c.script();
    ASSERT_TRUE(Run(device_cmd::kTransactionLog));
    EXPECT_EQ(controller.Commands(), c.commands);
    ASSERT_EQ(messages.shown().size(), 1u);
    if (c.message) {
      EXPECT_EQ(messages.texts()[0], c.message);
    } else {
      // The error names the quoted path that could not be saved; the text after it is left
      // unchecked.
      EXPECT_EQ(messages.texts()[0].rfind("Unable to save \"" + dir.File("gone/site-TransLog.txt") + "\": ", 0), 0u);
    }
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_EQ(Remembered(), "(none)");
    EXPECT_TRUE(ui.progress.empty());
  }
}

// LinkCaseName labels each instantiation with its link case.
INSTANTIATE_TEST_SUITE_P(Links, LogRetrieval,
                         ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini), LinkCaseName);

// Only the extension of the last path component is removed; "-EventLog.txt" is then appended.
TEST(LogNames, DefaultNamesDropOnlyTheLastComponentsExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"site.cr", "site-EventLog.txt"},
      {"site", "site-EventLog.txt"},
      {".cr", ".cr-EventLog.txt"},  // a name that is only an extension stays whole
      {"site.v2.cr", "site.v2-EventLog.txt"},
      {"", "-EventLog.txt"},
      {"/home/tech/site.cr", "/home/tech/site-EventLog.txt"},
      {"/home/tech.d/site", "/home/tech.d/site-EventLog.txt"},  // a dot in a folder is no extension
      {"/home/tech/.cr", "/home/tech/.cr-EventLog.txt"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(DefaultLogName(name, kEventLogSuffix), expected) << name;
}

TEST(LogNames, SequenceNumbersAndLineEnds) {
  // Leading spaces are skipped and trailing text is ignored. Empty, non-numeric or negative text
  // gives 0, and 4294967296 overflows 32 bits, giving no value.
  const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
      {"5", 5u},   {"  12", 12u},        {"17 rest", 17u},      {"", 0u},
      {"x1", 0u},  {"-3", 0u},           {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSequenceNumber(text), expected) << text;

  // Each LF becomes CRLF, and no line end is added to text without one.
  EXPECT_EQ(LogFileText("a\nb,c\n\n"), "a\r\nb,c\r\n\r\n");
  EXPECT_EQ(LogFileText("no end"), "no end");

  MemoryProfile profile;
  // A missing entry reads as 0, a full 32-bit value survives the round trip through the profile,
  // and unparseable text reads as 0.
  EXPECT_EQ(RememberedTransaction(profile, kMac), 0u);
  RememberTransaction(profile, kMac, 4000000000u);
  EXPECT_EQ(profile.GetString(kTransLogSequenceSection, kMac, ""), "4000000000");
  EXPECT_EQ(RememberedTransaction(profile, kMac), 4000000000u);
  profile.WriteString(kTransLogSequenceSection, kMac, "garbage");
  EXPECT_EQ(RememberedTransaction(profile, kMac), 0u);
}

}  // namespace
