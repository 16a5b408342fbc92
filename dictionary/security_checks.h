// Checks of the security settings: the level access codes and level settings while
// security by input is on, and the security input's own level and switch, which the
// controller keeps outside the catalogue.
#pragma once

#include "dictionary/item_check.h"

// "161" to "165": malformed while security by input is on below the highest level.
int SecurityInputAtHighestLevel(const ConfigImage& image, const ProposedValue& value, int first, int second);
// Switching security by input on (a non-zero value) needs the security input at the highest level.
int SecuritySwitchAtHighestLevel(const ConfigImage& image, const ProposedValue& value, int first, int second);
// An access level of 0 is refused.
int AccessLevelNotZero(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Two security inputs may not share a level. Member 0 is "164 Level for Security Input",
// compared with the controller's security input level; member 1 the controller's level,
// compared with 164.
inline constexpr int kLevelOfItem164 = 0;
inline constexpr int kLevelOfSecurityInput = 1;
int AccessLevelUnique(const ConfigImage& image, int member, const ProposedValue& value, int first, int second);
