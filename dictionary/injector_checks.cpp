/*
 * Checks of injector entries weigh the proposed value against the image's current injector types,
 * input and output functions, ports and addresses, all read through helpers from check_settings.h.
 * Answer turns a refusal into kCheckConflict, while the type change check warns instead. The
 * predicates at the end return 1 or 0 to say whether a setting applies. Injector indexes run from
 * 0, so the names' injector 1 is index 0.
 */
#include "dictionary/injector_checks.h"

#include "dictionary/check_settings.h"

namespace {

int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }

int Type(const ProposedValue& value) { return static_cast<int>(WholeOf(value)); }

// Counts the injectors whose type the given test accepts.
int InjectorsOfType(const ConfigImage& image, bool (*accepts)(int)) {
  return CountMembers(image, InjectorType, kInjectorCount, -1, accepts);
}

}  // namespace

// The I/O functions of injector n are taken as kOutputPiston1 + n and kInputPistonFeedback1 + n. A
// piston type is refused when a feedback input is counted or no piston output is. A feedback
// piston is refused when either one is missing. The metered type is refused unless this is index 0
// and OutputsWith counts a kOutputMeteredInj1 output.
int InjectorTypeMatchesIo(const ConfigImage& image, int injector, const ProposedValue& value, int, int) {
  if (!IsMember(injector, kInjectorCount)) return kCheckAccepted;
  const bool piston_output = OutputsWith(image, kOutputPiston1 + injector) > 0;
  const bool feedback_input = InputsWith(image, kInputPistonFeedback1 + injector) > 0;
  switch (Type(value)) {
    case kInjectorPiston:
      return Answer(feedback_input || !piston_output);
    case kInjectorFeedbackPiston:
      return Answer(!feedback_input || !piston_output);
    case kInjectorMetered:
      return Answer(injector != 0 || OutputsWith(image, kOutputMeteredInj1) == 0);
    default:
      return kCheckAccepted;
  }
}

// Warns only when the entry moves the injector between kInjectorNA and a configured type; a change
// from piston to feedback piston, for example, is accepted.
int InjectorTypeChangeErasesStorage(const ConfigImage& image, int injector, const ProposedValue& value, int, int) {
  const bool configured = InjectorType(image, injector) != kInjectorNA;
  return configured != (Type(value) != kInjectorNA) ? kCheckWarning : kCheckAccepted;
}

int SmartInjectorNeedsAddress(const ConfigImage& image, int injector, const ProposedValue& value, int, int) {
  if (!IsMember(injector, kInjectorCount) || !IsSmartInjector(Type(value))) return kCheckAccepted;
  return Answer(image.Whole(kInjectorAddressItems[injector]) == 0);
}

// Has no member, so it refuses the metered type for whichever injector's item carries it.
int InjectorCannotBeMetered(const ConfigImage&, const ProposedValue& value, int, int) {
  return Answer(Type(value) == kInjectorMetered);
}

int SmartInjectorNeedsPort(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(IsSmartInjector(Type(value)) && PortsWith(image, kPortSmartInject) == 0);
}

// Address 0 never conflicts. Another injector is compared only while its type lies from
// kInjectorTitan to kInjectorMetered in the enum's order. Example: address 5 conflicts when
// injector index 3 has such a type and address 5.
int InjectorAddressUnique(const ConfigImage& image, int injector, const ProposedValue& value, int, int) {
  const uint32_t address = WholeOf(value);
  if (address == 0) return kCheckAccepted;
  for (int other = 0; other < kInjectorCount; ++other) {
    if (other == injector) continue;
    const int type = InjectorType(image, other);
    if (type >= kInjectorTitan && type <= kInjectorMetered && image.Whole(kInjectorAddressItems[other]) == address)
      return kCheckConflict;
  }
  return kCheckAccepted;
}

// Refuses an amount of 0 while the same injector's rate in recipe first is nonzero.
int InjectorAmountWithRate(const ConfigImage& image, int injector, const ProposedValue& value, int first, int) {
  if (!IsMember(injector, kInjectorCount)) return kCheckAccepted;
  return Answer(RealOf(value) == 0 && image.Real(kRecipeRateItems[injector], first) != 0);
}

int TotalsConversionNotZero(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(RealOf(value) == 0 && AnyInjectorConfigured(image));
}

int MeteredFactorNotZero(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(RealOf(value) == 0 && InjectorType(image, 0) == kInjectorMetered);
}

int InjectorConfigured(const ConfigImage& image, int injector, const ProposedValue&, int, int) {
  return InjectorType(image, injector) != kInjectorNA;
}

int SmartInjectorConfigured(const ConfigImage& image, int injector, const ProposedValue&, int, int) {
  return IsSmartInjector(InjectorType(image, injector));
}

int AnyInjectorApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return AnyInjectorConfigured(image);
}

int FeedbackPistonApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return InjectorsOfType(image, [](int t) { return t == kInjectorFeedbackPiston; }) > 0;
}

int PistonApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return InjectorsOfType(image, [](int t) { return t == kInjectorPiston || t == kInjectorFeedbackPiston; }) > 0;
}

int MeteredInjectorApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return InjectorType(image, 0) == kInjectorMetered;
}
