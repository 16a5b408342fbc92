/*
 * Tests the checks a new value passes before it is sent. Time strings are validated and their
 * letter upper-cased in place. Number ranges and text lengths come from the item's definition.
 * Dotted IP addresses convert to and from a decimal value text, and three alarm bits pack into a
 * number. Option rows and help ids of coded items are also covered. Definitions and records are
 * found by long name, and CheckNewValue may rewrite the string it is given, so tests compare that
 * string after the call as well as the refusal returned.
 */
#include "views/value_edit_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "link/ip_address.h"
#include "support/comma_locale.h"
#include "views/views_test_support.h"

namespace {

class ValueEditChecks : public ::testing::Test {
 protected:
  // Every test of this fixture calls EnsureLiterals first.
  void SetUp() override { EnsureLiterals(); }
};

TEST_F(ValueEditChecks, TimeStrings) {
  // `after` is the string as left by the call: a valid one gets its letter upper-cased, while an
  // invalid one stays as typed.
  struct Case {
    const char* in;
    bool valid;
    const char* after;
  };
  // P takes hours only up to 12 ("12:59p" passes, "13:00P" fails), while M takes 00 to 23
  // ("00:00m" passes, "24:00M" fails). A blank before the letter is kept and still accepted.
  const Case cases[] = {
      {"08:30A", true, "08:30A"},   {"23:15M", true, "23:15M"},   {"13:00P", false, "13:00P"},
      {"08:30a", true, "08:30A"},   {"12:59p", true, "12:59P"},   {"00:00m", true, "00:00M"},
      {"24:00M", false, "24:00M"},  {"12:60A", false, "12:60A"},  {"08:30", false, "08:30"},
      {"08.30A", false, "08.30A"},  {"0830AM", false, "0830AM"},  {"08:30X", false, "08:30X"},
      {"08:30 p", true, "08:30 P"}, {"-1:30A", false, "-1:30A"},  {"", false, ""},
      // The letter is searched from the sixth character on, so an early one does not count.
      {"A8:30", false, "A8:30"},
  };
  for (const Case& c : cases) {
    // A copy, because the check may rewrite its argument.
    std::string t = c.in;
    EXPECT_EQ(IsValidTimeString(t), c.valid) << c.in;
    EXPECT_EQ(t, c.after) << c.in;
  }
}

TEST_F(ValueEditChecks, TimeCheckBelongsToThePrintTimeCode) {
  // Only the print time code gets the time check; 732 is refused by its type and 121 by its code.
  EXPECT_TRUE(NeedsTimeStringCheck(*FindDefByName("737 Summary Report Print Time")));
  EXPECT_FALSE(NeedsTimeStringCheck(*FindDefByName("732 Report Total Resolution")));  // not text
  EXPECT_FALSE(NeedsTimeStringCheck(*FindDefByName("121 Position ID")));

  const DataItemDef& time = *FindDefByName("737 Summary Report Print Time");
  std::string t = "07:05p";
  // No refusal, and the lower-case letter was rewritten in place.
  EXPECT_EQ(CheckNewValue(time, t), std::nullopt);
  EXPECT_EQ(t, "07:05P");
  t = "25:00M";
  // An hour of 25 fails the time check, which refuses with kTimeStringMessage.
  EXPECT_EQ(CheckNewValue(time, t), std::string(kTimeStringMessage));
  t = "07:05PM!";  // the length check comes first
  EXPECT_EQ(CheckNewValue(time, t), "Enter no more than 6 characters.");
}

TEST_F(ValueEditChecks, NumberRangeAndTextLength) {
  // The trailing comments give each definition's limits, which the refusal messages repeat.
  const DataItemDef& pulses = *FindDefByName("102 Pulse Out 1 Pulses/Amount");  // 0 to 999.99
  const DataItemDef& diag = *FindDefByName("165 Level for Diagnostics Dir.");   // 1 to 3
  const DataItemDef& text = *FindDefByName("112 Flow Rate Descriptor");         // 3 characters
  struct Case {
    const DataItemDef* def;
    const char* in;
    // std::nullopt means the value is accepted; otherwise the message shown to the user.
    std::optional<std::string> refusal;
  };
  // Exponents, hex, inf, nan, a comma, a lone sign or point and trailing letters are all refused.
  // Surrounding blanks, a leading sign, a bare trailing point and "-0" (equal to the lower limit
  // 0) pass.
  const Case cases[] = {
      {&pulses, "999.99", std::nullopt},
      {&pulses, "0", std::nullopt},
      {&pulses, "1000", "Enter a number between 0 and 999.99."},
      {&pulses, "-0.5", "Enter a number between 0 and 999.99."},
      // Only a whole plain decimal number passes: the text goes to the controller as it is.
      {&pulses, "abc", "Enter a number between 0 and 999.99."},
      {&pulses, "12abc", "Enter a number between 0 and 999.99."},
      {&pulses, "12 SY 111 9", "Enter a number between 0 and 999.99."},
      {&pulses, "", "Enter a number between 0 and 999.99."},
      {&pulses, " ", "Enter a number between 0 and 999.99."},
      {&pulses, "1e2", "Enter a number between 0 and 999.99."},
      {&pulses, "0x10", "Enter a number between 0 and 999.99."},
      {&pulses, "inf", "Enter a number between 0 and 999.99."},
      {&pulses, "nan", "Enter a number between 0 and 999.99."},
      {&pulses, "1.2.3", "Enter a number between 0 and 999.99."},
      {&pulses, "+", "Enter a number between 0 and 999.99."},
      {&pulses, ".", "Enter a number between 0 and 999.99."},
      {&pulses, "12,5", "Enter a number between 0 and 999.99."},
      {&pulses, " 25\t", std::nullopt},
      {&pulses, "+.5", std::nullopt},
      {&pulses, "12.", std::nullopt},
      {&pulses, "-0", std::nullopt},
      {&diag, "abc", "Enter a number between 1 and 3."},
      {&diag, "2", std::nullopt},
      {&text, "GPM", std::nullopt},
      {&text, "", std::nullopt},
      {&text, "GPMX", "Enter no more than 3 characters."},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(CheckNewValue(*c.def, t), c.refusal) << c.def->long_name << " " << c.in;
  }
  // An accepted number is sent without the blanks around it; a text keeps its own.
  std::string number = " 25\t";
  // The accepted number is trimmed in place: " 25\t" becomes "25".
  EXPECT_EQ(CheckNewValue(pulses, number), std::nullopt);
  EXPECT_EQ(number, "25");
  std::string words = " A ";
  EXPECT_EQ(CheckNewValue(text, words), std::nullopt);
  EXPECT_EQ(words, " A ");
}

TEST_F(ValueEditChecks, NumbersReadAndShowInTheCLocale) {
  // With CommaLocale active, a dot still reads as the decimal point and the message still prints
  // 999.99 with a dot; the test is skipped where it cannot be activated.
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma locale";
  EXPECT_EQ(CheckNumberRange("999.5", 0, 999.99f), std::nullopt);
  EXPECT_EQ(CheckNumberRange("1000.5", 0, 999.99f), "Enter a number between 0 and 999.99.");
}

TEST_F(ValueEditChecks, IpAddresses) {
  // The value text is the address as one decimal number, first octet highest: 192·16777216 +
  // 168·65536 + 1·256 + 1 = 3232235777. Leading zeros still read as 0.
  EXPECT_EQ(DottedAddress(IpAddressFromValueText("3232235777")), "192.168.1.1");
  EXPECT_EQ(DottedAddress(IpAddressFromValueText("0000000000")), "0.0.0.0");
  EXPECT_EQ(DottedAddress(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(IpValueText(*ParseDottedIp("10.0.0.5")), "167772165");
  EXPECT_EQ(IpValueText(*ParseDottedIp("255.255.255.255")), "4294967295");
  EXPECT_EQ(ParseDottedIp("192.168.1.1"), 3232235777u);
  // Refused: three octets, an octet over 255, a trailing dot, an empty octet, a leading blank,
  // letters, and an octet of more than three digits.
  for (const char* bad : {"10.0.0", "10.0.0.256", "10.0.0.5.", "10..0.5", " 10.0.0.5", "a.b.c.d", "10.0.0.0005"})
    EXPECT_EQ(ParseDottedIp(bad), std::nullopt) << bad;
}

TEST_F(ValueEditChecks, AlarmBits) {
  struct Case {
    const char* value;
    std::array<bool, 3> bits;
  };
  // Bit i of the number sets element i: 5 is 101 in binary, so elements 0 and 2. 13 is 1101, whose
  // bit 3 is dropped. An empty text gives all false.
  const Case cases[] = {{"5", {true, false, true}},  {"0", {false, false, false}}, {"7", {true, true, true}},
                        {"2", {false, true, false}}, {"13", {true, false, true}},  {"", {false, false, false}}};
  for (const Case& c : cases) EXPECT_EQ(AlarmBitsFromValueText(c.value), c.bits) << c.value;
  EXPECT_EQ(AlarmValueText({true, false, true}), "5");
  EXPECT_EQ(AlarmValueText({false, true, true}), "6");
  // A value with bits above 2 comes back with bits 0 to 2 only.
  EXPECT_EQ(AlarmValueText(AlarmBitsFromValueText("13")), "5");
}

TEST_F(ValueEditChecks, OptionRowsRunFromZeroToTheMaximum) {
  const DataItemDef& input = *FindDefByName("201 Input 1 (DC)");  // maximum 17, width 2
  const std::vector<std::string> rows = OptionRows(input);
  // Rows run from 0 to the maximum inclusive, so 17 gives 18 rows, each the code zero-padded to
  // the width, a blank and the text.
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], "00 NA");
  EXPECT_EQ(rows[1], "01 Security");
  EXPECT_EQ(rows[17].substr(0, 3), "17 ");
  EXPECT_STREQ(OptionText(input, 1), "Security");
  // Codes outside 0 to the maximum, and any item without options, give nullptr.
  EXPECT_EQ(OptionText(input, 18), nullptr);
  EXPECT_EQ(OptionText(input, -1), nullptr);
  EXPECT_EQ(OptionText(*FindDefByName("102 Pulse Out 1 Pulses/Amount"), 0), nullptr);
  EXPECT_TRUE(OptionRows(*FindDefByName("102 Pulse Out 1 Pulses/Amount")).empty());
}

TEST_F(ValueEditChecks, HelpIdsByFolderCategory) {
  ConfigDocument doc;
  // The id is a base chosen by the record's folder category plus its code: 10000 + 102 and 11000 +
  // 232.
  EXPECT_EQ(CodeHelpId(*FindRecord(doc, "102 Pulse Out 1 Pulses/Amount")), 10102);
  EXPECT_EQ(CodeHelpId(*FindRecord(doc, "232 Start after Stop Delay")), 11232);
  // Slot 16's head record takes base 15000.
  const DBParam* recipe = doc.m_pFolderHead[16];
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(CodeHelpId(*recipe), 15000 + ShortNameCode(*recipe->m_pDef));
}

}  // namespace
