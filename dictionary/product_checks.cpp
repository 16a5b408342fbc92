/*
 * Validates a product's temperature, density and pressure settings for the arm and meter product
 * named by the first and second index. Most checks read the product's API table through ApiTable,
 * or the proposed table through Table. They refuse combinations that clash with the units, the
 * live density, the analog inputs or the reference values, and report each refusal as
 * kCheckConflict through Answer. A table code past Aromatic is the one case refused directly. The
 * vapor pressure checks compare a point with its neighbours, and the predicates at the end return
 * 1 or 0 to say whether a setting applies.
 */
#include "dictionary/product_checks.h"

#include <cmath>

#include "dictionary/check_settings.h"

namespace {

int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }

int Table(const ProposedValue& value) { return static_cast<int>(WholeOf(value)); }

// Both ends are inclusive.
bool Between(int table, int from, int to) { return table >= from && table <= to; }

// Tables that turn an observed density into a base density (5, 23, 53, 59 and their
// lettered forms): they need a live density.
bool IsDensityTable(int t) {
  return Between(t, 1, 3) || Between(t, 9, 13) || Between(t, 19, 22) || Between(t, 31, 33) || t == 38 || t == 40;
}

// The C tables have their own reference density range and use the 423 density.
bool IsCTable(int t) { return t == kTable6C || t == kTable54C; }

uint32_t TemperatureUnits(const ConfigImage& image) { return image.Whole("401 Temperature Units"); }
// These are the 401 codes compared below; 0 means no units are set, which TemperatureUnitsApply
// and Tp15NeedsCorrectedDensity test.
constexpr uint32_t kFahrenheit = 1;
constexpr uint32_t kCelsius = 2;

// Within 0.01 of the target, plus 1e-6 of slack so that 15.01 stored a hair high still counts. For
// a target of 15, both 15.005 and 14.99 pass and 15.02 is refused.
bool Near(double v, double target) { return std::fabs(v - target) <= 0.01 + 1e-6; }

// The limits are stored in single precision, as the value is.
bool Outside(double v, float low, float high) {
  return v < static_cast<double>(low) || v > static_cast<double>(high);
}

}  // namespace

int ApiTableMatchesTemperatureUnits(const ConfigImage& image, const ProposedValue& value, int, int) {
  const int t = Table(value);
  // Codes past Aromatic are refused outright, before any units are read.
  if (t > kTableAromatic) return kCheckConflict;
  // Tables 1 to 18 are refused unless the units are exactly Fahrenheit, so unset units (0) are
  // refused too. For example, table 5 with units 2 gives 2 != 1, which is a conflict. Tables 19 to
  // 36 and 38 to 41 need Celsius in the same way.
  if (Between(t, 1, 18)) return Answer(TemperatureUnits(image) != kFahrenheit);
  if (Between(t, 19, 36) || Between(t, 38, 41)) return Answer(TemperatureUnits(image) != kCelsius);
  // Codes outside both ranges that are not past Aromatic pass whatever the units.
  return kCheckAccepted;
}

int DensityTableNeedsDensityInput(const ConfigImage& image, const ProposedValue& value, int, int) {
  // HasLiveDensity decides the case; a table that is not a density table passes without a live
  // density.
  return Answer(IsDensityTable(Table(value)) && !HasLiveDensity(image));
}

int ApiTableNeedsDensityUnits(const ConfigImage& image, const ProposedValue& value, int, int) {
  // Any table other than N/A is refused while 411 Density Units is 0.
  return Answer(Table(value) != kTableNA && image.Whole("411 Density Units") == 0);
}

int AmmoniaTableNeedsPressureInput(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(Table(value) == kTableNH3 && AnalogsWith(image, kAnalogPressure) == 0);
}

int AmmoniaTableWithoutApiUnits(const ConfigImage& image, const ProposedValue& value, int, int) {
  constexpr uint32_t kApiUnits = 1;
  // NH3 is refused only with this 411 code; unset units are left to ApiTableNeedsDensityUnits.
  return Answer(Table(value) == kTableNH3 && image.Whole("411 Density Units") == kApiUnits);
}

int EthanolTableWithoutLiveDensity(const ConfigImage& image, const ProposedValue& value, int, int) {
  // This reverses the density tables' rule: Eth/Gas(PTB) is refused when a live density is
  // present.
  return Answer(Table(value) == kTableEthanolPtb && HasLiveDensity(image));
}

// A range of tables named by its ends ("6" to "6D", "54" to "54D", "60A" to "60D") spans the
// codes between them, less those with a range of their own ("6C", "54C"); "24C" has none
// and stays in "24" to "24E".
int ReferenceDensityInTableRange(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // The table is read from the product in the image, because the value is the density. A table
  // outside every branch leaves outside false and passes any density.
  const int t = ApiTable(image, first, second);
  const double v = RealOf(value);
  bool outside = false;
  // A table between 6 and 6D, other than 6C, takes -999.9 to 999.9, so -1000.0 is refused. The C
  // tables take 0 to 0.9999. The 24 range, 24C included, takes 0 to 9.9999. The 54 and 60 ranges,
  // 54E, 60E and Eth/Gas(PTB) take 0 to 9999.9.
  if (Between(t, kTable6, kTable6D) && t != kTable6C) outside = Outside(v, -999.9f, 999.9f);
  else if (IsCTable(t)) outside = Outside(v, 0.0f, 0.9999f);
  else if (Between(t, kTable24, kTable24E)) outside = Outside(v, 0.0f, 9.9999f);
  else if ((Between(t, kTable54, kTable54D) && t != kTable54C) || Between(t, kTable60A, kTable60D) ||
           t == kTable54E || t == kTable60E || t == kTableEthanolPtb)
    outside = Outside(v, 0.0f, 9999.9f);
  // Out of range here is a conflict with the product's table (3), as for any rule that
  // reads another setting, not a malformed entry.
  return Answer(outside);
}

int EthanolNeedsReferenceDensity(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // Zero, the unset density, is refused only for Eth/Gas(PTB).
  return Answer(ApiTable(image, first, second) == kTableEthanolPtb && RealOf(value) == 0);
}

int AromaticTakesNoReferenceDensity(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // Aromatic accepts only zero.
  return Answer(ApiTable(image, first, second) == kTableAromatic && RealOf(value) != 0);
}

// The message asks for the low value below the high one; the rule refuses only a high value
// below the low one, so equal limits pass, both at zero (an unset range) among them.
int AnalogHighNotBelowLow(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(RealOf(value) < image.Real("412 Analog I/O 2 (4-20ma) Low Value"));
}

int ReferenceTemperatureNeedsTable(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // Zero passes before the table is read, so only a temperature that has been set needs a table.
  if (RealOf(value) == 0) return kCheckAccepted;
  const int t = ApiTable(image, first, second);
  // The 6 and 54 ranges contain 6C and 54C, so the C tables are offered a reference temperature
  // too.
  const bool offered = Between(t, kTable6, kTable6D) || Between(t, kTable24, kTable24D) ||
                       Between(t, kTable54, kTable54D) || Between(t, kTable60A, kTable60D) ||
                       t == kTableEthanolPtb || t == kTableAromatic;
  return Answer(!offered);
}

int EthanolReferenceTemperature(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  if (ApiTable(image, first, second) != kTableEthanolPtb) return kCheckAccepted;
  double t = RealOf(value);
  // A zero value means the product falls back on 402 Reference Temperature, so that value is
  // checked in its place. With Celsius, a 402 of 15 passes; with Fahrenheit it must be 59.
  if (t == 0) t = image.Real("402 Reference Temperature");
  const uint32_t units = TemperatureUnits(image);
  if (units == kCelsius) return Answer(!Near(t, 15));
  if (units == kFahrenheit) return Answer(!Near(t, 59));
  // Any other units, 0 among them, pass.
  return kCheckAccepted;
}

int AromaticReferenceTemperatureNeedsDensity(const ConfigImage& image, const ProposedValue& value, int first,
                                             int second) {
  // A non-zero aromatic reference temperature needs a non-zero 422 density for the same arm and
  // product.
  return Answer(ApiTable(image, first, second) == kTableAromatic && RealOf(value) != 0 &&
                image.Real("422 Aromatic Hydrocarbon Ref Density", first, second) == 0);
}

int ReferenceTemperatureSixtyOrFifteen(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  const int t = ApiTable(image, first, second);
  const double v = RealOf(value);
  // Only the tables 6, 24 and 54 themselves are held to the standard temperature, and only once a
  // temperature is set; any other table passes.
  if ((t != kTable6 && t != kTable24 && t != kTable54) || v == 0) return kCheckAccepted;
  const uint32_t units = TemperatureUnits(image);
  // Each target allows Near's 0.01, so 59.995 passes in Fahrenheit and 60.5 is refused.
  if (units == kFahrenheit) return Answer(!Near(v, 60));
  if (units == kCelsius) return Answer(!Near(v, 15));
  return kCheckAccepted;
}

int NotWithLiveDensity(const ConfigImage& image, const ProposedValue& value, int, int) {
  // Any non-zero value is refused while a live density exists; zero passes.
  return Answer(RealOf(value) != 0 && HasLiveDensity(image));
}

int EthanolCoefficientNotZero(const ConfigImage&, const ProposedValue& value, int, int) {
  // Zero is the only refused coefficient.
  return Answer(RealOf(value) == 0);
}

int PressureNeedsUnits(const ConfigImage& image, const ProposedValue& value, int, int) {
  // A non-zero pressure is refused while 501 Pressure Units is 0.
  return Answer(RealOf(value) != 0 && image.Whole("501 Pressure Units") == 0);
}

int Tp15NeedsCorrectedDensity(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // Only value 1 is checked. It needs temperature units and a table, and the table must not be a C
  // table.
  if (WholeOf(value) != 1) return kCheckAccepted;
  const int t = ApiTable(image, first, second);
  return Answer(TemperatureUnits(image) == 0 || t == kTableNA || IsCTable(t));
}

int VaporPressuresAscending(const ConfigImage& image, int point, const ProposedValue& value, int first, int second) {
  // A point outside 0 to kVaporPointCount - 1 is accepted rather than indexed, which keeps the
  // reads of kVaporPressureItems in range.
  if (!IsMember(point, kVaporPointCount)) return kCheckAccepted;
  const double p = RealOf(value);
  if (p == 0) return kCheckAccepted;
  // A neighbour that is absent at either end reads as 0 and is skipped below, just as one that is
  // set to 0.
  const double previous = point > 0 ? image.Real(kVaporPressureItems[point - 1], first, second) : 0;
  const double next = point + 1 < kVaporPointCount ? image.Real(kVaporPressureItems[point + 1], first, second) : 0;
  // Pressures must rise strictly against neighbours that are set. With 10 at point 0 and 30 at
  // point 2, proposing 30 at point 1 gives p >= next and a conflict, while 20 passes. A zero point
  // between two set points leaves those two uncompared.
  return Answer((previous != 0 && p <= previous) || (next != 0 && p >= next));
}

int VaporTemperatureNeedsPressure(const ConfigImage& image, int point, const ProposedValue& value, int first,
                                  int second) {
  if (!IsMember(point, kVaporPointCount)) return kCheckAccepted;
  // A non-zero temperature needs the pressure at the same point to be non-zero already.
  return Answer(RealOf(value) != 0 && image.Real(kVaporPressureItems[point], first, second) == 0);
}

int ApiTableApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  // Returns 1 or 0, like every predicate below, rather than a check code.
  return ApiTable(image, first, second) != kTableNA;
}

int LiveDensityApplies(const ConfigImage& image, const ProposedValue&, int, int) { return HasLiveDensity(image); }

int AmmoniaTableApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  return ApiTable(image, first, second) == kTableNH3;
}

int EthanolTableApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  return ApiTable(image, first, second) == kTableEthanolPtb;
}

int AromaticTableApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  return ApiTable(image, first, second) == kTableAromatic;
}

int CTableApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  // True for 6C and 54C only.
  return IsCTable(ApiTable(image, first, second));
}

int TemperatureUnitsApply(const ConfigImage& image, const ProposedValue&, int, int) {
  return TemperatureUnits(image) != 0;
}

int TemperatureInputApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return AnalogsWith(image, kAnalogTemperature) > 0;
}

int PressureUnitsApply(const ConfigImage& image, const ProposedValue&, int, int) {
  return image.Whole("501 Pressure Units") != 0;
}

int PressureInputApplies(const ConfigImage& image, const ProposedValue&, int, int) {
  return AnalogsWith(image, kAnalogPressure) > 0;
}

int AnalogInUse(const ConfigImage& image, int analog, const ProposedValue&, int, int) {
  // An analog I/O applies while its function is anything but N/A.
  return AnalogFunction(image, analog) != kAnalogNA;
}
