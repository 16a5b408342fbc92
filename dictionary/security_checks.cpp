/*
 * Checks the security settings. It answers kCheckMalformed where the security input's level
 * forbids a setting and kCheckConflict for a bad access level. The input's own level and switch
 * are read from image.controller rather than from catalogue items.
 */
#include "dictionary/security_checks.h"

#include "dictionary/check_settings.h"

int SecurityInputAtHighestLevel(const ConfigImage& image, const ProposedValue&, int, int) {
  return SecurityInputBelowHighestLevel(image) ? kCheckMalformed : kCheckAccepted;
}

int SecuritySwitchAtHighestLevel(const ConfigImage& image, const ProposedValue& value, int, int) {
  const ControllerSettings& c = image.controller;
  return WholeOf(value) != 0 && c.security_input_level != c.security_levels ? kCheckMalformed : kCheckAccepted;
}

int AccessLevelNotZero(const ConfigImage&, const ProposedValue& value, int, int) {
  return WholeOf(value) == 0 ? kCheckConflict : kCheckAccepted;
}

int AccessLevelUnique(const ConfigImage& image, int member, const ProposedValue& value, int, int) {
  const uint32_t level = WholeOf(value);
  // Each member is compared with the other side: member 164 reads the controller's level, and any
  // other member reads item 164. Zero levels pass.
  const uint32_t other = member == kLevelOfItem164
                             ? static_cast<uint32_t>(image.controller.security_input_level)
                             : image.Whole("164 Level for Security Input");
  return level != 0 && level == other ? kCheckConflict : kCheckAccepted;
}
