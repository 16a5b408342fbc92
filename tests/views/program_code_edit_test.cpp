/*
 * Tests EditProgramCode, which picks a dialog kind for a code, fills ParamEditFields from the
 * document, runs the dialog and then either stores the result or sends it to the controller.
 * Offline, an accepted dialog writes the value and level into the document and marks the record
 * valid. Online, the fixture first sends a PC command with the value and then an XC command only
 * if the level changed, over either framing to a simulated controller. The returned CodeEditResult
 * is Changed when something was stored, Redraw after a read-only or failed edit, and None after a
 * cancel.
 */
#include "views/program_code_edit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "link/link_timeouts.h"
#include "link/mini_protocol.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"
#include "views/views_test_support.h"

namespace {

using namespace std::chrono_literals;

// ConnectionState 1 is the value these offline tests use; the online fixture sets 4 instead.
class ProgramCodeEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    doc.ConnectionState = 1;
  }
  DBParam& Code(const char* name, int slot = 1) { return *FindRecord(doc, name, slot); }

  ScriptedMessages messages;
  ConfigDocument doc;
  // dialogs plays the user's part: ok decides whether the dialog is accepted, change edits the
  // fields, and runs counts how many dialogs were opened.
  ScriptedDialogs dialogs;
};

// Numeric codes and text codes both get the General dialog. Only alarm, option-list and IP codes
// get their own kinds.
TEST_F(ProgramCodeEdit, DialogChoiceAndFields) {
  EXPECT_EQ(ChooseParamDialog(*FindDefByName("611 Communications Alarm")), ParamDialogKind::Alarm);
  EXPECT_EQ(ChooseParamDialog(*FindDefByName("201 Input 1 (DC)")), ParamDialogKind::List);
  EXPECT_EQ(ChooseParamDialog(*FindDefByName("721 IP Address")), ParamDialogKind::IP);
  EXPECT_EQ(ChooseParamDialog(*FindDefByName("102 Pulse Out 1 Pulses/Amount")), ParamDialogKind::General);
  EXPECT_EQ(ChooseParamDialog(*FindDefByName("121 Position ID")), ParamDialogKind::General);

  DBParam& pulses = Code("102 Pulse Out 1 Pulses/Amount");
  doc.SetValueFromText(pulses, "12.5");
  // A stored level of 2 becomes security_index 1, so the index is the level minus one.
  doc.SetSecurityLevel(pulses, 2);
  ParamEditFields f = FillParamEditFields(doc, pulses);
  EXPECT_EQ(f.name, "102 Pulse Out 1 Pulses/Amount");
  // Both fields start with the formatted value: 12.5 is shown as "012.50".
  EXPECT_EQ(f.current_value, "012.50");
  EXPECT_EQ(f.new_value, "012.50");
  EXPECT_EQ(f.prompt, "(0.00 - 999.99)");
  EXPECT_TRUE(f.has_security_level);
  EXPECT_EQ(f.security_index, 1);
  EXPECT_EQ(f.help_id, 10102);
  EXPECT_FALSE(f.device_font);
  EXPECT_FALSE(f.help.empty());

  DBParam& alarm = Code("611 Communications Alarm");
  doc.SetValueFromText(alarm, "5");
  f = FillParamEditFields(doc, alarm);
  // The value 5 is binary 101, so the bits read from bit 0 upward are {true, false, true}. The
  // edited bits {false, true, true} give 2 + 4 = 6.
  EXPECT_EQ(f.alarm_bits, (std::array<bool, 3>{true, false, true}));
  f.alarm_bits = {false, true, true};
  EXPECT_EQ(NewValueText(f), "6");

  DBParam& input = Code("201 Input 1 (DC)");
  doc.SetValueFromText(input, "4");
  f = FillParamEditFields(doc, input);
  // For an option code the index equals the stored value, and NewValueText turns the index
  // straight back into the value.
  EXPECT_EQ(f.option_index, 4);
  EXPECT_EQ(f.prompt, "Select desired option from list");
  f.option_index = 17;
  EXPECT_EQ(NewValueText(f), "17");

  DBParam& ip = Code("721 IP Address");
  doc.SetValueFromText(ip, "3232235777");
  f = FillParamEditFields(doc, ip);
  // An IP code's current value is the whole address as one decimal integer.
  EXPECT_EQ(f.current_value, "3232235777");

  f = FillParamEditFields(doc, Code("121 Position ID"));
  EXPECT_TRUE(f.device_font);

  f = FillParamEditFields(doc, Code("164 Level for Security Input"));
  // When a code has no security level, the index is -1 instead of 0.
  EXPECT_FALSE(f.has_security_level);
  EXPECT_EQ(f.security_index, -1);
}

// A read-only code shows only the message and returns Redraw. No dialog runs and the record stays
// invalid.
TEST_F(ProgramCodeEdit, ReadOnlyCodeShowsTheMessageOnly) {
  DBParam& date = Code("101 Date{O}", 5);
  EXPECT_EQ(EditProgramCode(doc, date, dialogs, nullptr), CodeEditResult::Redraw);
  EXPECT_EQ(dialogs.runs, 0);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kReadOnlyCodeMessage});
  EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
  EXPECT_EQ(date.m_bValid, 0);
}

// With ok false, the edits made by change are thrown away. The image is left exactly as it was and
// no message is shown.
TEST_F(ProgramCodeEdit, OfflineCancelChangesNothing) {
  const ValueImage before = doc.m_Image;
  dialogs.ok = false;
  dialogs.change = [](ParamEditFields& f) { f.new_value = "5"; };
  EXPECT_EQ(EditProgramCode(doc, Code("102 Pulse Out 1 Pulses/Amount"), dialogs, nullptr), CodeEditResult::None);
  EXPECT_EQ(doc.m_Image, before);
  EXPECT_EQ(Code("102 Pulse Out 1 Pulses/Amount").m_bValid, 0);
  EXPECT_TRUE(messages.shown().empty());
}

// security_index 2 is stored as level 3 (the index plus one). The record then becomes valid.
TEST_F(ProgramCodeEdit, OfflineStoresValueAndLevel) {
  DBParam& pulses = Code("102 Pulse Out 1 Pulses/Amount");
  dialogs.change = [](ParamEditFields& f) {
    f.new_value = "12.5";
    f.security_index = 2;
  };
  EXPECT_EQ(EditProgramCode(doc, pulses, dialogs, nullptr), CodeEditResult::Changed);
  EXPECT_EQ(doc.FormatValue(pulses), "012.50");
  EXPECT_EQ(doc.GetSecurityLevel(pulses), 3);
  EXPECT_EQ(pulses.m_bValid, 1);

  DBParam& alarm = Code("611 Communications Alarm");
  dialogs.change = [](ParamEditFields& f) { f.alarm_bits = {true, true, false}; };
  EXPECT_EQ(EditProgramCode(doc, alarm, dialogs, nullptr), CodeEditResult::Changed);
  // The bits {true, true, false} are stored as 1 + 2 = 3.
  EXPECT_EQ(doc.GetByteValue(alarm), 3);

  // A recipe code goes into its own instance only ("001 Recipe Used" is an option code).
  DBParam& third = *doc.m_pFolderHead[16];
  dialogs.change = [](ParamEditFields& f) { f.option_index = 1; };
  // The folder heads on either side stay 0, which shows that only the edited recipe instance was
  // written.
  EXPECT_EQ(EditProgramCode(doc, third, dialogs, nullptr), CodeEditResult::Changed);
  EXPECT_EQ(doc.GetByteValue(third), 1);
  EXPECT_EQ(doc.GetByteValue(*doc.m_pFolderHead[15]), 0);
  EXPECT_EQ(doc.GetByteValue(*doc.m_pFolderHead[17]), 0);
}

// Online: the document's link is a terminal protocol to the simulated controller.
// Both framings: the parameter says minicomputer framing.
class ProgramCodeEditOnline : public ProgramCodeEdit, public ::testing::WithParamInterface<bool> {
 protected:
  // The controller is given the two codes used here and listens on TCP. The parameter chooses
  // MiniProtocol or TerminalProtocol over the same loopback stream.
  void SetUp() override {
    ProgramCodeEdit::SetUp();
    controller.SetCode("CF", 102, "001.00", 1);
    controller.SetCode("03", 1, "0", 0);
    const int port = controller.StartTcp();
    auto stream = std::make_unique<TCPPort>("127.0.0.1", port);
    if (GetParam())
      protocol = std::make_unique<MiniProtocol>(std::move(stream), 1);
    else
      protocol = std::make_unique<TerminalProtocol>(std::move(stream), kTerminalProtocolType, 1);
    doc.ConnectionState = 4;
    pulses = &Code("102 Pulse Out 1 Pulses/Amount");
    // The level is set to 1 so that a security_index other than 0 counts as a change and makes the
    // code send XC.
    doc.SetSecurityLevel(*pulses, 1);
  }
  // These link timeouts apply for the fixture's lifetime. The silent-controller case waits on
  // them.
  ScopedLinkTimeouts timeouts{LinkTimeouts{300ms, 300ms, 150ms}};
  SimulatedController controller;
  std::unique_ptr<BrenmoorProtocol> protocol;
  DBParam* pulses = nullptr;
};

TEST_P(ProgramCodeEditOnline, SendsValueThenChangedLevel) {
  dialogs.change = [](ParamEditFields& f) {
    f.new_value = "12.5";
    f.security_index = 2;
  };
  EXPECT_EQ(EditProgramCode(doc, *pulses, dialogs, protocol.get()), CodeEditResult::Changed);
  // The value is sent as typed ("12.5"), not in its padded form. The level is sent second, as
  // index 2 plus one.
  EXPECT_EQ(controller.Commands(), (std::vector<std::string>{"PC CF 102 12.5", "XC CF 102 3"}));
  EXPECT_EQ(controller.GetCode("CF", 102)->value, "12.5");
  EXPECT_EQ(controller.GetCode("CF", 102)->level, 3);
  EXPECT_EQ(doc.FormatValue(*pulses), "012.50");
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 3);
  EXPECT_EQ(pulses->m_bValid, 1);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(ProgramCodeEditOnline, UnchangedLevelSendsOnlyTheValue) {
  DBParam& recipe = *doc.m_pFolderHead[16];  // "001 Recipe Used" of recipe 3
  dialogs.change = [](ParamEditFields& f) { f.option_index = 1; };
  EXPECT_EQ(EditProgramCode(doc, recipe, dialogs, protocol.get()), CodeEditResult::Changed);
  // change leaves the level alone, so only PC goes out, addressed as folder "03", code "001".
  EXPECT_EQ(controller.Commands(), std::vector<std::string>{"PC 03 001 1"});
}

TEST_P(ProgramCodeEditOnline, RejectedValueStoresNothing) {
  // When PC is rejected, XC is never sent, the image and validity stay unchanged, and the user is
  // offered OK or Cancel.
  controller.AddFaultFor("PC", SimulatedController::Reject(24));
  const ValueImage before = doc.m_Image;
  dialogs.change = [](ParamEditFields& f) {
    f.new_value = "12.5";
    f.security_index = 2;
  };
  // The scripted answer to the rejection message is OK.
  messages.Answer(MsgResult::Ok);
  EXPECT_EQ(EditProgramCode(doc, *pulses, dialogs, protocol.get()), CodeEditResult::Redraw);
  EXPECT_EQ(controller.Commands(), std::vector<std::string>{"PC CF 102 12.5"});
  EXPECT_EQ(doc.m_Image, before);
  EXPECT_EQ(pulses->m_bValid, 0);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Command Rejected -  - Must be in Program Mode");
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
}

TEST_P(ProgramCodeEditOnline, RejectedLevelKeepsTheStoredLevel) {
  // Here the value was already accepted, so the result is still Changed. Only the level stays at
  // the stored 1, and the message names level 2.
  controller.AddFaultFor("XC", SimulatedController::Reject(3));
  dialogs.change = [](ParamEditFields& f) {
    f.new_value = "7";
    f.security_index = 1;
  };
  EXPECT_EQ(EditProgramCode(doc, *pulses, dialogs, protocol.get()), CodeEditResult::Changed);
  EXPECT_EQ(controller.Commands(), (std::vector<std::string>{"PC CF 102 7", "XC CF 102 2"}));
  EXPECT_EQ(doc.FormatValue(*pulses), "007.00");
  EXPECT_EQ(doc.GetSecurityLevel(*pulses), 1);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unable to set security level 2 for Pulse Outputs 102 Pulses/Amt\n"});
}

// When the controller never answers, the link times out. The value keeps its default "000.00" and
// the result is Redraw.
TEST_P(ProgramCodeEditOnline, SilentControllerIsALinkFailure) {
  controller.AddFaultFor("PC", SimulatedController::Silent());
  dialogs.change = [](ParamEditFields& f) { f.new_value = "7"; };
  EXPECT_EQ(EditProgramCode(doc, *pulses, dialogs, protocol.get()), CodeEditResult::Redraw);
  EXPECT_EQ(pulses->m_bValid, 0);
  EXPECT_EQ(doc.FormatValue(*pulses), "000.00");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
}

// The instances are named Mini and Terminal after the framing each one uses.
INSTANTIATE_TEST_SUITE_P(Framings, ProgramCodeEditOnline, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Mini" : "Terminal");
                         });

}  // namespace
