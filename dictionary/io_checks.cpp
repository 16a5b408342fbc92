/*
 * Rules for the digital input, digital output and analog I/O functions, and for the settings that
 * depend on an assigned input or output. Member rules take the input, output or analog index, or
 * for MeteredInjectorWithoutDualPulse the metered value, as their member and are bound into lists
 * through ForMember. The other rules judge a single item. Each rule reads the proposed function
 * with Function and compares it with the image through InputsWith, OutputsWith, AnalogsWith,
 * InjectorType and the port accessors. Each rule answers kCheckAccepted or kCheckConflict, except
 * InputSecurityAtHighestLevel, which refuses with kCheckMalformed.
 */
#include "dictionary/io_checks.h"

#include "dictionary/check_settings.h"

namespace {

// Turns a refusal into kCheckConflict and anything else into kCheckAccepted, so no rule that
// answers through it ever warns.
int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }

// The proposed function is read as a whole number, so a float is cut toward zero and a text reads
// as function 0.
int Function(const ProposedValue& value) { return static_cast<int>(WholeOf(value)); }

// Feedback inputs and piston outputs come one per injector. The input options hold four
// feedback inputs (10 to 13, "Piston Inj 1 Fdbk" to "Piston Inj 4 Fdbk"): all four are read
// as feedback inputs, including 13, so the fourth injector is checked as the other three.
bool IsFeedbackInput(int f) { return f >= kInputPistonFeedback1 && f < kInputPistonFeedback1 + kInjectorCount; }
// Output k after kOutputPiston1 belongs to injector k, so f - kOutputPiston1 is the injector index
// that the piston rule looks up.
bool IsPistonOutput(int f) { return f >= kOutputPiston1 && f < kOutputPiston1 + kInjectorCount; }
// Additive pump outputs are numbered the same way, one per injector from kOutputAdditivePump1.
bool IsAdditivePump(int f) { return f >= kOutputAdditivePump1 && f < kOutputAdditivePump1 + kInjectorCount; }

// "144 Transaction Termination".
enum TerminationValue : int { kTerminationPrintKey = 0, kTerminationCommOnly = 1, kTerminationResetInput = 2,
                              // The numbers are the values of the termination item that the
                              // termination rules compare the proposed value with.
                              kTerminationPrinterTray = 3 };

}  // namespace

int InputSecurityAtHighestLevel(const ConfigImage& image, int input, const ProposedValue& value, int, int) {
  // The rule applies when either the proposed function or the input's present function is
  // security, so moving security off an input is judged as well as moving it on.
  const bool security = Function(value) == kInputSecurity || InputFunction(image, input) == kInputSecurity;
  // The refusal is kCheckMalformed, not a conflict, whenever SecurityInputBelowHighestLevel holds
  // for the image.
  return security && SecurityInputBelowHighestLevel(image) ? kCheckMalformed : kCheckAccepted;
}

int InputAssignmentUnique(const ConfigImage& image, int input, const ProposedValue& value, int, int) {
  const int f = Function(value);
  // NA and general purpose may repeat on any number of inputs. Any other function is refused when
  // InputsWith finds it held elsewhere, e.g. Recipe Select 1 proposed for input 1 while input 0
  // holds it.
  if (f == kInputNA || f == kInputGenPurpose) return kCheckAccepted;
  return Answer(InputsWith(image, f, input) > 0);
}

int FeedbackInputMatchesInjector(const ConfigImage& image, int, const ProposedValue& value, int, int) {
  const int f = Function(value);
  if (!IsFeedbackInput(f)) return kCheckAccepted;
  // Feedback input k maps to injector k, e.g. kInputPistonFeedback1 + 2 maps to injector 2. That
  // injector must be of the feedback piston type.
  return Answer(InjectorType(image, f - kInputPistonFeedback1) != kInjectorFeedbackPiston);
}

int FeedbackInputNeedsOutput(const ConfigImage& image, int, const ProposedValue& value, int, int) {
  const int f = Function(value);
  if (!IsFeedbackInput(f)) return kCheckAccepted;
  // Feedback input k also needs some output holding the piston output of the same injector,
  // kOutputPiston1 + k.
  return Answer(OutputsWith(image, kOutputPiston1 + (f - kInputPistonFeedback1)) == 0);
}

int RecipeSelect2NeedsSelect1(const ConfigImage& image, int input, const ProposedValue& value, int, int) {
  // Recipe selects are built in order: Select 2 is refused while no input holds Select 1. Any
  // other function passes.
  return Answer(Function(value) == kInputRecipeSelect2 && InputsWith(image, kInputRecipeSelect1, input) == 0);
}

int RecipeSelect3NeedsSelect2(const ConfigImage& image, int input, const ProposedValue& value, int, int) {
  return Answer(Function(value) == kInputRecipeSelect3 && InputsWith(image, kInputRecipeSelect2, input) == 0);
}

int PistonOutputMatchesInjector(const ConfigImage& image, int, const ProposedValue& value, int, int) {
  const int f = Function(value);
  if (!IsPistonOutput(f)) return kCheckAccepted;
  const int type = InjectorType(image, f - kOutputPiston1);
  // A piston output suits either a plain piston injector or a feedback piston injector. Any other
  // injector type refuses it.
  return Answer(type != kInjectorPiston && type != kInjectorFeedbackPiston);
}

int AdditivePumpsWithinInjectors(const ConfigImage& image, int output, const ProposedValue& value, int, int) {
  if (!IsAdditivePump(Function(value))) return kCheckAccepted;
  // The proposed output is added as one pump. E.g. with two additive injectors configured, a third
  // pump output gives pumps = 3 > 2 and is refused.
  const int pumps = 1 + CountMembers(image, OutputFunction, kOutputCount, output, IsAdditivePump);
  return Answer(pumps > image.controller.additive_injectors);
}

int OutputAssignmentUnique(const ConfigImage& image, int output, const ProposedValue& value, int, int) {
  const int f = Function(value);
  if (f == kOutputNA || f == kOutputGenPurpose) return kCheckAccepted;
  return Answer(OutputsWith(image, f, output) > 0);
}

int SolenoidsInPairs(const ConfigImage& image, int output, const ProposedValue& value, int, int) {
  const int f = Function(value);
  // Upstream and downstream solenoids go together: proposing either one is refused while no output
  // holds the other.
  if (f == kOutputUpstreamSolenoid) return Answer(OutputsWith(image, kOutputDownstreamSolenoid, output) == 0);
  if (f == kOutputDownstreamSolenoid) return Answer(OutputsWith(image, kOutputUpstreamSolenoid, output) == 0);
  return kCheckAccepted;
}

int MeteredInjectorWithoutDualPulse(const ConfigImage& image, int metered_value, const ProposedValue& value, int,
                                    int) {
  // Refused when the proposed value is the member's metered injector value while "303 Channel
  // Select" reads 1.
  return Answer(Function(value) == metered_value && image.Whole("303 Channel Select") == 1);
}

int AnalogAssignmentUnique(const ConfigImage& image, int analog, const ProposedValue& value, int, int) {
  const int f = Function(value);
  // NA may sit on both analog I/Os. Any other analog function may be held by only one of them.
  return Answer(f != kAnalogNA && AnalogsWith(image, f, analog) > 0);
}

int AutoStartNeedsRecipeSelect(const ConfigImage& image, const ProposedValue& value, int, int) {
  // Auto start value 1 needs some input assigned Recipe Select 1. Every other value passes.
  return Answer(WholeOf(value) == 1 && InputsWith(image, kInputRecipeSelect1) == 0);
}

int CommOnlyNeedsHostPort(const ConfigImage& image, const ProposedValue& value, int, int) {
  if (Function(value) != kTerminationCommOnly) return kCheckAccepted;
  for (int port = 0; port < kPortCount; ++port) {
    const int f = PortFunction(image, port);
    // Comm only is accepted as soon as one port is a terminal or minicomputer host port under host
    // control.
    if ((f == kPortTermHost || f == kPortMinicompHost) && PortControl(image, port) == kControlHost)
      return kCheckAccepted;
  }
  // With no such port, the fallback is that "724 Ethernet Host Control" must read 2.
  return Answer(image.Whole("724 Ethernet Host Control") != 2);
}

int ResetInputPerArm(const ConfigImage& image, const ProposedValue& value, int, int) {
  // One transaction reset input per load arm. E.g. with two arms and one such input, 1 < 2 and the
  // value is refused.
  return Answer(Function(value) == kTerminationResetInput &&
                InputsWith(image, kInputTransactionReset) < image.controller.load_arms);
}

int PrintTraySwitchPerArm(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(Function(value) == kTerminationPrinterTray &&
                InputsWith(image, kInputPrintTraySwitch) < image.controller.load_arms);
}

int PrintTraySwitchNeedsPrinterTray(const ConfigImage& image, const ProposedValue& value, int, int) {
  // The reverse rule: once a print tray switch input is assigned, any termination other than
  // printer tray is refused.
  return Answer(Function(value) != kTerminationPrinterTray && InputsWith(image, kInputPrintTraySwitch) > 0);
}

int SecurityProvingNeedsInput(const ConfigImage& image, const ProposedValue& value, int, int) {
  // "331 Auto Prove" value 2 needs a security input assigned. Any other value passes.
  return Answer(WholeOf(value) == 2 && InputsWith(image, kInputSecurity) == 0);
}

// The rule excepts a valve whose "further valve setting is on", a setting the catalogue does
// not name: no exception is taken. The solenoids are sought among all six outputs, which
// the image does not assign to arms.
int ValveNeedsSolenoids(const ConfigImage& image, const ProposedValue& value, int, int) {
  constexpr uint32_t kValveNone = 2;
  // Valve type 2 needs no solenoids. Any other type needs both an upstream and a downstream
  // solenoid output.
  if (WholeOf(value) == kValveNone) return kCheckAccepted;
  return Answer(OutputsWith(image, kOutputUpstreamSolenoid) == 0 || OutputsWith(image, kOutputDownstreamSolenoid) == 0);
}

int LowFlowStartAboveMinimumRate(const ConfigImage& image, const ProposedValue& value, int first, int) {
  const DataItemDef& minimum = CatalogueItem("206 Minimum Flow Rate");
  const double rate = RealOf(value);
  // The arm selected by first is checked meter by meter, and the second index is not used. With
  // meters_per_arm at 0 or below, one meter is still checked.
  const int meters = image.controller.meters_per_arm > 0 ? image.controller.meters_per_arm : 1;
  for (int meter = 0; meter < meters; ++meter)
    if (image.Holds(minimum, first, meter) && rate < image.Real(minimum, first, meter)) return kCheckConflict;
  return kCheckAccepted;
}
