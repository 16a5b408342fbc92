// The rules of a product's temperature, density and pressure settings, each against images
// built by setting items.
#include <gtest/gtest.h>

#include "dictionary/check_test_support.h"

namespace {

// API tables by option value.
constexpr int k5A = 1, k6 = 4, k6A = 5, k6C = 7, k23 = 9, k24 = 14, k24A = 15, k24E = 18, k53 = 19, k54 = 23,
              k54C = 26, k53E = 38, k59E = 40, kNH3 = 37, kEthanol = 42, kAromatic = 43;
// Values of item 401 Temperature Units; later rows also write them as plain 1 and 2.
constexpr int kFahrenheit = 1, kCelsius = 2;

TEST(ProductChecks, ApiTableMatchesTemperatureUnits) {
  // Table 6 passes with Fahrenheit and fails with Celsius, 53 the reverse; 24E passes with
  // Fahrenheit, 54 and 59E with Celsius. NH3 and Aromatic pass with no units set, Ethanol with
  // Celsius; 44, past the highest named table, is refused even with Fahrenheit, and 0 passes.
  ExpectRuleTable("API table conflicts with temperature units.", {
      {"412 API Table", {{"401 Temperature Units", kFahrenheit}}, Byte(k6), 1},
      {"412 API Table", {{"401 Temperature Units", kCelsius}}, Byte(k6), 3},
      {"412 API Table", {{"401 Temperature Units", kFahrenheit}}, Byte(k24E), 1},
      {"412 API Table", {{"401 Temperature Units", kCelsius}}, Byte(k54), 1},
      {"412 API Table", {{"401 Temperature Units", kFahrenheit}}, Byte(k53), 3},
      {"412 API Table", {{"401 Temperature Units", kCelsius}}, Byte(k59E), 1},
      {"412 API Table", {}, Byte(kNH3), 1},
      {"412 API Table", {{"401 Temperature Units", kCelsius}}, Byte(kEthanol), 1},
      {"412 API Table", {}, Byte(kAromatic), 1},
      {"412 API Table", {{"401 Temperature Units", kFahrenheit}}, Byte(44), 3},
      {"412 API Table", {}, Byte(0), 1},
  });
}

TEST(ProductChecks, DensityTableNeedsDensityInput) {
  // Either 4-20 mA function 2 or Comm 3 set to 11, the Promass value in the port tests, satisfies
  // it; 5A and 53E fail with neither, while 6 needs none.
  ExpectRuleTable("No density input configured.", {
      {"412 API Table", {}, Byte(k5A), 3},
      {"412 API Table", {{"411 4-20 ma Function", 2}}, Byte(k5A), 1},
      {"412 API Table", {{"713 Comm 3 Function", 11}}, Byte(k23), 1},
      {"412 API Table", {}, Byte(k53E), 3},
      {"412 API Table", {}, Byte(k6), 1},
  });
}

TEST(ProductChecks, ApiTableNeedsDensityUnits) {
  // Table 6 needs item 411 Density Units set. Numbers such as 411 name two items here, told apart
  // only by their full names.
  ExpectRuleTable("Density units must be programmed.", {
      {"412 API Table", {}, Byte(k6), 3},
      {"412 API Table", {{"411 Density Units", 3}}, Byte(k6), 1},
      {"412 API Table", {}, Byte(0), 1},
  });
}

TEST(ProductChecks, PressureNeededByAmmoniaAndBackPressure) {
  // For NH3 the pressure comes from RTD function 3, and Pressure Units 1 alone still fails. A
  // non-zero Differential Pressure fails with nothing set, the BP flow recovery pressure passes
  // with Pressure Units 1, and zero passes.
  ExpectRuleTable("No pressure configured.", {
      {"412 API Table", {}, Byte(kNH3), 3},
      {"412 API Table", {{"401 RTD Function", 3}}, Byte(kNH3), 1},
      {"412 API Table", {{"501 Pressure Units", 1}}, Byte(kNH3), 3},
      {"412 API Table", {}, Byte(k6), 1},
      {"515 Differential Pressure", {}, Float(5), 3},
      {"516 BP Flow Recovery Pressure", {{"501 Pressure Units", 1}}, Float(5), 1},
      {"515 Differential Pressure", {}, Float(0), 1},
  });
}

TEST(ProductChecks, AmmoniaWithoutApiDensityUnits) {
  // Only Density Units 1 is refused, and only with NH3.
  ExpectRuleTable("Density units cannot be API", {
      {"412 API Table", {{"411 Density Units", 1}}, Byte(kNH3), 3},
      {"412 API Table", {{"411 Density Units", 2}}, Byte(kNH3), 1},
      {"412 API Table", {{"411 Density Units", 1}}, Byte(k6), 1},
  });
}

TEST(ProductChecks, EthanolBlendWithoutLiveDensity) {
  // Live density is 4-20 mA function 2 or Comm 1 set to 7, the Mass Meter value; either refuses
  // Ethanol, while table 6 keeps it.
  ExpectRuleTable("Live density is not available with PTB ethanol blend calculation", {
      {"412 API Table", {{"411 4-20 ma Function", 2}}, Byte(kEthanol), 3},
      {"412 API Table", {{"701 Comm 1 Function", 7}}, Byte(kEthanol), 3},
      {"412 API Table", {}, Byte(kEthanol), 1},
      {"412 API Table", {{"411 4-20 ma Function", 2}}, Byte(k6), 1},
  });
}

// A value outside its table's range conflicts with the table: 3.
TEST(ProductChecks, ReferenceDensityRangeByApiTable) {
  // Traced limits: 6 takes -999.9, 6A refuses 1000; 6C takes 0.9999 but refuses 1.0, 54C refuses
  // -0.1; 24A takes 9.9999, 24 refuses 10; 54 and Ethanol take 9999.9 but refuse 10000, 54 also
  // -1; 23 takes 50000, and with no table -5000 passes.
  ExpectRuleTable("Entry is out of specified range.", {
      {"413 Reference Density", {{"412 API Table", k6}}, Float(-999.9), 1},
      {"413 Reference Density", {{"412 API Table", k6A}}, Float(1000), 3},
      {"413 Reference Density", {{"412 API Table", k6C}}, Float(0.9999), 1},
      {"413 Reference Density", {{"412 API Table", k6C}}, Float(1.0), 3},
      {"413 Reference Density", {{"412 API Table", k54C}}, Float(-0.1), 3},
      {"413 Reference Density", {{"412 API Table", k24A}}, Float(9.9999), 1},
      {"413 Reference Density", {{"412 API Table", k24}}, Float(10), 3},
      {"413 Reference Density", {{"412 API Table", k54}}, Float(9999.9), 1},
      {"413 Reference Density", {{"412 API Table", k54}}, Float(10000), 3},
      {"413 Reference Density", {{"412 API Table", k54}}, Float(-1), 3},
      {"413 Reference Density", {{"412 API Table", kEthanol}}, Float(9999.9), 1},
      {"413 Reference Density", {{"412 API Table", kEthanol}}, Float(10000), 3},
      {"413 Reference Density", {{"412 API Table", k23}}, Float(50000), 1},
      {"413 Reference Density", {}, Float(-5000), 1},
  });
}

TEST(ProductChecks, ReferenceDensityForEthanolAndAromatic) {
  // Ethanol needs a non-zero reference density; table 6 accepts 0.
  ExpectRuleTable("Reference density is required for ethanol/gasoline blends", {
      {"413 Reference Density", {{"412 API Table", kEthanol}}, Float(0), 3},
      {"413 Reference Density", {{"412 API Table", kEthanol}}, Float(745), 1},
      {"413 Reference Density", {{"412 API Table", k6}}, Float(0), 1},
  });
  // Under Aromatic any non-zero 413 is refused and 0 passes; one item carries two rules, each
  // checked by its own table.
  ExpectRuleTable("Parameter not used. See parameter #422 for aromatic density of unpure products", {
      {"413 Reference Density", {{"412 API Table", kAromatic}}, Float(5), 3},
      {"413 Reference Density", {{"412 API Table", kAromatic}}, Float(0), 1},
      {"413 Reference Density", {{"412 API Table", k6}}, Float(5), 1},
  });
}

TEST(ProductChecks, AnalogHighValueNotBelowLowValue) {
  // An equal high value passes, so only a high value strictly below the low one is refused; with
  // nothing set, 0 passes.
  ExpectRuleTable("Low value must be less than high value.", {
      {"413 Analog I/O 2 (4-20ma) High Value", {{"412 Analog I/O 2 (4-20ma) Low Value", 20}}, Float(10), 3},
      {"413 Analog I/O 2 (4-20ma) High Value", {{"412 Analog I/O 2 (4-20ma) Low Value", 20}}, Float(30), 1},
      {"413 Analog I/O 2 (4-20ma) High Value", {{"412 Analog I/O 2 (4-20ma) Low Value", 20}}, Float(20), 1},
      {"413 Analog I/O 2 (4-20ma) High Value", {}, Float(0), 1},
  });
}

TEST(ProductChecks, ReferenceTemperatureByApiTable) {
  // A non-zero temperature passes with 6 and Aromatic but fails with 5A, 24E or no table; 0 passes
  // even with 5A.
  ExpectRuleTable("Option not available with selected API table", {
      {"417 Reference Density's Temperature", {{"412 API Table", k6}}, Float(15), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", k5A}}, Float(15), 3},
      {"417 Reference Density's Temperature", {}, Float(15), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", k24E}}, Float(15), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", kAromatic}}, Float(15), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", k5A}}, Float(0), 1},
  });
  // Table 6 refuses 59 F and table 54 refuses 60 C, while 6A is outside this rule and 0 skips it.
  ExpectRuleTable("Ref Dens Temp, if used, must be 60F or 15C for selected API Table", {
      {"417 Reference Density's Temperature", {{"412 API Table", k6}, {"401 Temperature Units", kFahrenheit}},
       Float(60), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", k6}, {"401 Temperature Units", kFahrenheit}},
       Float(59), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", k24}, {"401 Temperature Units", kCelsius}},
       Float(15), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", k54}, {"401 Temperature Units", kCelsius}},
       Float(60), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", k6A}, {"401 Temperature Units", kFahrenheit}},
       Float(59), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", k6}, {"401 Temperature Units", kFahrenheit}},
       Float(0), 1},
  });
}

TEST(ProductChecks, EthanolReferenceTemperature) {
  // A tolerance shows: 15.005 passes and 15.02 fails in Celsius, so the allowed gap lies between
  // 0.005 and 0.02. Fahrenheit needs 59, and 15 fails there.
  ExpectRuleTable("Reference density must be at 15C or 59F for ethanol blends", {
      {"417 Reference Density's Temperature", {{"412 API Table", kEthanol}, {"401 Temperature Units", kCelsius}},
       Float(15), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", kEthanol}, {"401 Temperature Units", kCelsius}},
       Float(15.005), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", kEthanol}, {"401 Temperature Units", kCelsius}},
       Float(15.02), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", kEthanol}, {"401 Temperature Units", kFahrenheit}},
       Float(59), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", kEthanol}, {"401 Temperature Units", kFahrenheit}},
       Float(15), 3},
      // Zero takes the reference temperature.
      {"417 Reference Density's Temperature",
       {{"412 API Table", kEthanol}, {"401 Temperature Units", kFahrenheit}, {"402 Reference Temperature", 59}},
       Float(0), 1},
      {"417 Reference Density's Temperature",
       {{"412 API Table", kEthanol}, {"401 Temperature Units", kFahrenheit}, {"402 Reference Temperature", 60}},
       Float(0), 3},
      {"417 Reference Density's Temperature", {{"412 API Table", k6}, {"401 Temperature Units", kCelsius}},
       Float(20), 1},
  });
}

TEST(ProductChecks, AromaticReferenceTemperatureNeedsAromaticDensity) {
  // A non-zero temperature with Aromatic needs item 422 set (870 here); 0 passes without it.
  ExpectRuleTable("Ref Dens Temp used with aromatic mixtures only (used with aromatic dens #422)", {
      {"417 Reference Density's Temperature", {{"412 API Table", kAromatic}}, Float(15), 3},
      {"417 Reference Density's Temperature",
       {{"412 API Table", kAromatic}, {"422 Aromatic Hydrocarbon Ref Density", 870}}, Float(15), 1},
      {"417 Reference Density's Temperature", {{"412 API Table", kAromatic}}, Float(0), 1},
  });
}

TEST(ProductChecks, LiveDensityExcludesEnteredDensities) {
  // 4-20 mA function 2 or Comm 1 set to 7 counts as live density here too; an entered density of
  // zero passes beside it.
  ExpectRuleTable("Live density is configured", {
      {"422 Aromatic Hydrocarbon Ref Density", {{"411 4-20 ma Function", 2}}, Float(5), 3},
      {"422 Aromatic Hydrocarbon Ref Density", {}, Float(5), 1},
      {"423 Reference Density for C Tables", {{"701 Comm 1 Function", 7}}, Float(5), 3},
      {"423 Reference Density for C Tables", {{"701 Comm 1 Function", 7}}, Float(0), 1},
  });
}

TEST(ProductChecks, EthanolCoefficientsRequired) {
  // These rows set no API table, and a zero coefficient is still refused.
  ExpectRuleTable("A1,A2,A3 coefficients are required for PTB ethanol blends", {
      {"418 Ethanol A1 Coefficient", {}, Float(0), 3},
      {"418 Ethanol A1 Coefficient", {}, Float(0.5), 1},
      {"420 Ethanol A3 Coefficient", {}, Float(0), 3},
  });
}

TEST(ProductChecks, Tp15NeedsCorrectedDensity) {
  // Method 1 needs both units and a table: units 1 with table 6 passes, either alone fails, and
  // the C tables 6C and 54C fail with their units; method 0 passes.
  ExpectRuleTable("GPA TP-15 requires corrected density.", {
      {"521 Vapor Pressure Calc Method", {{"401 Temperature Units", 1}, {"412 API Table", k6}}, Byte(1), 1},
      {"521 Vapor Pressure Calc Method", {{"412 API Table", k6}}, Byte(1), 3},
      {"521 Vapor Pressure Calc Method", {{"401 Temperature Units", 1}}, Byte(1), 3},
      {"521 Vapor Pressure Calc Method", {{"401 Temperature Units", 1}, {"412 API Table", k6C}}, Byte(1), 3},
      {"521 Vapor Pressure Calc Method", {{"401 Temperature Units", 2}, {"412 API Table", k54C}}, Byte(1), 3},
      {"521 Vapor Pressure Calc Method", {}, Byte(0), 1},
  });
}

TEST(ProductChecks, VaporPressuresAscend) {
  // Checked from whichever pressure is set: 2 must lie strictly between 1 and 3, so 2 equal to 1
  // fails, as do 1 above 2 and 3 below 2; unset neighbours impose nothing.
  ExpectRuleTable("Vapor pressures must be entered in ascending order.", {
      {"524 Vapor Pressure 2", {{"522 Vapor Pressure 1", 20}, {"526 Vapor Pressure 3", 80}}, Float(50), 1},
      {"524 Vapor Pressure 2", {{"522 Vapor Pressure 1", 20}, {"526 Vapor Pressure 3", 80}}, Float(10), 3},
      {"524 Vapor Pressure 2", {{"522 Vapor Pressure 1", 20}, {"526 Vapor Pressure 3", 80}}, Float(90), 3},
      {"524 Vapor Pressure 2", {{"522 Vapor Pressure 1", 20}}, Float(20), 3},
      {"522 Vapor Pressure 1", {{"524 Vapor Pressure 2", 20}}, Float(30), 3},
      {"526 Vapor Pressure 3", {{"524 Vapor Pressure 2", 10}}, Float(5), 3},
      {"524 Vapor Pressure 2", {}, Float(50), 1},
  });
}

TEST(ProductChecks, VaporTemperatureNeedsItsPressure) {
  // Each temperature needs the pressure of its own index; 0 passes without it but -10 does not, so
  // only zero counts as unset.
  ExpectRuleTable("Corresponding vapor pressure not programmed.", {
      {"525 Vapor Press Temp 2", {{"524 Vapor Pressure 2", 20}}, Float(40), 1},
      {"525 Vapor Press Temp 2", {{"522 Vapor Pressure 1", 20}}, Float(40), 3},
      {"527 Vapor Press Temp 3", {}, Float(-10), 3},
      {"527 Vapor Press Temp 3", {}, Float(0), 1},
  });
}

TEST(ProductChecks, WhereProductSettingsApply) {
  struct Case {
    const char* item;
    std::vector<Setting> settings;
    bool applies;
  };
  // Traced: 413 and 414 are off with nothing set, the low density alarm on with live density; %H2O
  // applies with NH3 not 6, A2 with Ethanol, 421 with Aromatic, 423 with C tables; the RTD offset
  // follows RTD function 1, not 4-20 mA function 1; BP percent reduction applies with 4-20 mA
  // function 3 but not Pressure Units 2.
  const Case cases[] = {
      {"413 Reference Density", {}, false},
      {"417 Reference Density's Temperature", {{"412 API Table", k6}}, true},
      {"414 High Density Alarm", {}, false},
      {"415 Low Density Alarm", {{"411 4-20 ma Function", 2}}, true},
      {"416 % Weight H2O", {{"412 API Table", kNH3}}, true},
      {"416 % Weight H2O", {{"412 API Table", k6}}, false},
      {"419 Ethanol A2 Coefficient", {{"412 API Table", kEthanol}}, true},
      {"421 Aromatic Hydrocarbon Product", {{"412 API Table", kAromatic}}, true},
      {"422 Aromatic Hydrocarbon Ref Density", {{"412 API Table", kEthanol}}, false},
      {"423 Reference Density for C Tables", {{"412 API Table", k54C}}, true},
      {"423 Reference Density for C Tables", {{"412 API Table", k6}}, false},
      {"403 Maintenance Temperature", {{"401 Temperature Units", 1}}, true},
      {"402 Reference Temperature", {}, false},
      {"405 Low Temperature Alarm", {{"401 RTD Function", 1}}, true},
      {"404 High Temperature Alarm", {{"401 Temperature Units", 1}}, false},
      {"506 Ambient Pressure", {{"501 Pressure Units", 2}}, true},
      {"512 BP Percent Reduction", {{"411 4-20 ma Function", 3}}, true},
      {"512 BP Percent Reduction", {{"501 Pressure Units", 2}}, false},
      {"527 Vapor Press Temp 3", {{"501 Pressure Units", 1}}, true},
      {"402 Analog I/O 1 RTD Offset", {{"401 RTD Function", 1}}, true},
      {"402 Analog I/O 1 RTD Offset", {{"411 4-20 ma Function", 1}}, false},
      {"412 Analog I/O 2 (4-20ma) Low Value", {{"411 4-20 ma Function", 4}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // ImageWith gets only the case's own settings.
    EXPECT_EQ(AppliesIn(c.item, ImageWith(c.settings)), c.applies);
  }
}

}  // namespace
