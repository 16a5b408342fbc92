// The check lists. A pair's message is a slot of the working text table; the text it holds
// by default follows each pair. Lists of a family are built from one template per family,
// its parameter the member.
#include "dictionary/check_lists.h"

#include "dictionary/entry_checks.h"
#include "dictionary/injector_checks.h"
#include "dictionary/io_checks.h"
#include "dictionary/measurement_checks.h"
#include "dictionary/port_checks.h"
#include "dictionary/product_checks.h"
#include "dictionary/security_checks.h"

namespace {

constexpr LiteralRef T(int slot) { return &LiteralTable[slot]; }
constexpr LiteralRef kNoEntry = T(kNoEntrySlot);
constexpr LiteralRef kOutOfRange = T(1094);      // "Entry is out of specified range."
constexpr LiteralRef kStorageErased = T(1132);   // "Transaction storage will be erased."
constexpr LiteralRef kNotZero = T(1154);         // "Entry must not be zero."
constexpr LiteralRef kTopTwoLevels = T(1169);    // "Security level for parameter must be at top 2 levels."
constexpr LiteralRef kNoPressure = T(1165);      // "No pressure configured."
constexpr LiteralRef kIoMismatch = T(1107);      // "Injector I/O assignment does not match type."
constexpr LiteralRef kHighestLevel = T(1102);    // "Must be at highest level of security."
constexpr LiteralRef kUnitsMissing = T(1111);    // "Selected units not available."
constexpr LiteralRef kDualPulse = T(1116);       // "Metered injector pulse input not available with dual pulse."
constexpr LiteralRef kLiveDensity = T(1182);     // "Live density is configured"

template <int kItem>
constexpr CheckPair kTopTwo = {ForMember<SecurityAtTopTwoLevels, kItem>, kTopTwoLevels};

// Comm ports.
template <int kPort>
constexpr CheckPair kPortFunctionPairs[] = {
    {ForMember<PrintServerNeedsOnePrinter, kPort>, T(1138)},  // "For a Print Server exactly one Printer port ..."
    {ForMember<OnlyOneSharedPrinter, kPort>, T(1139)},        // "Only one port may be configured for Shared Printer"
    {ForMember<OnlyOnePrintServer, kPort>, T(1140)},          // "Only one port may be configured for Print Server"
    {ForMember<PrintServerWithSharedPrinter, kPort>, T(1142)},  // "Can't configure a Print Server and Shared ..."
    {ForMember<OnlyOneCardReaderPort, kPort>, T(1144)},       // "Only one port may be used for Brenmoor Card Reader."
    {ForMember<OnlyOneMassMeterPort, kPort>, T(1171)},        // "Only one mass meter port allowed"
    {MassMeterPortNeedsSequenceNumber, T(1172)},              // "Mass meter sequence number is required"
    {ForMember<OnlyOneSlipPort, kPort>, T(1143)},             // "Only one SLIP interface port can be configured"
    {ForMember<AtMostTwoInjectorPorts, kPort>, T(1135)},      // "Only two ports may be used for injector control."
    {ForMember<AtMostTwoPrinterPorts, kPort>, T(1136)},       // "Only two ports may be used for printer functions."
    {ForMember<FunctionSuitsControl, kPort>, T(1145)},        // "Function conflicts with Port Control."
    kEndOfChecks,
};

template <int kPort>
constexpr CheckPair kPortControlPairs[] = {
    {ForMember<HostControlNeedsHostFunction, kPort>, T(1147)},  // "Comm port not configured for host communications."
    {ForMember<PrinterControlNeedsPrinterFunction, kPort>, T(1148)},  // "Comm port not configured for printer."
    {ForMember<SharedPrinterNeedsPtbControl, kPort>, T(1141)},  // "Shared Printer port requires PTB protocol"
    {ForMember<PortControlApplies, kPort>, kNoEntry},
    kEndOfChecks,
};

template <int kPort>
constexpr CheckPair kPortTimeoutPairs[] = {{ForMember<PortTimeoutApplies, kPort>, kNoEntry}, kEndOfChecks};

template <int kPort>
constexpr CheckPair kPortInUsePairs[] = {{ForMember<PortInUse, kPort>, kNoEntry}, kEndOfChecks};

constexpr CheckPair kComm1DataParityPairs[] = {
    {Comm1SupportsDataParity, T(1177)},  // "Comm 1 does not support this data/parity"
    {ForMember<PortInUse, 0>, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kIpAddressPairs[] = {
    {HostAddressLastOctet, T(1133)},  // "Last octet of address must not be zero."
    kEndOfChecks,
};

constexpr CheckPair kAutoReprintPairs[] = {
    {ReprintNeedsPrinterStandby, T(1005)},  // "Option is only available with Printer Standby mode enabled (740)."
    kEndOfChecks,
};

constexpr CheckPair kReportPairs[] = {{ReportSettingsApply, kNoEntry}, kEndOfChecks};

constexpr CheckPair kSummaryReportTimePairs[] = {
    {SummaryReportTimeText, kOutOfRange},
    {ReportSettingsApply, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kUserTextArchivedPairs[] = {
    {AlwaysWarning, kStorageErased},
    {ReportSettingsApply, kNoEntry},
    kEndOfChecks,
};

// Prompts.
template <int kPrompt>
constexpr CheckPair kPromptPairs[] = {{ForMember<PromptUsed, kPrompt>, kNoEntry}, kEndOfChecks};

template <int kPrompt>
constexpr CheckPair kPromptLengthPairs[] = {
    {ForMember<PromptLengthFitsType, kPrompt>, kOutOfRange},
    {ForMember<PromptUsed, kPrompt>, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kPromptValidationPairs[] = {
    {ValidationWithoutCardReader, T(1003)},  // "Selection invalid with local card reader"
    {ForMember<PromptUsed, 0>, kNoEntry},
    kEndOfChecks,
};

// Security.
constexpr CheckPair kAccessLevelPairs[] = {{SecurityInputAtHighestLevel, kHighestLevel}, kEndOfChecks};

constexpr CheckPair kSecurityInputLevelItemPairs[] = {
    {SecurityInputAtHighestLevel, kHighestLevel},
    {AccessLevelNotZero, T(1122)},                              // "Access level not valid."
    {ForMember<AccessLevelUnique, kLevelOfItem164>, T(1123)},  // "Access level assigned to other security input."
    kEndOfChecks,
};

// Digital and analog I/O.
template <int kInput>
constexpr CheckPair kInputPairs[] = {
    {ForMember<InputSecurityAtHighestLevel, kInput>, kHighestLevel},
    {ForMember<InputAssignmentUnique, kInput>, T(1106)},     // "Input assignments must be unique."
    {ForMember<FeedbackInputMatchesInjector, kInput>, kIoMismatch},
    {ForMember<FeedbackInputNeedsOutput, kInput>, T(1108)},  // "No digital output assigned for this injector."
    {ForMember<RecipeSelect2NeedsSelect1, kInput>, T(1113)},  // "Recipe Select 1 must also be programmed ..."
    {ForMember<RecipeSelect3NeedsSelect2, kInput>, T(1114)},  // "Recipe Select 2 must also be programmed ..."
    kEndOfChecks,
};

template <int kOutput>
constexpr CheckPair kOutputPairs[] = {
    {ForMember<PistonOutputMatchesInjector, kOutput>, kIoMismatch},
    {ForMember<AdditivePumpsWithinInjectors, kOutput>, T(1109)},  // "Too many additive pumps defined."
    {AlwaysAccepted, T(1110)},                                    // "Too many additive injectors defined."
    {ForMember<OutputAssignmentUnique, kOutput>, T(1112)},        // "Output assignments must be unique."
    {ForMember<MeteredInjectorWithoutDualPulse, kOutputMeteredInj1>, kDualPulse},
    {ForMember<SolenoidsInPairs, kOutput>, T(1117)},  // "Both upstream and downstream solenoids required."
    kEndOfChecks,
};

template <int kAnalog>
constexpr CheckPair kAnalogFunctionPairs[] = {
    {ForMember<AnalogAssignmentUnique, kAnalog>, T(1120)},  // "I/O assignments must be unique."
    kEndOfChecks,
};

constexpr CheckPair kAnalogOffsetPairs[] = {{ForMember<AnalogInUse, 0>, kNoEntry}, kEndOfChecks};
constexpr CheckPair kAnalogLowValuePairs[] = {{ForMember<AnalogInUse, 1>, kNoEntry}, kEndOfChecks};
constexpr CheckPair kAnalogHighValuePairs[] = {
    {AnalogHighNotBelowLow, T(1121)},  // "Low value must be less than high value."
    {ForMember<AnalogInUse, 1>, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kBatchCountPairs[] = {{BatchCountChangeErasesStorage, kStorageErased}, kEndOfChecks};

constexpr CheckPair kTransactionTerminationPairs[] = {
    {CommOnlyNeedsHostPort, T(1125)},            // "No comm port selected for communications control."
    {ResetInputPerArm, T(1126)},                 // "No transaction reset input configured."
    {PrintTraySwitchPerArm, T(1127)},            // "Printer tray switch input required."
    {PrintTraySwitchNeedsPrinterTray, T(1128)},  // "Printer tray switch input is configured."
    kEndOfChecks,
};

constexpr CheckPair kAutoStartPairs[] = {
    {AutoStartNeedsRecipeSelect, T(1115)},  // "At least one recipe select digital input must be assigned."
    kEndOfChecks,
};

constexpr CheckPair kAutoProvePairs[] = {
    {SecurityProvingNeedsInput, T(1129)},  // "Security input not configured."
    kEndOfChecks,
};

constexpr CheckPair kValveTypePairs[] = {
    {ValveNeedsSolenoids, T(1166)},  // "Upstream/downstream solenoids required."
    kEndOfChecks,
};

constexpr CheckPair kLowFlowStartRatePairs[] = {
    {LowFlowStartAboveMinimumRate, T(1124)},  // "Low flow start rate can't be less than min flow rate."
    kEndOfChecks,
};

// Amount types, meters and factors.
constexpr CheckPair kPulseOutputUnitsPairs[] = {{AmountTypeAvailable, kUnitsMissing}, kEndOfChecks};
// Two items with a list but no rule of their own: each applies while the setting it belongs
// to is on, and takes any value then.
constexpr CheckPair kPulsesPerAmountPairs[] = {{PulseOutputEnabled, kNoEntry}, kEndOfChecks};

constexpr CheckPair kAmountTypePairs[] = {
    {AmountTypeAvailable, kUnitsMissing},
    {VolumeFromMassNeedsDensity, T(1170)},  // "Density must be configured"
    kEndOfChecks,
};

constexpr CheckPair kPacingUnitsPairs[] = {
    {PacingUnitsAvailable, kUnitsMissing},
    {AnyInjectorApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kKFactorPairs[] = {{FactorNotZero, kNotZero}, kTopTwo<0>, kEndOfChecks};

constexpr CheckPair kPulseSampleCountPairs[] = {
    {AlwaysAccepted, T(1178)},  // "Sample Count must be zero for low-resolution pulse timing"
    kEndOfChecks,
};

// Member k of the factors is item 2k + 1 of the top-two list, its flow rate item 2k + 2.
template <int kFactor>
constexpr CheckPair kMeterFactorPairs[] = {
    {ForMember<FactorWithinDeviation, kFactor>, T(1155)},  // "Factor varies more than Linearized Factor Deviation."
    {ForMember<FactorsNearMaster, kFactor>, T(1156)},      // "Factors must be within 2% of the master meter factor."
    kTopTwo<2 * kFactor + 1>,
    kEndOfChecks,
};

// Only the first factor must not be zero.
constexpr CheckPair kFirstMeterFactorPairs[] = {
    {FactorNotZero, kNotZero},
    {ForMember<FactorWithinDeviation, 0>, T(1155)},
    {ForMember<FactorsNearMaster, 0>, T(1156)},
    kTopTwo<1>,
    kEndOfChecks,
};

template <int kRate>
constexpr CheckPair kFlowRatePairs[] = {
    {ForMember<FlowRatesDescending, kRate>, T(1157)},  // "Flow rates must be entered in descending order."
    {ForMember<FlowRateNeedsFactor, kRate>, T(1158)},  // "Corresponding meter factor not programmed."
    kTopTwo<2 * kRate + 2>,
    kEndOfChecks,
};

constexpr CheckPair kMasterFactorPairs[] = {
    {ForMember<FactorsNearMaster, kMasterMember>, T(1156)},
    kTopTwo<9>,
    kEndOfChecks,
};

constexpr CheckPair kFactorDeviationPairs[] = {
    {ForMember<FactorWithinDeviation, kDeviationMember>, T(1155)},
    kTopTwo<10>,
    kEndOfChecks,
};

template <int kItem>
constexpr CheckPair kTopTwoPairs[] = {kTopTwo<kItem>, kEndOfChecks};

constexpr CheckPair kMassMeterTypePairs[] = {
    {MassMeterTypeNeedsPort, T(1175)},         // "Requires a mass meter comm port"
    {MassMeterWithoutAnalogDensity, T(1176)},  // "Analog density input configured"
    kEndOfChecks,
};

constexpr CheckPair kMassMeterSequencePairs[] = {
    {SequenceNumberNeedsMeterType, T(1173)},  // "Mass meter type is required"
    {MassMeterApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kHalcytePairs[] = {{HalcyteMeterApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kMassMeterPairs[] = {{MassMeterApplies, kNoEntry}, kEndOfChecks};

// Additive injectors and recipes.
template <int kInjector>
constexpr CheckPair kInjectorTypePairs[] = {
    {ForMember<InjectorTypeMatchesIo, kInjector>, kIoMismatch},
    {ForMember<InjectorTypeChangeErasesStorage, kInjector>, kStorageErased},
    {InjectorCannotBeMetered, T(1150)},                        // "This inj. type cannot be a metered inj."
    {SmartInjectorNeedsPort, T(1151)},                         // "No comm port configured for smart injector control."
    {ForMember<SmartInjectorNeedsAddress, kInjector>, T(1152)},  // "No injector address assigned."
    kEndOfChecks,
};

// Injector 1 may be metered, unless dual pulse takes its pulse input.
constexpr CheckPair kFirstInjectorTypePairs[] = {
    {ForMember<InjectorTypeMatchesIo, 0>, kIoMismatch},
    {ForMember<InjectorTypeChangeErasesStorage, 0>, kStorageErased},
    {ForMember<MeteredInjectorWithoutDualPulse, kInjectorMetered>, kDualPulse},
    {SmartInjectorNeedsPort, T(1151)},
    {ForMember<SmartInjectorNeedsAddress, 0>, T(1152)},
    kEndOfChecks,
};

template <int kInjector>
constexpr CheckPair kInjectorAddressPairs[] = {
    {ForMember<InjectorAddressUnique, kInjector>, T(1153)},  // "Injector address must be unique."
    {ForMember<SmartInjectorConfigured, kInjector>, kNoEntry},
    kEndOfChecks,
};

template <int kInjector>
constexpr CheckPair kInjectorAmountPairs[] = {
    {ForMember<InjectorAmountWithRate, kInjector>, T(1168)},  // "Injector volume must not be zero if rate ..."
    {ForMember<InjectorConfigured, kInjector>, kNoEntry},
    kEndOfChecks,
};

template <int kInjector>
constexpr CheckPair kInjectorRatePairs[] = {{ForMember<InjectorConfigured, kInjector>, kNoEntry}, kEndOfChecks};

constexpr CheckPair kInjectorSettingPairs[] = {{AnyInjectorApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kTotalsConversionPairs[] = {
    {TotalsConversionNotZero, kNotZero},
    {AnyInjectorApplies, kNoEntry},
    kEndOfChecks,
};
constexpr CheckPair kFeedbackErrorPairs[] = {{FeedbackPistonApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kPistonStopPairs[] = {{PistonApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kMeteredFactorPairs[] = {
    {MeteredFactorNotZero, kNotZero},
    {MeteredInjectorApplies, kNoEntry},
    kEndOfChecks,
};
constexpr CheckPair kMeteredInjectorPairs[] = {{MeteredInjectorApplies, kNoEntry}, kEndOfChecks};

constexpr CheckPair kRecipeNamePairs[] = {{RecipeInUse, kNoEntry}, kEndOfChecks};
constexpr CheckPair kRecipeUsedPairs[] = {
    {SomeRecipeStaysInUse, T(1164)},  // "At least one recipe must be configured."
    kEndOfChecks,
};

// Temperature, density and pressure.
constexpr CheckPair kApiTablePairs[] = {
    {ApiTableMatchesTemperatureUnits, T(1130)},  // "API table conflicts with temperature units."
    {DensityTableNeedsDensityInput, T(1159)},    // "No density input configured."
    {ApiTableNeedsDensityUnits, T(1160)},        // "Density units must be programmed."
    {AmmoniaTableNeedsPressureInput, kNoPressure},
    {AmmoniaTableWithoutApiUnits, T(1180)},      // "Density units cannot be API"
    {EthanolTableWithoutLiveDensity, T(1184)},   // "Live density is not available with PTB ethanol blend ..."
    kEndOfChecks,
};

constexpr CheckPair kReferenceDensityPairs[] = {
    {ReferenceDensityInTableRange, kOutOfRange},
    {EthanolNeedsReferenceDensity, T(1185)},     // "Reference density is required for ethanol/gasoline blends"
    {AromaticTakesNoReferenceDensity, T(1188)},  // "Parameter not used. See parameter #422 ..."
    {ApiTableApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kDensityAlarmPairs[] = {{LiveDensityApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kAmmoniaWaterPairs[] = {{AmmoniaTableApplies, kNoEntry}, kEndOfChecks};

constexpr CheckPair kReferenceTemperaturePairs[] = {
    {ReferenceTemperatureNeedsTable, T(1181)},            // "Option not available with selected API table"
    {EthanolReferenceTemperature, T(1186)},               // "Reference density must be at 15C or 59F ..."
    {AromaticReferenceTemperatureNeedsDensity, T(1187)},  // "Ref Dens Temp used with aromatic mixtures only ..."
    {ReferenceTemperatureSixtyOrFifteen, T(1189)},        // "Ref Dens Temp, if used, must be 60F or 15C ..."
    {ApiTableApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kEthanolCoefficientPairs[] = {
    {EthanolCoefficientNotZero, T(1183)},  // "A1,A2,A3 coefficients are required for PTB ethanol blends"
    {EthanolTableApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kAromaticProductPairs[] = {{AromaticTableApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kAromaticDensityPairs[] = {
    {NotWithLiveDensity, kLiveDensity},
    {AromaticTableApplies, kNoEntry},
    kEndOfChecks,
};
constexpr CheckPair kCTableDensityPairs[] = {
    {NotWithLiveDensity, kLiveDensity},
    {CTableApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kTemperatureSettingPairs[] = {{TemperatureUnitsApply, kNoEntry}, kEndOfChecks};
constexpr CheckPair kTemperatureAlarmPairs[] = {{TemperatureInputApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kPressureSettingPairs[] = {{PressureUnitsApply, kNoEntry}, kEndOfChecks};
constexpr CheckPair kPressureInputPairs[] = {{PressureInputApplies, kNoEntry}, kEndOfChecks};
constexpr CheckPair kBackPressurePairs[] = {
    {PressureNeedsUnits, kNoPressure},
    {PressureInputApplies, kNoEntry},
    kEndOfChecks,
};

constexpr CheckPair kVaporMethodPairs[] = {
    {Tp15NeedsCorrectedDensity, T(1161)},  // "GPA TP-15 requires corrected density."
    {PressureUnitsApply, kNoEntry},
    kEndOfChecks,
};

template <int kPoint>
constexpr CheckPair kVaporPressurePairs[] = {
    {ForMember<VaporPressuresAscending, kPoint>, T(1162)},  // "Vapor pressures must be entered in ascending order."
    {PressureUnitsApply, kNoEntry},
    kEndOfChecks,
};

template <int kPoint>
constexpr CheckPair kVaporTemperaturePairs[] = {
    {ForMember<VaporTemperatureNeedsPressure, kPoint>, T(1163)},  // "Corresponding vapor pressure not programmed."
    {PressureUnitsApply, kNoEntry},
    kEndOfChecks,
};

// Entries of the controller's own.
constexpr CheckPair kHourPairs[] = {{HourSuitsTimeType, T(1103)}, kEndOfChecks};  // "Hours do not correspond ..."
constexpr CheckPair kMinutePairs[] = {{MinuteInRange, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kTwelveHourPairs[] = {{TwelveHourInRange, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kTwentyFourHourPairs[] = {{TwentyFourHourInRange, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kMonthPairs[] = {{MonthInRange, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kDayPairs[] = {{DayInMonth, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kYearPairs[] = {{YearMakesValidDate, kOutOfRange}, kEndOfChecks};
constexpr CheckPair kSecuritySwitchPairs[] = {{SecuritySwitchAtHighestLevel, kHighestLevel}, kEndOfChecks};
constexpr CheckPair kSecurityInputLevelPairs[] = {
    {AccessLevelNotZero, T(1122)},
    {ForMember<AccessLevelUnique, kLevelOfSecurityInput>, T(1123)},
    kEndOfChecks,
};

}  // namespace

const CheckList kPortFunctionChecks[kPortCount] = {
    {kPortFunctionPairs<0>}, {kPortFunctionPairs<1>}, {kPortFunctionPairs<2>}};
const CheckList kPortControlChecks[kPortCount] = {
    {kPortControlPairs<0>}, {kPortControlPairs<1>}, {kPortControlPairs<2>}};
const CheckList kPortTimeoutChecks[kPortCount] = {
    {kPortTimeoutPairs<0>}, {kPortTimeoutPairs<1>}, {kPortTimeoutPairs<2>}};
const CheckList kPortInUseChecks[kPortCount] = {{kPortInUsePairs<0>}, {kPortInUsePairs<1>}, {kPortInUsePairs<2>}};
const CheckList kComm1DataParityChecks = {kComm1DataParityPairs};
const CheckList kIpAddressChecks = {kIpAddressPairs};
const CheckList kAutoReprintChecks = {kAutoReprintPairs};
const CheckList kReportChecks = {kReportPairs};
const CheckList kSummaryReportTimeChecks = {kSummaryReportTimePairs};
const CheckList kUserTextArchivedChecks = {kUserTextArchivedPairs};

const CheckList kPromptChecks[kPromptCount] = {
    {kPromptPairs<0>}, {kPromptPairs<1>}, {kPromptPairs<2>}, {kPromptPairs<3>}, {kPromptPairs<4>}};
const CheckList kPromptLengthChecks[kPromptCount] = {{kPromptLengthPairs<0>}, {kPromptLengthPairs<1>},
                                                     {kPromptLengthPairs<2>}, {kPromptLengthPairs<3>},
                                                     {kPromptLengthPairs<4>}};
const CheckList kPromptValidationChecks = {kPromptValidationPairs};

const CheckList kAccessLevelChecks = {kAccessLevelPairs};
const CheckList kSecurityInputLevelItemChecks = {kSecurityInputLevelItemPairs};

const CheckList kInputChecks[kInputCount] = {{kInputPairs<0>}, {kInputPairs<1>}, {kInputPairs<2>}};
const CheckList kOutputChecks[kOutputCount] = {{kOutputPairs<0>}, {kOutputPairs<1>}, {kOutputPairs<2>},
                                               {kOutputPairs<3>}, {kOutputPairs<4>}, {kOutputPairs<5>}};
const CheckList kAnalogFunctionChecks[kAnalogCount] = {{kAnalogFunctionPairs<0>}, {kAnalogFunctionPairs<1>}};
const CheckList kAnalogOffsetChecks = {kAnalogOffsetPairs};
const CheckList kAnalogLowValueChecks = {kAnalogLowValuePairs};
const CheckList kAnalogHighValueChecks = {kAnalogHighValuePairs};
const CheckList kBatchCountChecks = {kBatchCountPairs};
const CheckList kTransactionTerminationChecks = {kTransactionTerminationPairs};
const CheckList kAutoStartChecks = {kAutoStartPairs};
const CheckList kAutoProveChecks = {kAutoProvePairs};
const CheckList kValveTypeChecks = {kValveTypePairs};
const CheckList kLowFlowStartRateChecks = {kLowFlowStartRatePairs};

const CheckList kPulseOutputUnitsChecks = {kPulseOutputUnitsPairs};
const CheckList kPulsesPerAmountChecks = {kPulsesPerAmountPairs};
const CheckList kAmountTypeChecks = {kAmountTypePairs};
const CheckList kPacingUnitsChecks = {kPacingUnitsPairs};
const CheckList kKFactorChecks = {kKFactorPairs};
const CheckList kPulseSampleCountChecks = {kPulseSampleCountPairs};
const CheckList kMeterFactorChecks[kMeterFactorCount] = {
    {kFirstMeterFactorPairs}, {kMeterFactorPairs<1>}, {kMeterFactorPairs<2>}, {kMeterFactorPairs<3>}};
const CheckList kFlowRateChecks[kMeterFactorCount] = {
    {kFlowRatePairs<0>}, {kFlowRatePairs<1>}, {kFlowRatePairs<2>}, {kFlowRatePairs<3>}};
const CheckList kMasterFactorChecks = {kMasterFactorPairs};
const CheckList kFactorDeviationChecks = {kFactorDeviationPairs};
const CheckList kFactorVariationChecks[3] = {{kTopTwoPairs<11>}, {kTopTwoPairs<12>}, {kTopTwoPairs<13>}};
const CheckList kMassMeterTypeChecks = {kMassMeterTypePairs};
const CheckList kMassMeterSequenceChecks = {kMassMeterSequencePairs};
const CheckList kHalcyteChecks = {kHalcytePairs};
const CheckList kMassMeterChecks = {kMassMeterPairs};

const CheckList kInjectorTypeChecks[kInjectorCount] = {
    {kFirstInjectorTypePairs}, {kInjectorTypePairs<1>}, {kInjectorTypePairs<2>}, {kInjectorTypePairs<3>}};
const CheckList kInjectorAddressChecks[kInjectorCount] = {
    {kInjectorAddressPairs<0>}, {kInjectorAddressPairs<1>}, {kInjectorAddressPairs<2>}, {kInjectorAddressPairs<3>}};
const CheckList kInjectorAmountChecks[kInjectorCount] = {
    {kInjectorAmountPairs<0>}, {kInjectorAmountPairs<1>}, {kInjectorAmountPairs<2>}, {kInjectorAmountPairs<3>}};
const CheckList kInjectorRateChecks[kInjectorCount] = {
    {kInjectorRatePairs<0>}, {kInjectorRatePairs<1>}, {kInjectorRatePairs<2>}, {kInjectorRatePairs<3>}};
const CheckList kInjectorSettingChecks = {kInjectorSettingPairs};
const CheckList kTotalsConversionChecks = {kTotalsConversionPairs};
const CheckList kFeedbackErrorChecks = {kFeedbackErrorPairs};
const CheckList kPistonStopChecks = {kPistonStopPairs};
const CheckList kMeteredFactorChecks = {kMeteredFactorPairs};
const CheckList kMeteredInjectorChecks = {kMeteredInjectorPairs};
const CheckList kRecipeUsedChecks = {kRecipeUsedPairs};
const CheckList kRecipeNameChecks = {kRecipeNamePairs};

const CheckList kApiTableChecks = {kApiTablePairs};
const CheckList kReferenceDensityChecks = {kReferenceDensityPairs};
const CheckList kDensityAlarmChecks = {kDensityAlarmPairs};
const CheckList kAmmoniaWaterChecks = {kAmmoniaWaterPairs};
const CheckList kReferenceTemperatureChecks = {kReferenceTemperaturePairs};
const CheckList kEthanolCoefficientChecks = {kEthanolCoefficientPairs};
const CheckList kAromaticProductChecks = {kAromaticProductPairs};
const CheckList kAromaticDensityChecks = {kAromaticDensityPairs};
const CheckList kCTableDensityChecks = {kCTableDensityPairs};
const CheckList kTemperatureSettingChecks = {kTemperatureSettingPairs};
const CheckList kTemperatureAlarmChecks = {kTemperatureAlarmPairs};
const CheckList kPressureSettingChecks = {kPressureSettingPairs};
const CheckList kPressureInputChecks = {kPressureInputPairs};
const CheckList kBackPressureChecks = {kBackPressurePairs};
const CheckList kVaporMethodChecks = {kVaporMethodPairs};
const CheckList kVaporPressureChecks[kVaporPointCount] = {
    {kVaporPressurePairs<0>}, {kVaporPressurePairs<1>}, {kVaporPressurePairs<2>}};
const CheckList kVaporTemperatureChecks[kVaporPointCount] = {
    {kVaporTemperaturePairs<0>}, {kVaporTemperaturePairs<1>}, {kVaporTemperaturePairs<2>}};

const CheckList kHourChecks = {kHourPairs};
const CheckList kMinuteChecks = {kMinutePairs};
const CheckList kTwelveHourChecks = {kTwelveHourPairs};
const CheckList kTwentyFourHourChecks = {kTwentyFourHourPairs};
const CheckList kMonthChecks = {kMonthPairs};
const CheckList kDayChecks = {kDayPairs};
const CheckList kYearChecks = {kYearPairs};
const CheckList kSecuritySwitchChecks = {kSecuritySwitchPairs};
const CheckList kSecurityInputLevelChecks = {kSecurityInputLevelPairs};

const CheckList* const kUnattachedCheckLists[kUnattachedCheckListCount] = {
    &kHourChecks,  &kMinuteChecks, &kTwelveHourChecks,     &kTwentyFourHourChecks,    &kMonthChecks,
    &kDayChecks,   &kYearChecks,   &kSecuritySwitchChecks, &kSecurityInputLevelChecks,
};
