// The settings that the item checks read, by member: the comm ports, digital inputs and
// outputs, analog I/Os, additive injectors, meter factors and the other settings that come
// once per member, with the option values that the checks name.
#pragma once

#include "dictionary/config_image.h"

inline constexpr int kPortCount = 3;
inline constexpr int kInputCount = 3;
inline constexpr int kOutputCount = 6;
inline constexpr int kAnalogCount = 2;
inline constexpr int kInjectorCount = 4;
inline constexpr int kRecipeCount = 12;
inline constexpr int kMeterFactorCount = 4;
inline constexpr int kVaporPointCount = 3;
inline constexpr int kPromptCount = 5;

// Comm port function ("701 Comm 1 Function").
enum PortFunctionValue : int {
  kPortNA = 0, kPortTermHost = 1, kPortMinicompHost = 2, kPortSlip = 3, kPortPrinter = 4, kPortSmartInject = 5,
  kPortCardReader = 6, kPortMassMeter = 7, kPortSharedPrinter = 8, kPortPrintServer = 9, kPortModbusHost = 10,
  kPortPromass = 11,
};
// Comm port control ("704 Comm 1 Control").
enum PortControlValue : int {
  kControlNone = 0, kControlPollProgram = 1, kControlHost = 2, kControlXonXoff = 3, kControlPtbFx = 4,
  kControlPtbLq = 5,
};
// Digital input function ("201 Input 1 (DC)"); feedback and recipe select come in runs.
enum InputFunctionValue : int {
  kInputNA = 0, kInputSecurity = 1, kInputTransactionReset = 7, kInputGenPurpose = 8, kInputPrintTraySwitch = 9,
  kInputPistonFeedback1 = 10, kInputRecipeSelect1 = 14, kInputRecipeSelect2 = 15, kInputRecipeSelect3 = 16,
};
// Digital output function ("301 Output 1 (DC)").
enum OutputFunctionValue : int {
  kOutputNA = 0, kOutputUpstreamSolenoid = 2, kOutputDownstreamSolenoid = 3, kOutputGenPurpose = 6,
  kOutputPiston1 = 8, kOutputMeteredInj1 = 12, kOutputAdditivePump1 = 13,
};
// Additive injector type ("801 Additive Injector 1 Type").
enum InjectorTypeValue : int {
  kInjectorNA = 0, kInjectorPiston = 1, kInjectorFeedbackPiston = 2, kInjectorTitan = 3, kInjectorQuarnelby = 4,
  kInjectorDrembly = 5, kInjectorMetered = 6,
};
// Analog I/O function ("401 RTD Function").
enum AnalogFunctionValue : int { kAnalogNA = 0, kAnalogTemperature = 1, kAnalogDensity = 2, kAnalogPressure = 3 };
// Amount types ("103 Pulse Output Units", "321 Preset Amount Type" and the like).
enum AmountTypeValue : int { kAmountIV = 0, kAmountGV = 1, kAmountGST = 2, kAmountGSV = 3, kAmountMass = 4 };
// API tables ("412 API Table") that the checks name.
enum ApiTableValue : int {
  kTableNA = 0, kTable6 = 4, kTable6C = 7, kTable6D = 8, kTable24 = 14, kTable24D = 17, kTable24E = 18,
  kTable54 = 23, kTable54C = 26, kTable54D = 27, kTable60A = 34, kTable60D = 36, kTableNH3 = 37, kTable54E = 39,
  kTable60E = 41, kTableEthanolPtb = 42, kTableAromatic = 43,
};

// Items by member.
extern const char* const kPortFunctionItems[kPortCount];
extern const char* const kPortControlItems[kPortCount];
extern const char* const kInputItems[kInputCount];
extern const char* const kOutputItems[kOutputCount];
extern const char* const kAnalogItems[kAnalogCount];
extern const char* const kInjectorTypeItems[kInjectorCount];
extern const char* const kInjectorAddressItems[kInjectorCount];
extern const char* const kRecipeAmountItems[kInjectorCount];
extern const char* const kRecipeRateItems[kInjectorCount];
extern const char* const kMeterFactorItems[kMeterFactorCount];
extern const char* const kFlowRateItems[kMeterFactorCount];
extern const char* const kVaporPressureItems[kVaporPointCount];
extern const char* const kVaporTemperatureItems[kVaporPointCount];
extern const char* const kPromptTypeItems[kPromptCount];

// A member number that a family was given from outside its range.
inline bool IsMember(int member, int count) { return member >= 0 && member < count; }

int PortFunction(const ConfigImage& image, int port);
int PortControl(const ConfigImage& image, int port);
int InputFunction(const ConfigImage& image, int input);
int OutputFunction(const ConfigImage& image, int output);
int AnalogFunction(const ConfigImage& image, int analog);
int InjectorType(const ConfigImage& image, int injector);

// How many ports (inputs, outputs, analog I/Os, injectors), leaving out member `except`
// (-1 for none), have a setting that `accepts` takes.
template <class Accepts>
int CountMembers(const ConfigImage& image, int (*setting)(const ConfigImage&, int), int count, int except,
                 Accepts accepts) {
  int n = 0;
  for (int m = 0; m < count; ++m)
    if (m != except && accepts(setting(image, m))) ++n;
  return n;
}

int PortsWith(const ConfigImage& image, int function, int except = -1);
int InputsWith(const ConfigImage& image, int function, int except = -1);
int OutputsWith(const ConfigImage& image, int function, int except = -1);
int AnalogsWith(const ConfigImage& image, int function, int except = -1);

bool IsMassMeterPort(int function);  // Mass Meter or E+H Promass 83F/84F
bool IsSmartInjector(int type);      // Titan, Quarnelby or Drembly
bool HasMassMeterPort(const ConfigImage& image);
bool AnyInjectorConfigured(const ConfigImage& image);
// Live density: an analog I/O on Density, or a mass meter port.
bool HasLiveDensity(const ConfigImage& image);

// The product's API table for the arm and meter given.
int ApiTable(const ConfigImage& image, int arm, int meter);

// Calls visit(arm, meter) for every meter of every load arm that the image holds (an arm
// without a meter list counts as its own single meter) until it returns true; true then.
template <class Visit>
bool AnyMeter(const ConfigImage& image, Visit visit) {
  const DataItemDef& product = CatalogueItem("206 Minimum Flow Rate");  // any meter's product item
  const int meters = image.controller.meters_per_arm > 0 ? image.controller.meters_per_arm : 1;
  for (int arm = 0; arm < image.controller.load_arms; ++arm)
    for (int meter = 0; meter < meters; ++meter)
      if (image.Holds(product, arm, meter) && visit(arm, meter)) return true;
  return false;
}

// Security by input is on and the level it grants is not the highest level.
bool SecurityInputBelowHighestLevel(const ConfigImage& image);
