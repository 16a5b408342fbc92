// Checks of a product's temperature, density and pressure settings: the API table against
// the units and inputs, the reference density and its temperature for each kind of table,
// the ethanol and aromatic settings, live density, vapor pressures, and where each of these
// settings applies. The first and second index select the arm and the meter's product.
#pragma once

#include "dictionary/item_check.h"

// "412 API Table".
int ApiTableMatchesTemperatureUnits(const ConfigImage& image, const ProposedValue& value, int first, int second);
int DensityTableNeedsDensityInput(const ConfigImage& image, const ProposedValue& value, int first, int second);
int ApiTableNeedsDensityUnits(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AmmoniaTableNeedsPressureInput(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AmmoniaTableWithoutApiUnits(const ConfigImage& image, const ProposedValue& value, int first, int second);
int EthanolTableWithoutLiveDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);

// "413 Reference Density".
int ReferenceDensityInTableRange(const ConfigImage& image, const ProposedValue& value, int first, int second);
int EthanolNeedsReferenceDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AromaticTakesNoReferenceDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "413 Analog I/O 2 (4-20ma) High Value".
int AnalogHighNotBelowLow(const ConfigImage& image, const ProposedValue& value, int first, int second);

// "417 Reference Density's Temperature".
int ReferenceTemperatureNeedsTable(const ConfigImage& image, const ProposedValue& value, int first, int second);
int EthanolReferenceTemperature(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AromaticReferenceTemperatureNeedsDensity(const ConfigImage& image, const ProposedValue& value, int first,
                                             int second);
int ReferenceTemperatureSixtyOrFifteen(const ConfigImage& image, const ProposedValue& value, int first, int second);

// "422 Aromatic Hydrocarbon Ref Density", "423 Reference Density for C Tables".
int NotWithLiveDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "418" to "420", the ethanol coefficients.
int EthanolCoefficientNotZero(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "515 Differential Pressure", "516 BP Flow Recovery Pressure".
int PressureNeedsUnits(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "521 Vapor Pressure Calc Method".
int Tp15NeedsCorrectedDensity(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Vapor pressure families; the member is the point (0 to 2).
int VaporPressuresAscending(const ConfigImage& image, int point, const ProposedValue& value, int first, int second);
int VaporTemperatureNeedsPressure(const ConfigImage& image, int point, const ProposedValue& value, int first,
                                  int second);

// Predicates. The reference density and its temperature apply while the product has an
// API table; the density alarms with live density; "416 % Weight H2O" with NH3; the
// ethanol coefficients with "Eth/Gas(PTB)"; the aromatic settings with "Aromatic"; the C
// table density with "6C" or "54C"; the reference and maintenance temperatures with
// temperature units, the temperature alarms with a temperature input; the maintenance
// pressure, pressure coefficient, ambient pressure and vapor pressures with pressure
// units, the pressure alarms and back pressure settings with a pressure input.
int ApiTableApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int LiveDensityApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AmmoniaTableApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int EthanolTableApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AromaticTableApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int CTableApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int TemperatureUnitsApply(const ConfigImage& image, const ProposedValue& value, int first, int second);
int TemperatureInputApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int PressureUnitsApply(const ConfigImage& image, const ProposedValue& value, int first, int second);
int PressureInputApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
// The analog I/O's offset or scaling applies while it has a function; the member is the
// analog I/O.
int AnalogInUse(const ConfigImage& image, int analog, const ProposedValue& value, int first, int second);
