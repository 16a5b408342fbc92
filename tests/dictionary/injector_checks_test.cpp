// The rules of the additive injectors and the recipes' injector amounts, each against
// images built by setting items.
#include <gtest/gtest.h>

#include "dictionary/check_test_support.h"

namespace {

// Type codes written to the 801 to 804 injector type items; the rules compare against these
// numbers.
constexpr int kPistonType = 1, kFeedbackPiston = 2, kTitan = 3, kQuarnelby = 4, kDrembly = 5, kMetered = 6;
// Output function codes. Injector n's piston output is 7 + n, so injector 2's is 9.
constexpr int kPiston1 = 8, kPiston2 = 9, kMeteredInj1 = 12;
// Feedback input codes. Injector n's feedback input is 9 + n, so the bare 11 below is injector
// 2's. These numbers overlap output codes but are only ever set on input items.
constexpr int kFeedback1 = 10, kFeedback3 = 12;

TEST(InjectorChecks, TypeMatchesInputsAndOutputs) {
  // Each row names the item being changed, the other items already set in the image, the new value
  // and the expected result, where 1 passes and 3 refuses. A piston type needs its own piston
  // output and is refused when a feedback input is also assigned. A feedback piston needs both its
  // output and its feedback input. A Titan type needs neither.
  ExpectRuleTable("Injector I/O assignment does not match type.", {
      {"801 Additive Injector 1 Type", {{"301 Output 1 (DC)", kPiston1}}, Byte(kPistonType), 1},
      {"801 Additive Injector 1 Type", {{"301 Output 1 (DC)", kPiston1}, {"201 Input 1 (DC)", kFeedback1}},
       Byte(kPistonType), 3},
      {"801 Additive Injector 1 Type", {}, Byte(kPistonType), 3},
      {"802 Additive Injector 2 Type", {{"302 Output 2 (DC)", kPiston2}, {"203 Input 3 (DC)", 11}},
       Byte(kFeedbackPiston), 1},
      {"802 Additive Injector 2 Type", {{"302 Output 2 (DC)", kPiston2}}, Byte(kFeedbackPiston), 3},
      {"802 Additive Injector 2 Type", {{"203 Input 3 (DC)", 11}}, Byte(kFeedbackPiston), 3},
      // Another injector's piston output and feedback input do not count.
      {"803 Additive Injector 3 Type", {{"302 Output 2 (DC)", kPiston2}, {"203 Input 3 (DC)", kFeedback3}},
       Byte(kFeedbackPiston), 3},
      {"801 Additive Injector 1 Type", {{"305 Output 5 (AC)", kMeteredInj1}}, Byte(kMetered), 1},
      {"801 Additive Injector 1 Type", {}, Byte(kMetered), 3},
      {"803 Additive Injector 3 Type", {{"305 Output 5 (AC)", kMeteredInj1}}, Byte(kMetered), 3},
      {"804 Additive Injector 4 Type", {}, Byte(kTitan), 1},
  });
}

TEST(InjectorChecks, TypeChangeToOrFromNaErasesStorage) {
  // A type change to or from 0 on the same item gives 2. Titan to Drembly gives 1. Writing 0 over
  // injector 3, which is still 0 because only injector 1 is Titan, gives 1 because nothing
  // changes.
  ExpectRuleTable("Transaction storage will be erased.", {
      {"801 Additive Injector 1 Type", {}, Byte(kPistonType), 2},
      {"803 Additive Injector 3 Type", {{"803 Additive Injector 3 Type", kTitan}}, Byte(0), 2},
      {"803 Additive Injector 3 Type", {{"803 Additive Injector 3 Type", kTitan}}, Byte(kDrembly), 1},
      {"803 Additive Injector 3 Type", {{"801 Additive Injector 1 Type", kTitan}}, Byte(0), 1},
  });
}

TEST(InjectorChecks, OnlyTheFirstInjectorIsMetered) {
  // Metered is refused on injector 2 even when the metered output is assigned. Other types on
  // other injectors pass.
  ExpectRuleTable("This inj. type cannot be a metered inj.", {
      {"802 Additive Injector 2 Type", {{"305 Output 5 (AC)", kMeteredInj1}}, Byte(kMetered), 3},
      {"804 Additive Injector 4 Type", {}, Byte(kPistonType), 1},
  });
}

TEST(InjectorChecks, SmartInjectorNeedsPort) {
  // Each smart type needs the comm function it uses. Comm 2 function 5 serves the Titan type,
  // function 4 does not serve Drembly, and a piston type needs no port.
  ExpectRuleTable("No comm port configured for smart injector control.", {
      {"801 Additive Injector 1 Type", {{"707 Comm 2 Function", 5}}, Byte(kTitan), 1},
      {"801 Additive Injector 1 Type", {}, Byte(kTitan), 3},
      {"803 Additive Injector 3 Type", {{"707 Comm 2 Function", 4}}, Byte(kDrembly), 3},
      {"803 Additive Injector 3 Type", {}, Byte(kPistonType), 1},
  });
}

TEST(InjectorChecks, SmartInjectorNeedsAddress) {
  // Only the injector's own address item counts: 842 satisfies injector 2 and 841 does not.
  // Non-smart types need no address.
  ExpectRuleTable("No injector address assigned.", {
      {"802 Additive Injector 2 Type", {{"842 Add Injector 2 Address", 12}}, Byte(kQuarnelby), 1},
      {"802 Additive Injector 2 Type", {{"841 Add Injector 1 Address", 12}}, Byte(kQuarnelby), 3},
      {"802 Additive Injector 2 Type", {}, Byte(kFeedbackPiston), 1},
  });
}

TEST(InjectorChecks, AddressUniqueAmongSmartInjectors) {
  // A clash counts only when the other holder is a smart injector. Address 12 against injector 2's
  // 12 is refused for a Titan, but passes for a metered or unset type. Rewriting injector 1's own
  // 12 replaces it, and 0 never clashes.
  ExpectRuleTable("Injector address must be unique.", {
      {"841 Add Injector 1 Address", {{"802 Additive Injector 2 Type", kTitan}, {"842 Add Injector 2 Address", 12}},
       Word(12), 3},
      {"841 Add Injector 1 Address", {{"842 Add Injector 2 Address", 12}}, Word(12), 1},
      {"844 Add Injector 4 Address", {{"802 Additive Injector 2 Type", kMetered}, {"842 Add Injector 2 Address", 12}},
       Word(12), 3},
      {"841 Add Injector 1 Address", {{"802 Additive Injector 2 Type", kTitan}, {"842 Add Injector 2 Address", 12}},
       Word(13), 1},
      {"841 Add Injector 1 Address", {{"801 Additive Injector 1 Type", kTitan}, {"841 Add Injector 1 Address", 12}},
       Word(12), 1},
      {"843 Add Injector 3 Address", {{"802 Additive Injector 2 Type", kTitan}}, Word(0), 1},
  });
}

TEST(InjectorChecks, SettingsThatMustNotBeZero) {
  // The conversion must be nonzero only once some injector is configured. The metered factors must
  // be nonzero only for the metered type.
  ExpectRuleTable("Entry must not be zero.", {
      {"814 Inject to Totals Convert", {{"801 Additive Injector 1 Type", kPistonType}}, Float(0), 3},
      {"814 Inject to Totals Convert", {}, Float(0), 1},
      {"814 Inject to Totals Convert", {{"804 Additive Injector 4 Type", kTitan}}, Float(2.5), 1},
      {"831 Metered Inj K Factor", {{"801 Additive Injector 1 Type", kMetered}}, Float(0), 3},
      {"831 Metered Inj K Factor", {{"801 Additive Injector 1 Type", kPistonType}}, Float(0), 1},
      {"832 Metered Inj Meter Fac", {{"801 Additive Injector 1 Type", kMetered}}, Float(0), 3},
      {"832 Metered Inj Meter Fac", {{"801 Additive Injector 1 Type", kMetered}}, Float(1.002), 1},
      // The factors are malformed at zero whatever the configuration.
      {"301 K Factor", {}, Float(0), 4},
      {"301 K Factor", {}, Float(250.5), 1},
      {"341 Meter Factor 1", {}, Float(0), 4},
      {"341 Meter Factor 1", {}, Float(1.0), 1},
  });
}

TEST(InjectorChecks, RecipeAmountWithRate) {
  // The third number in a setting is the recipe it is written to, and the last row field is the
  // recipe checked. A rate of 5 in recipe 2 makes a zero amount in recipe 2 refused. A rate in
  // recipe 3, or injector 2's rate, does not count.
  ExpectRuleTable("Injector volume must not be zero if rate is programmed.", {
      {"011 Add Inj 1 Amount/Cycle", {{"012 Add Injector 1 Rate", 5, 2}}, Float(0), 3, {}, 2},
      {"011 Add Inj 1 Amount/Cycle", {{"012 Add Injector 1 Rate", 5, 3}}, Float(0), 1, {}, 2},
      {"011 Add Inj 1 Amount/Cycle", {{"014 Add Injector 2 Rate", 5, 2}}, Float(0), 1, {}, 2},
      {"017 Add Inj 4 Amount/Cycle", {{"018 Add Injector 4 Rate", 1, 11}}, Float(0), 3, {}, 11},
      {"011 Add Inj 1 Amount/Cycle", {{"012 Add Injector 1 Rate", 5, 2}}, Float(1.5), 1, {}, 2},
  });
}

TEST(InjectorChecks, WhereInjectorSettingsApply) {
  // Each case asks whether the item takes part in the image built from the settings.
  struct Case {
    const char* item;
    std::vector<Setting> settings;
    bool applies;
  };
  const Case cases[] = {
      {"011 Add Inj 1 Amount/Cycle", {}, false},
      {"011 Add Inj 1 Amount/Cycle", {{"801 Additive Injector 1 Type", kPistonType}}, true},
      {"018 Add Injector 4 Rate", {{"801 Additive Injector 1 Type", kPistonType}}, false},
      {"018 Add Injector 4 Rate", {{"804 Additive Injector 4 Type", kTitan}}, true},
      {"843 Add Injector 3 Address", {{"803 Additive Injector 3 Type", kTitan}}, true},
      {"843 Add Injector 3 Address", {{"803 Additive Injector 3 Type", kPistonType}}, false},
      {"812 Additive Units Descriptor", {}, false},
      {"822 Add Injector Stop Amount", {{"803 Additive Injector 3 Type", kPistonType}}, true},
      {"811 Add Injector Pacing Units", {{"802 Additive Injector 2 Type", kMetered}}, true},
      {"814 Inject to Totals Convert", {}, false},
      {"824 Piston Feedback Errors", {{"802 Additive Injector 2 Type", kFeedbackPiston}}, true},
      {"824 Piston Feedback Errors", {{"802 Additive Injector 2 Type", kPistonType}}, false},
      {"825 Piston Stop Action", {{"802 Additive Injector 2 Type", kPistonType}}, true},
      {"825 Piston Stop Action", {{"802 Additive Injector 2 Type", kTitan}}, false},
      {"833 Metered Inj High Tol", {{"801 Additive Injector 1 Type", kMetered}}, true},
      {"832 Metered Inj Meter Fac", {{"801 Additive Injector 1 Type", kPistonType}}, false},
  };
  for (const Case& c : cases) {
    // Items repeat across cases, so the trace names the failing item.
    SCOPED_TRACE(c.item);
    // Amount and rate items follow their own injector being configured, and address only a smart
    // type. 824 applies only to the feedback piston, 825 to piston types but not Titan, and
    // metered items to the metered type.
    EXPECT_EQ(AppliesIn(c.item, ImageWith(c.settings)), c.applies);
  }
}

}  // namespace
