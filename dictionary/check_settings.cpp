/*
 * Reads the per-member settings that the item checks depend on, and counts how many members of a
 * family hold a given value. Each family has a table of item names in member order, so member m's
 * setting is read through the name at index m. The per-family readers all go through one helper,
 * and the counting functions hand those readers to CountMembers with a predicate. The security
 * check reads the controller settings directly instead of an item.
 */
#include "dictionary/check_settings.h"

// Each table is indexed by zero-based member number, so the names must stay in the member order
// the checks use.
const char* const kPortFunctionItems[kPortCount] = {"701 Comm 1 Function", "707 Comm 2 Function",
                                                    "713 Comm 3 Function"};
const char* const kPortControlItems[kPortCount] = {"704 Comm 1 Control", "710 Comm 2 Control", "716 Comm 3 Control"};
const char* const kInputItems[kInputCount] = {"201 Input 1 (DC)", "202 Input 2 (DC)", "203 Input 3 (DC)"};
const char* const kOutputItems[kOutputCount] = {"301 Output 1 (DC)", "302 Output 2 (DC)", "303 Output 3 (AC)",
                                                "304 Output 4 (AC)", "305 Output 5 (AC)", "306 Output 6 (AC)"};
const char* const kAnalogItems[kAnalogCount] = {"401 RTD Function", "411 4-20 ma Function"};
const char* const kInjectorTypeItems[kInjectorCount] = {
    "801 Additive Injector 1 Type", "802 Additive Injector 2 Type", "803 Additive Injector 3 Type",
    "804 Additive Injector 4 Type"};
const char* const kInjectorAddressItems[kInjectorCount] = {"841 Add Injector 1 Address", "842 Add Injector 2 Address",
                                                           "843 Add Injector 3 Address", "844 Add Injector 4 Address"};
const char* const kRecipeAmountItems[kInjectorCount] = {"011 Add Inj 1 Amount/Cycle", "013 Add Inj 2 Amount/Cycle",
                                                        "015 Add Inj 3 Amount/Cycle", "017 Add Inj 4 Amount/Cycle"};
const char* const kRecipeRateItems[kInjectorCount] = {"012 Add Injector 1 Rate", "014 Add Injector 2 Rate",
                                                      "016 Add Injector 3 Rate", "018 Add Injector 4 Rate"};
const char* const kMeterFactorItems[kMeterFactorCount] = {"341 Meter Factor 1", "343 Meter Factor 2",
                                                          "345 Meter Factor 3", "347 Meter Factor 4"};
const char* const kFlowRateItems[kMeterFactorCount] = {"342 Flow Rate 1", "344 Flow Rate 2", "346 Flow Rate 3",
                                                       "348 Flow Rate 4"};
const char* const kVaporPressureItems[kVaporPointCount] = {"522 Vapor Pressure 1", "524 Vapor Pressure 2",
                                                           "526 Vapor Pressure 3"};
const char* const kVaporTemperatureItems[kVaporPointCount] = {"523 Vapor Press Temp 1", "525 Vapor Press Temp 2",
                                                              "527 Vapor Press Temp 3"};
const char* const kPromptTypeItems[kPromptCount] = {"765 Prompt 1 Input Type", "768 Prompt 2 Input Type",
                                                    "771 Prompt 3 Input Type", "774 Prompt 4 Input Type",
                                                    "777 Prompt 5 Input Type"};

namespace {

// A member outside 0..count-1 reads as 0, the same value as each family's NA option, so
// PortFunction(image, 3) is 0 without touching the image; otherwise the named item is read as a
// whole number.
int Setting(const ConfigImage& image, const char* const* items, int count, int member) {
  return IsMember(member, count) ? static_cast<int>(image.Whole(items[member])) : 0;
}

}  // namespace

int PortFunction(const ConfigImage& image, int port) { return Setting(image, kPortFunctionItems, kPortCount, port); }
int PortControl(const ConfigImage& image, int port) { return Setting(image, kPortControlItems, kPortCount, port); }
int InputFunction(const ConfigImage& image, int input) { return Setting(image, kInputItems, kInputCount, input); }
int OutputFunction(const ConfigImage& image, int output) {
  return Setting(image, kOutputItems, kOutputCount, output);
}
int AnalogFunction(const ConfigImage& image, int analog) {
  return Setting(image, kAnalogItems, kAnalogCount, analog);
}
int InjectorType(const ConfigImage& image, int injector) {
  return Setting(image, kInjectorTypeItems, kInjectorCount, injector);
}

// Counts members whose setting equals function exactly, skipping member except: with ports 0 and 2
// on kPortPrinter, PortsWith(image, kPortPrinter, 0) gives 1.
int PortsWith(const ConfigImage& image, int function, int except) {
  return CountMembers(image, PortFunction, kPortCount, except, [function](int f) { return f == function; });
}
int InputsWith(const ConfigImage& image, int function, int except) {
  return CountMembers(image, InputFunction, kInputCount, except, [function](int f) { return f == function; });
}
int OutputsWith(const ConfigImage& image, int function, int except) {
  return CountMembers(image, OutputFunction, kOutputCount, except, [function](int f) { return f == function; });
}
int AnalogsWith(const ConfigImage& image, int function, int except) {
  return CountMembers(image, AnalogFunction, kAnalogCount, except, [function](int f) { return f == function; });
}

bool IsMassMeterPort(int function) { return function == kPortMassMeter || function == kPortPromass; }
// Relies on Titan, Quarnelby and Drembly being the consecutive values 3 to 5; a value inserted
// between them would change this test.
bool IsSmartInjector(int type) { return type >= kInjectorTitan && type <= kInjectorDrembly; }

// Passes -1 so that no port is left out.
bool HasMassMeterPort(const ConfigImage& image) {
  return CountMembers(image, PortFunction, kPortCount, -1, IsMassMeterPort) > 0;
}

bool AnyInjectorConfigured(const ConfigImage& image) {
  return CountMembers(image, InjectorType, kInjectorCount, -1, [](int t) { return t != kInjectorNA; }) > 0;
}

bool HasLiveDensity(const ConfigImage& image) {
  return AnalogsWith(image, kAnalogDensity) > 0 || HasMassMeterPort(image);
}

// Arm and meter become the first and second indexes of the read.
int ApiTable(const ConfigImage& image, int arm, int meter) {
  return static_cast<int>(image.Whole("412 API Table", arm, meter));
}

// True only when the input grants a level other than the configured number of levels.
bool SecurityInputBelowHighestLevel(const ConfigImage& image) {
  const ControllerSettings& c = image.controller;
  return c.security_by_input && c.security_input_level != c.security_levels;
}
