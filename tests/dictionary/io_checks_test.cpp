// The rules of the digital inputs and outputs, the analog functions and the settings that
// need an input or output, each against images built by setting items.
#include <gtest/gtest.h>

#include "dictionary/check_test_support.h"

namespace {

// Input functions.
constexpr int kSecurity = 1, kReset = 7, kGenPurposeIn = 8, kTraySwitch = 9, kFeedback1 = 10, kFeedback2 = 11,
              kFeedback4 = 13, kRecipeSel1 = 14, kRecipeSel2 = 15, kRecipeSel3 = 16;
// Output functions.
constexpr int kPump = 1, kUpstream = 2, kDownstream = 3, kGenPurposeOut = 6, kPiston1 = 8, kPiston2 = 9,
              kPiston4 = 11, kMeteredInj1 = 12, kAdditivePump1 = 13, kAdditivePump2 = 14;
// Injector types.
constexpr int kPistonType = 1, kFeedbackPiston = 2, kTitan = 3, kMetered = 6;

// Two inputs holding the same function are refused, but the input that already holds it may take
// it again. General purpose and 0 may repeat; security and recipe selects may not.
TEST(InputChecks, AssignmentsUnique) {
  ExpectRuleTable("Input assignments must be unique.", {
      {"201 Input 1 (DC)", {{"202 Input 2 (DC)", kReset}}, Byte(kReset), 3},
      {"201 Input 1 (DC)", {{"201 Input 1 (DC)", kReset}}, Byte(kReset), 1},
      {"203 Input 3 (DC)", {{"201 Input 1 (DC)", kRecipeSel1}}, Byte(kRecipeSel1), 3},
      {"202 Input 2 (DC)", {{"203 Input 3 (DC)", kSecurity}}, Byte(kSecurity), 3},
      {"201 Input 1 (DC)", {{"203 Input 3 (DC)", kGenPurposeIn}}, Byte(kGenPurposeIn), 1},
      {"201 Input 1 (DC)", {}, Byte(0), 1},
  });
}

TEST(InputChecks, FeedbackInputMatchesInjectorType) {
  // A feedback function for injector n passes only when that injector is the feedback piston type.
  // Injector 2's feedback with only injector 1 configured is refused, and non-feedback functions
  // pass.
  ExpectRuleTable("Injector I/O assignment does not match type.", {
      {"202 Input 2 (DC)", {{"801 Additive Injector 1 Type", kFeedbackPiston}}, Byte(kFeedback1), 1},
      {"202 Input 2 (DC)", {{"801 Additive Injector 1 Type", kPistonType}}, Byte(kFeedback1), 3},
      {"201 Input 1 (DC)", {{"802 Additive Injector 2 Type", kFeedbackPiston}}, Byte(kFeedback2), 1},
      {"201 Input 1 (DC)", {{"801 Additive Injector 1 Type", kFeedbackPiston}}, Byte(kFeedback2), 3},
      // The fourth injector's feedback input is checked like the others.
      {"203 Input 3 (DC)", {{"804 Additive Injector 4 Type", kFeedbackPiston}}, Byte(kFeedback4), 1},
      {"203 Input 3 (DC)", {{"804 Additive Injector 4 Type", kPistonType}}, Byte(kFeedback4), 3},
      {"203 Input 3 (DC)", {}, Byte(kReset), 1},
  });
}

TEST(InputChecks, FeedbackInputNeedsPistonOutput) {
  // Feedback 2 passes when injector 2's piston output is on any output. Injector 1's piston output
  // does not count, and non-feedback functions pass.
  ExpectRuleTable("No digital output assigned for this injector.", {
      {"201 Input 1 (DC)", {{"304 Output 4 (AC)", kPiston2}}, Byte(kFeedback2), 1},
      {"201 Input 1 (DC)", {}, Byte(kFeedback2), 3},
      {"201 Input 1 (DC)", {{"304 Output 4 (AC)", kPiston1}}, Byte(kFeedback2), 3},
      {"202 Input 2 (DC)", {{"306 Output 6 (AC)", kPiston4}}, Byte(kFeedback4), 1},
      {"201 Input 1 (DC)", {}, Byte(kTraySwitch), 1},
  });
}

TEST(InputChecks, RecipeSelectsInOrder) {
  // Select 2 needs Select 1 on another input. Writing Select 2 to the input that held Select 1
  // removes it, so that row is refused.
  ExpectRuleTable("Recipe Select 1 must also be programmed when using Recipe Select 2.", {
      {"201 Input 1 (DC)", {{"202 Input 2 (DC)", kRecipeSel1}}, Byte(kRecipeSel2), 1},
      {"201 Input 1 (DC)", {}, Byte(kRecipeSel2), 3},
      // Its own present function does not count.
      {"201 Input 1 (DC)", {{"201 Input 1 (DC)", kRecipeSel1}}, Byte(kRecipeSel2), 3},
      {"201 Input 1 (DC)", {}, Byte(kRecipeSel1), 1},
  });
  // Select 3 needs Select 2 in turn; Select 1 alone is not enough.
  ExpectRuleTable("Recipe Select 2 must also be programmed when using Recipe Select 3.", {
      {"203 Input 3 (DC)", {{"201 Input 1 (DC)", kRecipeSel2}}, Byte(kRecipeSel3), 1},
      {"203 Input 3 (DC)", {{"201 Input 1 (DC)", kRecipeSel1}}, Byte(kRecipeSel3), 3},
  });
}

TEST(OutputChecks, PistonOutputMatchesInjectorType) {
  // Injector 1's piston output passes for either piston type. It is refused with no injector type
  // set, and injector 4's piston output is refused when injector 4 is metered. A metered output
  // passes this rule even with no injector set.
  ExpectRuleTable("Injector I/O assignment does not match type.", {
      {"301 Output 1 (DC)", {{"801 Additive Injector 1 Type", kPistonType}}, Byte(kPiston1), 1},
      {"302 Output 2 (DC)", {{"801 Additive Injector 1 Type", kFeedbackPiston}}, Byte(kPiston1), 1},
      {"303 Output 3 (AC)", {}, Byte(kPiston1), 3},
      {"306 Output 6 (AC)", {{"804 Additive Injector 4 Type", kMetered}}, Byte(kPiston4), 3},
      {"306 Output 6 (AC)", {}, Byte(kMeteredInj1), 1},
  });
}

TEST(OutputChecks, AdditivePumpsWithinInjectors) {
  // The pump count is limited by additive_injectors in the controller settings. One pump passes
  // with 1, is refused with the default settings, and two pumps need 2. Output 305 swapping pump 2
  // for pump 1 still counts as one pump.
  ExpectRuleTable("Too many additive pumps defined.", {
      {"301 Output 1 (DC)", {}, Byte(kAdditivePump1), 1, {.additive_injectors = 1}},
      {"301 Output 1 (DC)", {}, Byte(kAdditivePump1), 3},
      {"301 Output 1 (DC)", {{"302 Output 2 (DC)", kAdditivePump2}}, Byte(kAdditivePump1), 3,
       {.additive_injectors = 1}},
      {"301 Output 1 (DC)", {{"302 Output 2 (DC)", kAdditivePump2}}, Byte(kAdditivePump1), 1,
       {.additive_injectors = 2}},
      // The output's own present pump is replaced, not added.
      {"305 Output 5 (AC)", {{"305 Output 5 (AC)", kAdditivePump2}}, Byte(kAdditivePump1), 1,
       {.additive_injectors = 1}},
      {"301 Output 1 (DC)", {}, Byte(kPump), 1},
  });
}

TEST(OutputChecks, TooManyInjectorsAlwaysAccepts) {
  // Two additive pumps with only injector 1 configured.
  const ConfigImage crowded = ImageWith({{"301 Output 1 (DC)", kAdditivePump1}, {"302 Output 2 (DC)", kAdditivePump1},
                                         {"801 Additive Injector 1 Type", kTitan}});
  for (const char* output : {"301 Output 1 (DC)", "302 Output 2 (DC)", "303 Output 3 (AC)", "304 Output 4 (AC)",
                             "305 Output 5 (AC)", "306 Output 6 (AC)"}) {
    // Every byte value on every output passes, even in this image.
    for (int v = 0; v <= 255; ++v)
      EXPECT_EQ(RunRule(output, "Too many additive injectors defined.", crowded, Byte(v)), 1) << output << " " << v;
  }
}

TEST(OutputChecks, AssignmentsUnique) {
  // General purpose outputs may repeat. Other functions, including the bare 23, are refused once
  // another output holds them. Rewriting the same output passes, and so does 0.
  ExpectRuleTable("Output assignments must be unique.", {
      {"302 Output 2 (DC)", {{"301 Output 1 (DC)", kPump}}, Byte(kPump), 3},
      {"302 Output 2 (DC)", {{"302 Output 2 (DC)", kPump}}, Byte(kPump), 1},
      {"302 Output 2 (DC)", {{"301 Output 1 (DC)", kGenPurposeOut}}, Byte(kGenPurposeOut), 1},
      {"306 Output 6 (AC)", {{"301 Output 1 (DC)", 23}}, Byte(23), 3},
      {"302 Output 2 (DC)", {}, Byte(0), 1},
  });
}

TEST(OutputChecks, MeteredInjectorWithoutDualPulse) {
  // With Channel Select 1, metered injector 1's output is refused. Setting injector 1 to the
  // metered type is refused too, since the rule is checked from both items. Piston and Titan
  // choices pass.
  ExpectRuleTable("Metered injector pulse input not available with dual pulse.", {
      {"303 Output 3 (AC)", {{"303 Channel Select", 1}}, Byte(kMeteredInj1), 3},
      {"303 Output 3 (AC)", {}, Byte(kMeteredInj1), 1},
      {"301 Output 1 (DC)", {{"303 Channel Select", 1}}, Byte(kPiston4), 1},
      {"801 Additive Injector 1 Type", {{"303 Channel Select", 1}}, Byte(kMetered), 3},
      {"801 Additive Injector 1 Type", {}, Byte(kMetered), 1},
      {"801 Additive Injector 1 Type", {{"303 Channel Select", 1}}, Byte(kTitan), 1},
  });
}

TEST(OutputChecks, SolenoidsInPairs) {
  // Upstream passes only when downstream is on another output, and the reverse. Writing downstream
  // over 305's own upstream leaves no upstream, so it is refused.
  ExpectRuleTable("Both upstream and downstream solenoids required.", {
      {"301 Output 1 (DC)", {{"302 Output 2 (DC)", kDownstream}}, Byte(kUpstream), 1},
      {"301 Output 1 (DC)", {}, Byte(kUpstream), 3},
      {"305 Output 5 (AC)", {{"306 Output 6 (AC)", kUpstream}}, Byte(kDownstream), 1},
      {"305 Output 5 (AC)", {{"305 Output 5 (AC)", kUpstream}}, Byte(kDownstream), 3},
      {"305 Output 5 (AC)", {}, Byte(kPump), 1},
  });
}

TEST(AnalogChecks, AssignmentsUnique) {
  // The RTD and 4-20 mA functions may not share a nonzero code, checked from either item; 0
  // passes.
  ExpectRuleTable("I/O assignments must be unique.", {
      {"401 RTD Function", {{"411 4-20 ma Function", 2}}, Byte(2), 3},
      {"401 RTD Function", {{"411 4-20 ma Function", 3}}, Byte(2), 1},
      {"401 RTD Function", {}, Byte(0), 1},
      {"411 4-20 ma Function", {{"401 RTD Function", 1}}, Byte(1), 3},
  });
}

TEST(InputChecks, AutoStartNeedsRecipeSelect) {
  // Auto Start 1 needs Recipe Select 1 specifically. Select 2 alone is refused, and 0 needs
  // nothing.
  ExpectRuleTable("At least one recipe select digital input must be assigned.", {
      {"145 Auto Start", {{"203 Input 3 (DC)", kRecipeSel1}}, Byte(1), 1},
      {"145 Auto Start", {{"203 Input 3 (DC)", kRecipeSel2}}, Byte(1), 3},
      {"145 Auto Start", {}, Byte(0), 1},
  });
}

TEST(TerminationChecks, CommOnlyNeedsHostControl) {
  // Termination 1 passes when a port with function 1 or 2 has its own control item at 2, or when
  // Ethernet host control is 2. Comm 2 paired with Comm 1's control is refused, and so is function
  // 10.
  ExpectRuleTable("No comm port selected for communications control.", {
      {"144 Transaction Termination", {{"701 Comm 1 Function", 1}, {"704 Comm 1 Control", 2}}, Byte(1), 1},
      {"144 Transaction Termination", {{"701 Comm 1 Function", 1}, {"704 Comm 1 Control", 1}}, Byte(1), 3},
      {"144 Transaction Termination", {{"707 Comm 2 Function", 2}, {"710 Comm 2 Control", 2}}, Byte(1), 1},
      {"144 Transaction Termination", {{"707 Comm 2 Function", 2}, {"704 Comm 1 Control", 2}}, Byte(1), 3},
      {"144 Transaction Termination", {{"701 Comm 1 Function", 10}, {"704 Comm 1 Control", 2}}, Byte(1), 3},
      {"144 Transaction Termination", {{"724 Ethernet Host Control", 2}}, Byte(1), 1},
      {"144 Transaction Termination", {{"724 Ethernet Host Control", 1}}, Byte(1), 3},
      {"144 Transaction Termination", {}, Byte(0), 1},
  });
}

TEST(TerminationChecks, InputsPerLoadArm) {
  // Termination 2 needs one reset input per load arm: two resets pass for two arms and one is
  // refused. Termination 3 passes this rule with no inputs.
  ExpectRuleTable("No transaction reset input configured.", {
      {"144 Transaction Termination", {{"201 Input 1 (DC)", kReset}, {"202 Input 2 (DC)", kReset}}, Byte(2), 1,
       {.load_arms = 2}},
      {"144 Transaction Termination", {{"201 Input 1 (DC)", kReset}}, Byte(2), 3, {.load_arms = 2}},
      {"144 Transaction Termination", {}, Byte(3), 1, {.load_arms = 2}},
  });
  // Termination 3 with one load arm needs a tray switch input; termination 2 does not.
  ExpectRuleTable("Printer tray switch input required.", {
      {"144 Transaction Termination", {{"203 Input 3 (DC)", kTraySwitch}}, Byte(3), 1, {.load_arms = 1}},
      {"144 Transaction Termination", {}, Byte(3), 3, {.load_arms = 1}},
      {"144 Transaction Termination", {}, Byte(2), 1, {.load_arms = 1}},
  });
  // The reverse check: a tray switch with termination 0 is refused, and with 3 it passes.
  ExpectRuleTable("Printer tray switch input is configured.", {
      {"144 Transaction Termination", {{"201 Input 1 (DC)", kTraySwitch}}, Byte(0), 3},
      {"144 Transaction Termination", {{"201 Input 1 (DC)", kTraySwitch}}, Byte(3), 1},
      {"144 Transaction Termination", {}, Byte(1), 1},
  });
}

TEST(InputChecks, SecurityProvingNeedsSecurityInput) {
  // Auto Prove 2 needs a security input; 1 does not.
  ExpectRuleTable("Security input not configured.", {
      {"331 Auto Prove", {{"202 Input 2 (DC)", kSecurity}}, Byte(2), 1},
      {"331 Auto Prove", {}, Byte(2), 3},
      {"331 Auto Prove", {}, Byte(1), 1},
  });
}

TEST(OutputChecks, ValveNeedsBothSolenoids) {
  // Valve types 0 and 1 need both upstream and downstream outputs; one alone, or none, is refused.
  ExpectRuleTable("Upstream/downstream solenoids required.", {
      {"201 Valve Type", {{"301 Output 1 (DC)", kUpstream}, {"302 Output 2 (DC)", kDownstream}}, Byte(0), 1},
      {"201 Valve Type", {{"301 Output 1 (DC)", kUpstream}}, Byte(1), 3},
      {"201 Valve Type", {}, Byte(0), 3},
      {"201 Valve Type", {}, Byte(2), 1},  // None
  });
}

TEST(FlowChecks, LowFlowStartAboveMinimumFlowRate) {
  // The start rate may equal the minimum but not fall below it. Two meters per arm changes
  // nothing, and 0 with no minimum set passes.
  ExpectRuleTable("Low flow start rate can't be less than min flow rate.", {
      {"202 Low Flow Start Rate", {{"206 Minimum Flow Rate", 100}}, Float(50), 3},
      {"202 Low Flow Start Rate", {{"206 Minimum Flow Rate", 100}}, Float(100), 1},
      {"202 Low Flow Start Rate", {{"206 Minimum Flow Rate", 100}}, Float(150), 1},
      {"202 Low Flow Start Rate", {{"206 Minimum Flow Rate", 100}}, Float(50), 3, {.meters_per_arm = 2}},
      {"202 Low Flow Start Rate", {}, Float(0), 1},
  });
}

}  // namespace
