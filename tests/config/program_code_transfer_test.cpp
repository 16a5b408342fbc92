// Read Selected Folder, Read All, Dump Selected Folder and Dump All against the simulated
// controller: the commands each sends, the values it stores, its progress, and every
// failure path with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/tolvane_doc.h"
#include "config/device_commands.h"
#include "dictionary/c_locale.h"
#include "session_test_support.h"

namespace {

using Commands = std::vector<std::string>;

constexpr char kPulses[] = "102 Pulse Out 1 Pulses/Amount";

std::string Code(const DBParam& r) { return FormatC("%s %.3d", GetCommandPrefix(r).c_str(), r.m_nCode); }

bool HasLevel(const DBParam& r) {
  return r.m_pDef->security_location != 0 && (r.m_nInstance == 0 || r.m_nInstance == 1);
}

// The commands a read sends for the records [first, end) of the chain.
Commands ReadCommands(const DBParam* first, const DBParam* end) {
  Commands out;
  for (const DBParam* r = first; r && r != end; r = r->m_pNext) {
    out.push_back("PV " + Code(*r));
    if (HasLevel(*r)) out.push_back("XV " + Code(*r));
  }
  return out;
}

Commands WithPrefix(const Commands& all, const std::string& prefix) {
  Commands out;
  for (const std::string& c : all)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

class Transfer : public SessionFixture {};

TEST_P(Transfer, ReadAllReadsEveryCodeInChainOrder) {
  LoadEveryCode();
  controller.SetCode("CF", 102, "123.45", 3);
  Connect();
  ASSERT_EQ(doc.m_nParamCount, 406);

  doc.OnReadAll();
  const Commands sent = controller.Commands();
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent.front(), "PV SY 111");  // the check, without the program-mode test
  const Commands walk(sent.begin() + 1, sent.end());
  EXPECT_EQ(walk, ReadCommands(doc.FirstRecord(), nullptr));
  EXPECT_EQ(WithPrefix(walk, "PV ").size(), 406u);
  for (int recipe = 3; recipe <= 12; ++recipe)
    EXPECT_TRUE(WithPrefix(walk, FormatC("XV %.2d ", recipe)).empty()) << recipe;
  EXPECT_FALSE(WithPrefix(walk, "XV 02 ").empty());

  DBParam* pulses = FindParam(doc, kPulses);
  ASSERT_NE(pulses, nullptr);
  EXPECT_EQ(doc.FormatValue(*pulses), "123.45");
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 3);
  EXPECT_TRUE(std::all_of(&doc.Record(0), &doc.Record(0) + doc.RecordCount(),
                          [](const DBParam& r) { return r.m_bValid == 1; }));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(doc.viewUpdates, 1);
  EXPECT_EQ(doc.modifiedMarks, 1);

  ASSERT_EQ(ui.progress.size(), 1u);
  const ScriptedProgress::Log& p = ui.progress[0];
  EXPECT_EQ(p.title, "Reading Corrant.net...");
  EXPECT_EQ(p.texts, (Commands{"Reading data to site.cr", "Transfer Complete!"}));
  EXPECT_EQ(p.upper, 406);
  EXPECT_EQ(p.steps, 406);
  EXPECT_TRUE(std::none_of(p.pumps.begin(), p.pumps.end(), [](bool modal) { return modal; }));
  EXPECT_TRUE(p.waitedForClose);
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_P(Transfer, ReadSelectedFolderCoversItsRecords) {
  LoadEveryCode();
  Connect();
  struct Case {
    int folder;
    int from, to;  // slots covered
    const char* prefixes;
  };
  for (const Case& c : {Case{0, 1, 5, "CF"}, Case{13, 14, 26, ""}, Case{16, 16, 17, "03"}, Case{6, 6, 7, "SY"}}) {
    SCOPED_TRACE(c.folder);
    controller.ClearCommands();
    ui.progress.clear();
    doc.m_nSelectedFolder = c.folder;
    doc.OnReadSelectedFolder();
    const DBParam* first = doc.m_pFolderHead[c.from];
    const DBParam* end = c.to < kFolderCount ? doc.m_pFolderHead[c.to] : nullptr;
    const Commands sent = controller.Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(Commands(sent.begin() + 1, sent.end()), ReadCommands(first, end));
    int count = 0;
    for (const DBParam* r = first; r != end; r = r->m_pNext) {
      ++count;
      if (*c.prefixes) {
        EXPECT_EQ(GetCommandPrefix(*r), c.prefixes);
      }
    }
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_EQ(ui.progress[0].upper, count);
    EXPECT_EQ(ui.progress[0].steps, count);
    EXPECT_TRUE(std::all_of(ui.progress[0].pumps.begin(), ui.progress[0].pumps.end(), [](bool m) { return m; }));
    if (c.folder == 16) {
      EXPECT_EQ(count, 10);
    }
    if (c.folder == 13) {
      EXPECT_EQ(count, 12 * doc.m_pFolderHead[14]->m_nCount);
      EXPECT_FALSE(WithPrefix(sent, "PV 01 ").empty());
      EXPECT_FALSE(WithPrefix(sent, "PV 12 ").empty());
    }
  }
  // No folder selected: nothing at all.
  controller.ClearCommands();
  ui.progress.clear();
  doc.m_nSelectedFolder = -1;
  doc.OnReadSelectedFolder();
  EXPECT_TRUE(controller.Commands().empty());
  EXPECT_TRUE(ui.progress.empty());
}

TEST_P(Transfer, RejectedReadsReportAndStoreAnEmptyValue) {
  LoadEveryCode("5");
  Connect();
  DBParam* pulses = FindParam(doc, kPulses);
  ASSERT_NE(pulses, nullptr);
  ASSERT_TRUE(doc.SetValueFromText(*pulses, "9.5"));
  controller.AddFaultFor("PV CF 102", SimulatedController::Reject(14));
  doc.OnReadAll();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to read 102 Pulse Out 1 Pulses/Amount - Program Code Not Used");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(doc.FormatValue(*pulses), "000.00");
  EXPECT_EQ(pulses->m_bValid, 1);
  EXPECT_TRUE(ui.progress.back().waitedForClose);  // the read went on to the end

  // Read Selected Folder shows the bare text.
  messages.Clear();
  doc.m_nSelectedFolder = 1;
  controller.AddFaultFor("PV CF 102", SimulatedController::Reject(14));
  doc.OnReadSelectedFolder();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to read 102 Pulse Out 1 Pulses/Amount");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::Ok);
}

TEST_P(Transfer, LinkFailuresOfferAbortRetryIgnore) {
  LoadEveryCode("5");
  Connect();
  doc.m_nSelectedFolder = 1;
  const DBParam* first = doc.m_pFolderHead[1];
  const std::string firstRead = "PV " + Code(*first);

  // Retry: the same command again; the bar steps once for the record.
  controller.AddFaultFor(firstRead, SimulatedController::Silent());
  messages.Answer(MsgResult::Retry);
  doc.OnReadSelectedFolder();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Timeout waiting for response");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::AbortRetryIgnore);
  Commands sent = controller.Commands();
  EXPECT_EQ(sent[1], firstRead);
  EXPECT_EQ(sent[2], firstRead);
  EXPECT_EQ(ui.progress.back().steps, first->m_nCount);

  // Ignore: an empty value, held as read.
  controller.ClearCommands();
  messages.Clear();
  DBParam* pulses = FindParam(doc, kPulses);
  ASSERT_TRUE(doc.SetValueFromText(*pulses, "9.5"));
  pulses->m_bValid = 0;
  controller.AddFaultFor("PV CF 102", SimulatedController::Silent());
  messages.Answer(MsgResult::Ignore);
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.FormatValue(*pulses), "000.00");
  EXPECT_EQ(pulses->m_bValid, 1);
  EXPECT_TRUE(ui.progress.back().waitedForClose);

  // Abort: views updated, document modified, no completion.
  const int updates = doc.viewUpdates, marks = doc.modifiedMarks;
  controller.ClearCommands();
  controller.AddFaultFor(firstRead, SimulatedController::Silent());
  messages.Answer(MsgResult::Abort);
  doc.OnReadSelectedFolder();
  EXPECT_EQ(controller.Commands().size(), 2u);  // the check and the one read
  EXPECT_EQ(doc.viewUpdates, updates + 1);
  EXPECT_EQ(doc.modifiedMarks, marks + 1);
  EXPECT_FALSE(ui.progress.back().waitedForClose);
  EXPECT_TRUE(ui.progress.back().closed);
  EXPECT_EQ(ui.waitDepth, 0);
}

// A read that timed out leaves its reply owed, and the retried read waits for it before it
// goes. Cancel in that wait stops the transfer as quietly as in a wait for a reply, and
// nothing more is sent.
TEST_P(Transfer, CancelWhileARetryWaitsForTheOwedReplyStopsQuietly) {
  LoadEveryCode("5");
  Connect();
  doc.m_nSelectedFolder = 1;
  const std::string firstRead = "PV " + Code(*doc.m_pFolderHead[1]);
  controller.AddFaultFor(firstRead, SimulatedController::Silent());
  messages.Answer(MsgResult::Retry);
  // The user clicks Retry, then Cancel in the progress window at once.
  messages.on_show = [&](const ShownMessage&) { ui.progress.back().cancelClicked = true; };
  doc.OnReadSelectedFolder();
  EXPECT_EQ(messages.texts(), Commands{"Timeout waiting for response"});
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", firstRead}));
  EXPECT_FALSE(ui.progress.back().waitedForClose);
}

TEST_P(Transfer, SecurityLevelOnlyFromAGoodReply) {
  LoadEveryCode("5");
  controller.SetCode("CF", 102, "1.5", 3);
  Connect();
  DBParam* pulses = FindParam(doc, kPulses);
  doc.SetSecurityLevel(*pulses, 1);
  doc.m_nSelectedFolder = 1;

  // A rejected level read keeps the stored level (the value reply's 11th character is a digit).
  controller.AddFaultFor("XV CF 102", SimulatedController::Reject(14));
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 1);
  EXPECT_EQ(doc.FormatValue(*pulses), "001.50");
  // An ignored failure keeps it too.
  controller.AddFaultFor("XV CF 102", SimulatedController::Silent());
  messages.Answer(MsgResult::Ignore);
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 1);
  // A level that is no digit 0 to 3 is not taken.
  controller.SetCode("CF", 102, "1.5", 7);
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 1);
  controller.SetCode("CF", 102, "1.5", 2);
  doc.OnReadSelectedFolder();
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 2);
}

TEST_P(Transfer, CancelEndsAtOnce) {
  LoadEveryCode("5");
  Connect();
  ui.onPump = [](ScriptedProgress& p) {
    if (p.log().steps == 3) p.cancelled = true;
  };
  doc.OnReadAll();
  EXPECT_EQ(ui.progress.back().steps, 3);
  EXPECT_FALSE(ui.progress.back().waitedForClose);
  EXPECT_EQ(doc.modifiedMarks, 1);
  EXPECT_EQ(doc.viewUpdates, 1);  // the views show the three values read

  controller.ClearCommands();
  doc.viewUpdates = 0;
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) r->m_bValid = 1;
  doc.OnDumpAll();
  const Commands sent = controller.Commands();
  EXPECT_TRUE(WithPrefix(sent, "LO").empty());
  EXPECT_FALSE(ui.progress.back().waitedForClose);
  EXPECT_EQ(doc.viewUpdates, 0);
}

TEST_P(Transfer, DumpAllOfAnEmptyDocumentStillLogsOut) {
  Connect();
  doc.OnDumpAll();
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "PV SY 111", "PC SY 111 1", "LO"}));
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "Writing to Corrant.net...");
  EXPECT_EQ(ui.progress[0].texts, (Commands{"Writing data from site.cr", "Transfer Complete!"}));
  EXPECT_EQ(ui.progress[0].steps, 406);
  EXPECT_EQ(doc.viewUpdates, 1);
  EXPECT_EQ(doc.modifiedMarks, 0);
}

TEST_P(Transfer, DumpWritesValuesAndLevels) {
  LoadEveryCode("5");
  Connect();
  DBParam* pulses = FindParam(doc, kPulses);
  DBParam* flowTime = FindParam(doc, "111 Flow Rate Time");
  ASSERT_TRUE(doc.SetValueFromText(*pulses, "12.5"));
  doc.SetSecurityLevel(*pulses, 2);
  pulses->m_bValid = 1;
  flowTime->m_bValid = 1;
  doc.SetSecurityLevel(*flowTime, 0);
  ASSERT_TRUE(doc.SetValueFromText(*flowTime, "1"));

  doc.OnDumpAll();
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111", "PC CF 102 012.50", "XC CF 102 2", "PC SY 111 1",
                                             "PV SY 111", "PC SY 111 1", "LO"}));
  EXPECT_EQ(controller.GetCode("CF", 102)->value, "012.50");
  EXPECT_EQ(controller.GetCode("CF", 102)->level, 2);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(ui.progress.back().waitedForClose);
}

TEST_P(Transfer, DumpRejectionsDifferBetweenTheTwins) {
  LoadEveryCode("5");
  Connect();
  DBParam* pulses = FindParam(doc, kPulses);
  ASSERT_TRUE(doc.SetValueFromText(*pulses, "12.5"));
  doc.SetSecurityLevel(*pulses, 2);
  pulses->m_bValid = 1;

  // Dump All: a plain box (with Cancel for a way out), and no level after a refused value.
  controller.AddFaultFor("PC CF 102", SimulatedController::Reject(3));
  doc.OnDumpAll();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to write 102 Pulse Out 1 Pulses/Amount");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(WithPrefix(controller.Commands(), "XC").empty());

  // Dump Selected Folder: the protocol's report, and the level still goes; its failure
  // has a box of its own.
  messages.Clear();
  controller.ClearCommands();
  doc.m_nSelectedFolder = 1;
  controller.AddFaultFor("PC CF 102", SimulatedController::Reject(3));
  controller.AddFaultFor("XC CF 102", SimulatedController::Reject(3));
  doc.OnDumpSelectedFolder();
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to write 102 Pulse Out 1 Pulses/Amount - Value out of Range");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(messages.shown()[1].text, "Unable to set security level 2 for Pulse Outputs 102 Pulse Out 1 Pulses/Amount\n");
  EXPECT_EQ(WithPrefix(controller.Commands(), "XC"), (Commands{"XC CF 102 2"}));
  EXPECT_EQ(controller.Commands().back(), "LO");
}

// Cancel in the box of a refused code ends the walk there, as Cancel in the progress
// window does: nothing more is sent, a dump does not leave program mode, a read keeps the
// codes read before.
TEST_P(Transfer, CancelInTheBoxOfARefusedCodeStopsTheWalk) {
  LoadEveryCode("5");
  Connect();
  struct Case {
    const char* name;
    void (DeviceSession::*command)();
    const char* refused;
  };
  const Case cases[] = {
      {"Read All", &DeviceSession::OnReadAll, "PV CF 102"},
      {"Dump All", &DeviceSession::OnDumpAll, "PC CF 102"},
      {"Dump Selected Folder", &DeviceSession::OnDumpSelectedFolder, "PC CF 102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) r->m_bValid = 1;  // every code to dump
    doc.m_nSelectedFolder = 1;
    messages.Clear();
    controller.ClearCommands();
    ui.progress.clear();
    controller.AddFaultFor(c.refused, SimulatedController::Reject(14));
    messages.Answer(MsgResult::Cancel);
    (doc.*c.command)();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
    const Commands sent = controller.Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind(c.refused, 0), 0u) << sent.back();
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_FALSE(ui.progress[0].waitedForClose);
  }
}

TEST_P(Transfer, DumpSelectedFolderPassesOverReadOnlyCodes) {
  LoadEveryCode("5");
  Connect();
  DBParam* readOnly = nullptr;
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) {
    r->m_bValid = 1;
    if (!readOnly && (r->m_nFlags & DBParam::kFlagReadOnly) && r->m_nFolder < kFirstRecipeFolder) readOnly = r;
  }
  ASSERT_NE(readOnly, nullptr);
  const std::string write = "PC " + Code(*readOnly) + " ";
  // The folder slot that holds the record.
  int slot = readOnly->m_nFolder;
  while (slot + 1 < kFolderCount && doc.m_pFolderHead[slot + 1] &&
         doc.RecordIndex(*doc.m_pFolderHead[slot + 1]) <= doc.RecordIndex(*readOnly))
    ++slot;
  doc.m_nSelectedFolder = slot;
  doc.OnDumpSelectedFolder();
  const Commands selected = controller.Commands();
  EXPECT_FALSE(WithPrefix(selected, "PC ").empty());
  EXPECT_TRUE(WithPrefix(selected, write).empty()) << readOnly->m_pDef->long_name;
  EXPECT_EQ(ui.progress.back().steps, readOnly->m_nCount);  // still a step

  controller.ClearCommands();
  doc.OnDumpAll();
  EXPECT_EQ(WithPrefix(controller.Commands(), write).size(), 1u);
}

TEST_P(Transfer, DumpAbortAndALostLink) {
  LoadEveryCode("5");
  Connect();
  DBParam* pulses = FindParam(doc, kPulses);
  pulses->m_bValid = 1;

  // Abort: views updated, no "LO", not modified.
  controller.AddFaultFor("PC CF 102", SimulatedController::Silent());
  messages.Answer(MsgResult::Abort);
  doc.OnDumpAll();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_TRUE(WithPrefix(controller.Commands(), "LO").empty());
  EXPECT_EQ(doc.viewUpdates, 1);
  EXPECT_EQ(doc.modifiedMarks, 0);
  EXPECT_FALSE(ui.progress.back().waitedForClose);

  if (GetParam() != LinkCase::Tcp) return;  // a line cannot be dropped
  // The controller drops the link: Retry finds it gone, and the dump ends there.
  messages.Clear();
  controller.ClearCommands();
  controller.AddFaultFor("PC CF 102", SimulatedController::DropConnection());
  messages.Answer(MsgResult::Retry);
  doc.OnDumpAll();
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_EQ(messages.shown()[1].text, "Error in transmission of 102 Pulse Out 1 Pulses/Amount");
  EXPECT_TRUE(WithPrefix(controller.Commands(), "LO").empty());
  EXPECT_TRUE(ui.progress.back().closed);
}

TEST_P(Transfer, NotRespondingEndsBeforeTheWalk) {
  LoadEveryCode("5");
  doc.ConnectionState = 4;
  controller.AddFaultFor("PV SY 111", SimulatedController::Silent());
  doc.OnReadAll();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Corrant.net not responding");
  EXPECT_EQ(controller.Commands(), (Commands{"PV SY 111"}));
  EXPECT_EQ(ui.progress.back().steps, 0);
  EXPECT_TRUE(ui.progress.back().closed);

  if (GetParam() == LinkCase::Tcp) return;
  // A serial device that is not there: the message names it and the system's reason.
  GetProfile().WriteString(kCommSection, "COM3_Device", "/nonexistent/ttyUSB3");
  doc.DeleteProtocol();
  messages.Clear();
  doc.OnReadAll();
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Corrant.net not responding - Cannot open Communications Port "
                                                       "/nonexistent/ttyUSB3: No such file or directory"});
}

TEST_P(Transfer, ABusyDocumentRefusesAnotherCommandAndClosing) {
  LoadEveryCode("5");
  CTolvaneDoc real;
  real.m_nCommPort = doc.m_nCommPort;
  real.m_dwAddress = doc.m_dwAddress;
  doc.DeleteProtocol();  // one link to the controller at a time on a serial line
  ASSERT_EQ(real.CheckConnection(false), 4);
  real.m_nSelectedFolder = 1;
  bool refusedCommand = false, refusedClose = false;
  int pumps = 0;
  ui.onPump = [&](ScriptedProgress&) {
    if (pumps++ != 0) return;
    const size_t before = controller.Commands().size();
    CmdUI cmdUi;
    cmdUi.id = device_cmd::kReadAll;
    real.OnUpdateCommand(cmdUi);
    refusedCommand = cmdUi.handled && !cmdUi.enabled && real.OnCommand(device_cmd::kReadAll) &&
                     controller.Commands().size() == before;
    real.SetModifiedFlag(true);
    refusedClose = !real.SaveModified() && !real.CanCloseFrame();
  };
  EXPECT_TRUE(real.OnCommand(device_cmd::kReadSelectedFolder));
  EXPECT_TRUE(refusedCommand);
  EXPECT_TRUE(refusedClose);
  EXPECT_FALSE(real.IsDeviceBusy());
  EXPECT_EQ(ui.progress.size(), 1u);
  real.DeleteProtocol();
}

INSTANTIATE_TEST_SUITE_P(Links, Transfer, ::testing::Values(LinkCase::Tcp, LinkCase::PtyTerminal, LinkCase::PtyMini),
                         LinkCaseName);

}  // namespace
