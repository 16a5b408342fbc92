// Checks of how the controller measures: the amount types it can show and pace by, the
// K factor and the linearised meter factors with their flow rates and security levels, and
// the mass meter.
#pragma once

#include "dictionary/item_check.h"

// "103 Pulse Output Units", "321 Preset Amount Type", "322 Delivered Amount Type": GST
// needs temperature units, GSV temperature and pressure units, MASS density units or mass
// pulses.
int AmountTypeAvailable(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "102 Pulse Out 1 Pulses/Amount" applies while "101 Pulse Output Function" enables the
// pulse output (the item it depends on, as the other predicates test theirs).
int PulseOutputEnabled(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "811 Add Injector Pacing Units": the same, but pacing by mass with volume pulses, or by
// volume with mass pulses, needs a mass meter port.
int PacingUnitsAvailable(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "321", "322": with mass pulses, a volume type needs a density for every meter.
int VolumeFromMassNeedsDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);

// "301 K Factor", "341 Meter Factor 1": zero is malformed.
int FactorNotZero(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Meter factor families. The member is the factor (0 to 3); for the deviation family
// member 4 is "350 Linear Factor Deviation", for the master family "349 Master Meter
// Factor". The first and second index select the arm and meter.
inline constexpr int kDeviationMember = 4;
inline constexpr int kMasterMember = 4;
int FactorWithinDeviation(const ConfigImage& image, int member, const ProposedValue& value, int first, int second);
int FactorsNearMaster(const ConfigImage& image, int member, const ProposedValue& value, int first, int second);
// Flow rate families; the member is the flow rate (0 to 3).
int FlowRatesDescending(const ConfigImage& image, int rate, const ProposedValue& value, int first, int second);
int FlowRateNeedsFactor(const ConfigImage& image, int rate, const ProposedValue& value, int first, int second);

// The items whose own security level must be one of the top two; the member of
// SecurityAtTopTwoLevels is an index into this list.
inline constexpr int kTopTwoLevelItemCount = 14;
extern const char* const kTopTwoLevelItems[kTopTwoLevelItemCount];
int SecurityAtTopTwoLevels(const ConfigImage& image, int member, const ProposedValue& value, int first, int second);

// "361 Mass Meter Type" and "362 Mass Meter Sequence Number".
int MassMeterTypeNeedsPort(const ConfigImage& image, const ProposedValue& value, int first, int second);
int MassMeterWithoutAnalogDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);
int SequenceNumberNeedsMeterType(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Predicates: the mass meter settings apply while the meter has a mass meter type, the
// HALCYTE coefficients while it is a HALCYTE meter.
int MassMeterApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int HalcyteMeterApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
