// The rules of amount types, meter factors, flow rates and the mass meter, each against
// images built by setting items.
#include <gtest/gtest.h>

#include "dictionary/check_test_support.h"
#include "dictionary/measurement_checks.h"

namespace {

// Amount type codes written to the amount type and pacing unit items.
constexpr int kGV = 1, kGST = 2, kGSV = 3, kMass = 4;

TEST(MeasurementChecks, AmountTypeNeedsItsUnits) {
  // GST needs temperature units, and GSV needs temperature and pressure units. Mass becomes
  // available from density units or from pulse input type 1. GV needs nothing.
  ExpectRuleTable("Selected units not available.", {
      {"103 Pulse Output Units", {{"401 Temperature Units", 1}}, Byte(kGST), 1},
      {"103 Pulse Output Units", {}, Byte(kGST), 3},
      {"103 Pulse Output Units", {{"401 Temperature Units", 1}}, Byte(kGSV), 3},
      {"103 Pulse Output Units", {{"401 Temperature Units", 1}, {"501 Pressure Units", 3}}, Byte(kGSV), 1},
      {"321 Preset Amount Type", {{"411 Density Units", 2}}, Byte(kMass), 1},
      {"321 Preset Amount Type", {{"302 Pulse In Type", 1}}, Byte(kMass), 1},
      {"321 Preset Amount Type", {}, Byte(kMass), 3},
      {"322 Delivered Amount Type", {{"401 Temperature Units", 2}}, Byte(kGST), 1},
      {"322 Delivered Amount Type", {}, Byte(kGV), 1},
  });
}

TEST(MeasurementChecks, PacingAcrossPulseTypeNeedsMassMeterPort) {
  // Mass pacing needs Comm 1 function 7, and density units do not help. With pulse input type 1,
  // mass passes while GV needs Comm 3 function 11. GST is refused with nothing set, and 0 passes.
  ExpectRuleTable("Selected units not available.", {
      {"811 Add Injector Pacing Units", {}, Byte(kMass), 3},
      {"811 Add Injector Pacing Units", {{"701 Comm 1 Function", 7}}, Byte(kMass), 1},
      // Density units do not make mass pacing available here.
      {"811 Add Injector Pacing Units", {{"411 Density Units", 2}}, Byte(kMass), 3},
      {"811 Add Injector Pacing Units", {{"302 Pulse In Type", 1}}, Byte(kGV), 3},
      {"811 Add Injector Pacing Units", {{"302 Pulse In Type", 1}, {"713 Comm 3 Function", 11}}, Byte(kGV), 1},
      {"811 Add Injector Pacing Units", {{"302 Pulse In Type", 1}}, Byte(kMass), 1},
      {"811 Add Injector Pacing Units", {}, Byte(kGST), 3},
      {"811 Add Injector Pacing Units", {}, Byte(0), 1},
  });
}

TEST(MeasurementChecks, VolumeFromMassPulsesNeedsDensity) {
  // One load arm for every row.
  const ControllerSettings one_arm{.load_arms = 1};
  // With pulse input type 1, a volume amount needs a reference density or a 4-20 mA function 2. A
  // mass amount needs neither.
  ExpectRuleTable("Density must be configured", {
      {"321 Preset Amount Type", {{"302 Pulse In Type", 1}}, Byte(kGV), 3, one_arm},
      {"321 Preset Amount Type", {{"302 Pulse In Type", 1}, {"413 Reference Density", 0.8}}, Byte(kGV), 1, one_arm},
      {"322 Delivered Amount Type", {{"302 Pulse In Type", 1}, {"411 4-20 ma Function", 2}}, Byte(kGST), 1, one_arm},
      {"322 Delivered Amount Type", {{"302 Pulse In Type", 1}}, Byte(kMass), 1, one_arm},
      {"322 Delivered Amount Type", {}, Byte(kGV), 1, one_arm},
  });
}

TEST(MeasurementChecks, AdjacentFactorsWithinDeviation) {
  // Neighbouring factors are compared, and the deviation reads as a percentage. With 1.0, factor 2
  // at 1.005 beside 1.0 passes and at 1.02 is refused. Factor 2 at 1.01 fails against factor 3 at
  // 1.05 although factor 1 is close. The deviation item itself runs the same test, so 1.0 fails a
  // 3% gap that 5.0 allows.
  ExpectRuleTable("Factor varies more than Linearized Factor Deviation.", {
      {"343 Meter Factor 2", {{"341 Meter Factor 1", 1.0}, {"350 Linear Factor Deviation", 1.0}}, Float(1.02), 3},
      {"343 Meter Factor 2", {{"341 Meter Factor 1", 1.0}, {"350 Linear Factor Deviation", 1.0}}, Float(1.005), 1},
      {"343 Meter Factor 2",
       {{"341 Meter Factor 1", 1.0}, {"345 Meter Factor 3", 1.05}, {"350 Linear Factor Deviation", 1.0}},
       Float(1.01), 3},
      {"347 Meter Factor 4", {{"345 Meter Factor 3", 1.0}, {"350 Linear Factor Deviation", 0.5}}, Float(0.99), 3},
      // A deviation of 0 sets no limit, and a factor not programmed is not compared.
      {"343 Meter Factor 2", {{"341 Meter Factor 1", 1.0}}, Float(1.5), 1},
      {"341 Meter Factor 1", {{"345 Meter Factor 3", 1.0}, {"350 Linear Factor Deviation", 1.0}}, Float(1.5), 1},
      {"350 Linear Factor Deviation", {{"341 Meter Factor 1", 1.0}, {"343 Meter Factor 2", 1.03}}, Float(1.0), 3},
      {"350 Linear Factor Deviation", {{"341 Meter Factor 1", 1.0}, {"343 Meter Factor 2", 1.03}}, Float(5.0), 1},
  });
}

TEST(MeasurementChecks, FactorsWithinTwoPercentOfMaster) {
  // Against a master of 1.0, 1.01 passes and 1.03 is refused. The other factors matter too: 1.015
  // fails beside factor 2 at 0.99, but 1.01 passes beside 0.995. A master of 0 sets no limit.
  ExpectRuleTable("Factors must be within 2% of the master meter factor.", {
      {"341 Meter Factor 1", {{"349 Master Meter Factor", 1.0}}, Float(1.01), 1},
      {"341 Meter Factor 1", {{"349 Master Meter Factor", 1.0}}, Float(1.03), 3},
      {"345 Meter Factor 3", {{"349 Master Meter Factor", 1.0}, {"343 Meter Factor 2", 0.99}}, Float(1.015), 3},
      {"345 Meter Factor 3", {{"349 Master Meter Factor", 1.0}, {"343 Meter Factor 2", 0.995}}, Float(1.01), 1},
      {"341 Meter Factor 1", {}, Float(1.5), 1},
      {"349 Master Meter Factor", {{"341 Meter Factor 1", 1.01}, {"347 Meter Factor 4", 0.995}}, Float(1.0), 1},
      {"349 Master Meter Factor", {{"343 Meter Factor 2", 1.05}}, Float(1.0), 3},
      {"349 Master Meter Factor", {{"343 Meter Factor 2", 1.05}}, Float(0), 1},
  });
}

TEST(MeasurementChecks, FlowRatesDescend) {
  // Each rate must be strictly below the one before and above the one after, so 800 after 800 is
  // refused. Rates not set, and a value of 0, are not compared.
  ExpectRuleTable("Flow rates must be entered in descending order.", {
      {"344 Flow Rate 2", {{"342 Flow Rate 1", 800}, {"346 Flow Rate 3", 300}}, Float(500), 1},
      {"344 Flow Rate 2", {{"342 Flow Rate 1", 800}, {"346 Flow Rate 3", 300}}, Float(900), 3},
      {"344 Flow Rate 2", {{"342 Flow Rate 1", 800}, {"346 Flow Rate 3", 300}}, Float(200), 3},
      {"344 Flow Rate 2", {{"342 Flow Rate 1", 800}}, Float(800), 3},
      {"342 Flow Rate 1", {{"344 Flow Rate 2", 200}}, Float(100), 3},
      {"348 Flow Rate 4", {{"346 Flow Rate 3", 200}}, Float(100), 1},
      {"344 Flow Rate 2", {}, Float(500), 1},
      {"344 Flow Rate 2", {{"342 Flow Rate 1", 800}}, Float(0), 1},
  });
}

TEST(MeasurementChecks, FlowRateNeedsItsFactor) {
  // Flow rate 3 needs meter factor 3 itself. Factor 2 does not count, and a zero rate needs no
  // factor.
  ExpectRuleTable("Corresponding meter factor not programmed.", {
      {"346 Flow Rate 3", {{"345 Meter Factor 3", 1.0}}, Float(300), 1},
      {"346 Flow Rate 3", {{"343 Meter Factor 2", 1.0}}, Float(300), 3},
      {"346 Flow Rate 3", {}, Float(0), 1},
  });
}

// Each item's rule reads the item's own security level: one level below the top two is
// refused, the second level from the top passes.
TEST(MeasurementChecks, SecurityLevelAtTopTwoLevels) {
  // Each listed item is set on a three-level image and checked through the rule under its own
  // name.
  for (const char* item : kTopTwoLevelItems) {
    SCOPED_TRACE(item);
    ConfigImage image = ImageWith({}, {.security_levels = 3});
    image.SetSecurityLevel(CatalogueItem(item), 1);
    EXPECT_EQ(RunRule(item, "Security level for parameter must be at top 2 levels.", image, Float(1)), 3);
    image.SetSecurityLevel(CatalogueItem(item), 2);
    EXPECT_EQ(RunRule(item, "Security level for parameter must be at top 2 levels.", image, Float(1)), 1);
  }
  // Another item's level is not the one read.
  ConfigImage image = ImageWith({}, {.security_levels = 3});
  // Raising K Factor's level leaves Flow Rate 1 at the image's starting level, which the rule
  // still refuses.
  image.SetSecurityLevel(CatalogueItem("301 K Factor"), 3);
  EXPECT_EQ(RunRule("342 Flow Rate 1", "Security level for parameter must be at top 2 levels.", image, Float(1)), 3);
}

TEST(MeasurementChecks, MassMeter) {
  // A nonzero sequence number needs a mass meter type; 0 needs none.
  ExpectRuleTable("Mass meter type is required", {
      {"362 Mass Meter Sequence Number", {{"361 Mass Meter Type", 1}}, Long(12), 1},
      {"362 Mass Meter Sequence Number", {}, Long(12), 3},
      {"362 Mass Meter Sequence Number", {}, Long(0), 1},
  });
  // Type 1 passes with Comm 2 function 7; type 3 with function 4 is refused.
  ExpectRuleTable("Requires a mass meter comm port", {
      {"361 Mass Meter Type", {{"707 Comm 2 Function", 7}}, Byte(1), 1},
      {"361 Mass Meter Type", {{"707 Comm 2 Function", 4}}, Byte(3), 3},
      {"361 Mass Meter Type", {}, Byte(0), 1},
  });
  // Type 2 is refused when either analog item holds function 2; function 3 passes.
  ExpectRuleTable("Analog density input configured", {
      {"361 Mass Meter Type", {{"411 4-20 ma Function", 2}}, Byte(2), 3},
      {"361 Mass Meter Type", {{"401 RTD Function", 2}}, Byte(2), 3},
      {"361 Mass Meter Type", {{"411 4-20 ma Function", 3}}, Byte(2), 1},
  });
  // Both rows pass, with or without pulse input type 1, so a nonzero count is accepted in these
  // images.
  ExpectRuleTable("Sample Count must be zero for low-resolution pulse timing", {
      {"308 Pulse Period Sample Count", {}, Byte(5), 1},
      {"308 Pulse Period Sample Count", {{"302 Pulse In Type", 1}}, Byte(99), 1},
  });
}

TEST(MeasurementChecks, WhereMassMeterSettingsApply) {
  // The sequence number applies once any mass meter type is set. The other items each apply only
  // to the type codes shown.
  EXPECT_FALSE(AppliesIn("362 Mass Meter Sequence Number", ImageWith({})));
  EXPECT_TRUE(AppliesIn("362 Mass Meter Sequence Number", ImageWith({{"361 Mass Meter Type", 2}})));
  EXPECT_FALSE(AppliesIn("363 HALCYTE Coefficient Ka", ImageWith({{"361 Mass Meter Type", 2}})));
  EXPECT_TRUE(AppliesIn("366 HALCYTE Density Factor", ImageWith({{"361 Mass Meter Type", 1}})));
  EXPECT_TRUE(AppliesIn("370 Mass Meter Model", ImageWith({{"361 Mass Meter Type", 3}})));
}

}  // namespace
