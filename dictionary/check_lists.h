// The check lists of the catalogue: the lists its records point at, shared by records whose
// checks are the same, and the lists of the controller's own entries that no record holds.
// Lists of a family come one per member, in member order.
#pragma once

#include "dictionary/check_settings.h"
#include "dictionary/item_check.h"

// Comm ports and what depends on them.
extern const CheckList kPortFunctionChecks[kPortCount];  // "701", "707", "713 Comm n Function"
extern const CheckList kPortControlChecks[kPortCount];   // "704", "710", "716 Comm n Control"
extern const CheckList kPortTimeoutChecks[kPortCount];   // "705", "711", "717 Comm n Timeout"
extern const CheckList kPortInUseChecks[kPortCount];     // baud rate, and data/parity of ports 2 and 3
extern const CheckList kComm1DataParityChecks;           // "703 Comm 1 Data/Parity"
extern const CheckList kIpAddressChecks;                 // "721 IP Address"
extern const CheckList kAutoReprintChecks;               // "741 Auto Reprint"
extern const CheckList kReportChecks;                    // "731" to "736", "738"
extern const CheckList kSummaryReportTimeChecks;         // "737 Summary Report Print Time"
extern const CheckList kUserTextArchivedChecks;          // "739 User Text Archived"

// Prompts.
extern const CheckList kPromptChecks[kPromptCount];        // message and input type of prompt n
extern const CheckList kPromptLengthChecks[kPromptCount];  // "766", "769", "772", "775", "778"
extern const CheckList kPromptValidationChecks;            // "763 Prompt Validation"

// Security.
extern const CheckList kAccessLevelChecks;         // "161" to "163" and "165"
extern const CheckList kSecurityInputLevelItemChecks;  // "164 Level for Security Input"

// Digital and analog I/O, and the settings that need them.
extern const CheckList kInputChecks[kInputCount];
extern const CheckList kOutputChecks[kOutputCount];
extern const CheckList kAnalogFunctionChecks[kAnalogCount];  // "401 RTD Function", "411 4-20 ma Function"
extern const CheckList kAnalogOffsetChecks;                  // "402 Analog I/O 1 RTD Offset"
extern const CheckList kAnalogLowValueChecks;                // "412 Analog I/O 2 (4-20ma) Low Value"
extern const CheckList kAnalogHighValueChecks;               // "413 Analog I/O 2 (4-20ma) High Value"
extern const CheckList kBatchCountChecks;                    // "141 Batches per Transaction"
extern const CheckList kTransactionTerminationChecks;        // "144 Transaction Termination"
extern const CheckList kAutoStartChecks;                     // "145 Auto Start"
extern const CheckList kAutoProveChecks;                     // "331 Auto Prove"
extern const CheckList kValveTypeChecks;                     // "201 Valve Type"
extern const CheckList kLowFlowStartRateChecks;              // "202 Low Flow Start Rate"

// Amount types, meters and factors.
extern const CheckList kPulseOutputUnitsChecks;    // "103 Pulse Output Units"
extern const CheckList kPulsesPerAmountChecks;     // "102 Pulse Out 1 Pulses/Amount"
extern const CheckList kAmountTypeChecks;          // "321 Preset Amount Type", "322 Delivered Amount Type"
extern const CheckList kPacingUnitsChecks;         // "811 Add Injector Pacing Units"
extern const CheckList kKFactorChecks;             // "301 K Factor"
extern const CheckList kPulseSampleCountChecks;    // "308 Pulse Period Sample Count"
extern const CheckList kMeterFactorChecks[kMeterFactorCount];  // "341", "343", "345", "347"
extern const CheckList kFlowRateChecks[kMeterFactorCount];     // "342", "344", "346", "348"
extern const CheckList kMasterFactorChecks;        // "349 Master Meter Factor"
extern const CheckList kFactorDeviationChecks;     // "350 Linear Factor Deviation"
extern const CheckList kFactorVariationChecks[3];  // "351", "352", "353"
extern const CheckList kMassMeterTypeChecks;       // "361 Mass Meter Type"
extern const CheckList kMassMeterSequenceChecks;   // "362 Mass Meter Sequence Number"
extern const CheckList kHalcyteChecks;             // "363" to "366"
extern const CheckList kMassMeterChecks;           // "367" to "370"

// Additive injectors and recipes.
extern const CheckList kInjectorTypeChecks[kInjectorCount];     // "801" to "804"
extern const CheckList kInjectorAddressChecks[kInjectorCount];  // "841" to "844"
extern const CheckList kInjectorAmountChecks[kInjectorCount];   // "011", "013", "015", "017"
extern const CheckList kInjectorRateChecks[kInjectorCount];     // "012", "014", "016", "018"
extern const CheckList kInjectorSettingChecks;     // "812", "813", "821", "822", "823"
extern const CheckList kTotalsConversionChecks;    // "814 Inject to Totals Convert"
extern const CheckList kFeedbackErrorChecks;       // "824 Piston Feedback Errors"
extern const CheckList kPistonStopChecks;          // "825 Piston Stop Action"
extern const CheckList kMeteredFactorChecks;       // "831", "832"
extern const CheckList kMeteredInjectorChecks;     // "833", "834", "835"
extern const CheckList kRecipeUsedChecks;          // "001 Recipe Used"
extern const CheckList kRecipeNameChecks;          // "002 Recipe Name"

// Temperature, density and pressure of a product.
extern const CheckList kApiTableChecks;            // "412 API Table"
extern const CheckList kReferenceDensityChecks;    // "413 Reference Density"
extern const CheckList kDensityAlarmChecks;        // "414", "415"
extern const CheckList kAmmoniaWaterChecks;        // "416 % Weight H2O"
extern const CheckList kReferenceTemperatureChecks;  // "417 Reference Density's Temperature"
extern const CheckList kEthanolCoefficientChecks;  // "418" to "420"
extern const CheckList kAromaticProductChecks;     // "421 Aromatic Hydrocarbon Product"
extern const CheckList kAromaticDensityChecks;     // "422 Aromatic Hydrocarbon Ref Density"
extern const CheckList kCTableDensityChecks;       // "423 Reference Density for C Tables"
extern const CheckList kTemperatureSettingChecks;  // "402 Reference Temperature", "403"
extern const CheckList kTemperatureAlarmChecks;    // "404", "405"
extern const CheckList kPressureSettingChecks;     // "502", "503", "506"
extern const CheckList kPressureInputChecks;       // "504", "505", "511" to "514"
extern const CheckList kBackPressureChecks;        // "515", "516"
extern const CheckList kVaporMethodChecks;         // "521 Vapor Pressure Calc Method"
extern const CheckList kVaporPressureChecks[kVaporPointCount];     // "522", "524", "526"
extern const CheckList kVaporTemperatureChecks[kVaporPointCount];  // "523", "525", "527"

// The controller's own entries, which no record holds: the time and date (the indexes of
// the day and year entries carry the rest of the date) and the security input's switch
// and level.
extern const CheckList kHourChecks;
extern const CheckList kMinuteChecks;
extern const CheckList kTwelveHourChecks;
extern const CheckList kTwentyFourHourChecks;
extern const CheckList kMonthChecks;
extern const CheckList kDayChecks;
extern const CheckList kYearChecks;
extern const CheckList kSecuritySwitchChecks;
extern const CheckList kSecurityInputLevelChecks;

inline constexpr int kUnattachedCheckListCount = 9;
extern const CheckList* const kUnattachedCheckLists[kUnattachedCheckListCount];
