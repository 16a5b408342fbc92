/*
 * Rules and predicates for the amount types, the meter factor linearisation, the flow rates, their
 * security levels and the mass meter. The factor and rate families read one meter's present
 * factors, rates, master and deviation into a FactorSet with ReadFactors, overwrite only the
 * proposed field and test the resulting set. In this way each edit is judged against the values it
 * would leave. Comparisons of differences go through Exceeds, whose small relative margin keeps a
 * value stored right at a limit from being refused. In these families zero means unprogrammed and
 * sets no bound.
 */
#include "dictionary/measurement_checks.h"

#include <array>
#include <cmath>

#include "dictionary/check_settings.h"

// The member of SecurityAtTopTwoLevels indexes this array, so reordering it changes which item
// each bound member checks.
const char* const kTopTwoLevelItems[kTopTwoLevelItemCount] = {
    "301 K Factor",        "341 Meter Factor 1",          "342 Flow Rate 1",
    "343 Meter Factor 2",  "344 Flow Rate 2",             "345 Meter Factor 3",
    "346 Flow Rate 3",     "347 Meter Factor 4",          "348 Flow Rate 4",
    "349 Master Meter Factor", "350 Linear Factor Deviation", "351 Meter Factor Variation Select",
    "352 Mtr Factor % Change Per Degree", "353 Mtr Factor Variation Ref Temp",
};

namespace {

int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }

// Value 1 of "302 Pulse In Type" is what the amount, pacing and density rules take as mass pulses.
bool MassPulses(const ConfigImage& image) { return image.Whole("302 Pulse In Type") == 1; }

// GST and GSV need the units that correct them; the mass rule is the caller's.
bool CorrectionUnitsMissing(const ConfigImage& image, uint32_t type) {
  const bool temperature = image.Whole("401 Temperature Units") != 0;
  // Units reading 0 count as missing. Types other than GST and GSV, mass included, are not judged
  // here and pass.
  if (type == kAmountGST) return !temperature;
  if (type == kAmountGSV) return !temperature || image.Whole("501 Pressure Units") == 0;
  return false;
}

// The meter factors, master factor, deviation and flow rates of one meter.
struct FactorSet {
  std::array<double, kMeterFactorCount> factors;
  std::array<double, kMeterFactorCount> rates;
  double master;
  double deviation;
};

FactorSet ReadFactors(const ConfigImage& image, int arm, int meter) {
  // Value-initialised, then filled from the image for one arm and meter. The caller changes only
  // the field being proposed.
  FactorSet set{};
  for (int k = 0; k < kMeterFactorCount; ++k) {
    set.factors[k] = image.Real(kMeterFactorItems[k], arm, meter);
    set.rates[k] = image.Real(kFlowRateItems[k], arm, meter);
  }
  set.master = image.Real("349 Master Meter Factor", arm, meter);
  set.deviation = image.Real("350 Linear Factor Deviation", arm, meter);
  return set;
}

// Stored factors are single precision: a difference right at a limit must not refuse.
bool Exceeds(double difference, double limit) { return std::fabs(difference) > limit * (1 + 1e-6); }

// Adjacent factors k and k + 1 differ by more than the deviation, in per cent of factor k.
// A deviation of 0 sets no limit, and unprogrammed (zero) factors are not compared.
bool PairDeviates(const FactorSet& set, int k) {
  const double a = set.factors[k], b = set.factors[k + 1];
  // E.g. factors 1.000 and 1.006 with deviation 0.5 give a limit of 0.005 plus its 1e-6 share,
  // against a difference of 0.006, so the pair deviates.
  return set.deviation > 0 && a != 0 && b != 0 && Exceeds(b - a, set.deviation / 100 * std::fabs(a));
}

// Two programmed factors (or a factor and the master) lie more than 2% of the master apart.
bool ApartByMoreThanTwoPercent(const FactorSet& set, double factor, double other) {
  // The limit scales with the master, not with either factor. Master 1.0 allows 0.02, so factors
  // 1.00 and 1.03 are apart.
  return factor != 0 && other != 0 && Exceeds(factor - other, 0.02 * std::fabs(set.master));
}

}  // namespace

int AmountTypeAvailable(const ConfigImage& image, const ProposedValue& value, int, int) {
  const uint32_t type = WholeOf(value);
  // Mass is refused only when the density units are 0 and the pulses are not mass pulses.
  if (type == kAmountMass) return Answer(image.Whole("411 Density Units") == 0 && !MassPulses(image));
  return Answer(CorrectionUnitsMissing(image, type));
}

int PulseOutputEnabled(const ConfigImage& image, const ProposedValue&, int, int) {
  // A predicate: it returns 1 or 0 rather than a check answer, and ItemApplies only tests it
  // against zero.
  return image.Whole("101 Pulse Output Function") != 0;
}

int PacingUnitsAvailable(const ConfigImage& image, const ProposedValue& value, int, int) {
  const uint32_t type = WholeOf(value);
  if (CorrectionUnitsMissing(image, type)) return kCheckConflict;
  // across is true when the pacing type and the pulse type disagree. E.g. mass pacing with volume
  // pulses, or GST with mass pulses, since every non-mass type counts as volume here.
  const bool across = MassPulses(image) != (type == kAmountMass);
  return Answer(across && !HasMassMeterPort(image));
}

int VolumeFromMassNeedsDensity(const ConfigImage& image, const ProposedValue& value, int, int) {
  // Only a volume type with mass pulses needs converting. Volume pulses, or a mass type, pass.
  if (!MassPulses(image) || WholeOf(value) == kAmountMass) return kCheckAccepted;
  const bool live = HasLiveDensity(image);
  const bool missing = AnyMeter(image, [&](int arm, int meter) {
    // With live density no meter needs a reference density. Otherwise any meter that AnyMeter
    // visits with a zero "413 Reference Density" refuses.
    return !live && image.Real("413 Reference Density", arm, meter) == 0;
  });
  return Answer(missing);
}

int FactorNotZero(const ConfigImage&, const ProposedValue& value, int, int) {
  // Zero is malformed, including a text value, since RealOf reads text as 0.
  return RealOf(value) == 0 ? kCheckMalformed : kCheckAccepted;
}

int FactorWithinDeviation(const ConfigImage& image, int member, const ProposedValue& value, int first, int second) {
  FactorSet set = ReadFactors(image, first, second);
  if (member == kDeviationMember) {
    set.deviation = RealOf(value);
    // A new deviation re-tests every adjacent pair, 0-1, 1-2 and 2-3, against the new limit.
    for (int k = 0; k + 1 < kMeterFactorCount; ++k)
      if (PairDeviates(set, k)) return kCheckConflict;
    return kCheckAccepted;
  }
  if (!IsMember(member, kMeterFactorCount)) return kCheckAccepted;
  set.factors[member] = RealOf(value);
  // A proposed factor is compared only with its neighbours: factor 0 with factor 1, the last
  // factor with the one before it, and the middle ones with both.
  return Answer((member > 0 && PairDeviates(set, member - 1)) ||
                (member + 1 < kMeterFactorCount && PairDeviates(set, member)));
}

int FactorsNearMaster(const ConfigImage& image, int member, const ProposedValue& value, int first, int second) {
  FactorSet set = ReadFactors(image, first, second);
  if (member == kMasterMember) {
    set.master = RealOf(value);
    // A zero master accepts. Otherwise the new master changes the 2% limit, so every factor is
    // compared with it and every pair of factors with each other.
    if (set.master == 0) return kCheckAccepted;
    for (int k = 0; k < kMeterFactorCount; ++k) {
      if (ApartByMoreThanTwoPercent(set, set.factors[k], set.master)) return kCheckConflict;
      for (int j = k + 1; j < kMeterFactorCount; ++j)
        if (ApartByMoreThanTwoPercent(set, set.factors[k], set.factors[j])) return kCheckConflict;
    }
    return kCheckAccepted;
  }
  // A factor edit is judged only while a master is set.
  if (!IsMember(member, kMeterFactorCount) || set.master == 0) return kCheckAccepted;
  const double factor = RealOf(value);
  if (ApartByMoreThanTwoPercent(set, factor, set.master)) return kCheckConflict;
  for (int k = 0; k < kMeterFactorCount; ++k)
    if (k != member && ApartByMoreThanTwoPercent(set, factor, set.factors[k])) return kCheckConflict;
  return kCheckAccepted;
}

int FlowRatesDescending(const ConfigImage& image, int rate, const ProposedValue& value, int first, int second) {
  if (!IsMember(rate, kMeterFactorCount)) return kCheckAccepted;
  const FactorSet set = ReadFactors(image, first, second);
  const double r = RealOf(value);
  if (r == 0) return kCheckAccepted;
  const double previous = rate > 0 ? set.rates[rate - 1] : 0;
  const double next = rate + 1 < kMeterFactorCount ? set.rates[rate + 1] : 0;
  // Rates must fall from rate 0 to rate 3. E.g. with rates 100, 80, 60, a proposed rate 1 of 100
  // equals its predecessor and is refused. Zero neighbours set no bound.
  return Answer((previous != 0 && r >= previous) || (next != 0 && r <= next));
}

int FlowRateNeedsFactor(const ConfigImage& image, int rate, const ProposedValue& value, int first, int second) {
  if (!IsMember(rate, kMeterFactorCount)) return kCheckAccepted;
  // A non-zero rate needs its own meter factor programmed. A zero rate passes.
  return Answer(RealOf(value) != 0 && image.Real(kMeterFactorItems[rate], first, second) == 0);
}

int SecurityAtTopTwoLevels(const ConfigImage& image, int member, const ProposedValue&, int, int) {
  if (!IsMember(member, kTopTwoLevelItemCount)) return kCheckAccepted;
  const int level = image.SecurityLevel(CatalogueItem(kTopTwoLevelItems[member]));
  // Passes only when level + 1 reaches security_levels. E.g. with 5 levels, a level of 4 passes
  // and a level of 3 gives 4 < 5 and is refused.
  return Answer(level + 1 < image.controller.security_levels);
}

int MassMeterTypeNeedsPort(const ConfigImage& image, const ProposedValue& value, int, int) {
  return Answer(WholeOf(value) != 0 && !HasMassMeterPort(image));
}

int MassMeterWithoutAnalogDensity(const ConfigImage& image, const ProposedValue& value, int, int) {
  // A mass meter type is refused while any analog I/O is assigned density.
  return Answer(WholeOf(value) != 0 && AnalogsWith(image, kAnalogDensity) > 0);
}

int SequenceNumberNeedsMeterType(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  // A non-zero sequence number needs a mass meter type on the same arm and meter.
  return Answer(WholeOf(value) != 0 && image.Whole("361 Mass Meter Type", first, second) == 0);
}

int MassMeterApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  return image.Whole("361 Mass Meter Type", first, second) != 0;
}

int HalcyteMeterApplies(const ConfigImage& image, const ProposedValue&, int first, int second) {
  // Applies only to mass meter type 1, which is narrower than MassMeterApplies, where any non-zero
  // type applies.
  return image.Whole("361 Mass Meter Type", first, second) == 1;
}
