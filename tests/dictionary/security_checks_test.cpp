// The security rules: the level settings while security by input is on, and the security
// input's own level and switch.
#include <gtest/gtest.h>

#include "dictionary/check_lists.h"
#include "dictionary/check_test_support.h"

namespace {

// Three levels with security by input on and the input at level 2, below the top; the next two put
// it at the top and turn security by input off.
const ControllerSettings kInputBelowTop{.security_levels = 3, .security_by_input = true, .security_input_level = 2};
const ControllerSettings kInputAtTop{.security_levels = 3, .security_by_input = true, .security_input_level = 3};
const ControllerSettings kByInputOff{.security_levels = 3, .security_by_input = false, .security_input_level = 2};

TEST(SecurityChecks, LevelSettingsNeedSecurityInputAtTop) {
  // Result 4 is what this rule gives when it refuses; it fires only below the top with security by
  // input on. Input 202 moving from 1 to 8 is refused, while 203 set to 8 beside it passes.
  ExpectRuleTable("Must be at highest level of security.", {
      {"161 Level 1 Access Code", {}, Word(1234), 4, kInputBelowTop},
      {"161 Level 1 Access Code", {}, Word(1234), 1, kInputAtTop},
      {"163 Level 3 Access Code", {}, Word(1234), 1, kByInputOff},
      {"165 Level for Diagnostics Dir.", {}, Word(2), 4, kInputBelowTop},
      {"164 Level for Security Input", {}, Word(2), 4, kInputBelowTop},
      // Inputs: only when the input is, or becomes, the security input.
      {"201 Input 1 (DC)", {}, Byte(1), 4, kInputBelowTop},
      {"201 Input 1 (DC)", {}, Byte(1), 1, kInputAtTop},
      {"202 Input 2 (DC)", {{"202 Input 2 (DC)", 1}}, Byte(8), 4, kInputBelowTop},
      {"203 Input 3 (DC)", {{"202 Input 2 (DC)", 1}}, Byte(8), 1, kInputBelowTop},
      {"203 Input 3 (DC)", {}, Byte(1), 1, kByInputOff},
  });
}

TEST(SecurityChecks, LevelOfSecurityInputItem) {
  ExpectRuleTable("Access level not valid.", {
      {"164 Level for Security Input", {}, Word(0), 3},
      {"164 Level for Security Input", {}, Word(2), 1},
  });
  // Refused when the item names the level the controller already gives the security input; 0 is
  // left to the table above.
  ExpectRuleTable("Access level assigned to other security input.", {
      {"164 Level for Security Input", {}, Word(2), 3, {.security_input_level = 2}},
      {"164 Level for Security Input", {}, Word(3), 1, {.security_input_level = 2}},
      {"164 Level for Security Input", {}, Word(0), 1},
  });
}

// The security input's own switch and level are the controller's, held by no item.
TEST(SecurityChecks, SecurityInputEntries) {
  EnsureLiterals();
  struct Case {
    const CheckList* list;
    std::vector<Setting> settings;
    ControllerSettings controller;
    int value;
    int expected;
    const char* message;
  };
  // Switching on (1) below the top gets 4, switching off passes; the level list refuses what item
  // 164 already holds, mirroring the item's own table against the controller.
  const Case cases[] = {
      {&kSecuritySwitchChecks, {}, {.security_levels = 3, .security_input_level = 2}, 1, 4,
       "Must be at highest level of security."},
      {&kSecuritySwitchChecks, {}, {.security_levels = 3, .security_input_level = 3}, 1, 1, nullptr},
      {&kSecuritySwitchChecks, {}, {.security_levels = 3, .security_input_level = 2}, 0, 1, nullptr},
      {&kSecurityInputLevelChecks, {}, {}, 0, 3, "Access level not valid."},
      {&kSecurityInputLevelChecks, {{"164 Level for Security Input", 2}}, {}, 2, 3,
       "Access level assigned to other security input."},
      {&kSecurityInputLevelChecks, {{"164 Level for Security Input", 2}}, {}, 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // These entries have no item, so their check lists are run directly; in the passing cases the
    // message is null.
    const CheckOutcome outcome = CheckProposedValue(c.list, ImageWith(c.settings, c.controller), Word(c.value), 0, 0);
    EXPECT_EQ(outcome.result, c.expected);
    if (c.message) {
      ASSERT_NE(outcome.message, nullptr);
      EXPECT_STREQ(*outcome.message, c.message);
    } else {
      EXPECT_EQ(outcome.message, nullptr);
    }
  }
}

}  // namespace
