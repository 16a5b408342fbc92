/*
 * Checks the report format validator and the helpers built on it. ValidateFormatString returns 0
 * for a format that suits the data type, and otherwise a code that indexes FormatCheckMessages.
 * RebuildItemFormat fills an item's stored "*" width and precision with its own values.
 * ItemSampleText renders the item's maximum with a proposed format, falling back to the rebuilt
 * one when the proposal is refused.
 */
#include "report/format_check.h"

#include <gtest/gtest.h>

#include "support/catalogue_lookup.h"

namespace {

// The codes show the checker's limits. Width or precision 81 gives 7, while 80 passes. An
// oversized number gives 2, an unfinished conversion gives 3, and "%%", "*" or a trailing "%"
// gives 1. Type 3 without the "l" modifier gives 4. Type 12 accepts even "%8.2q".
TEST(FormatCheck, ValidateFormatString) {
  struct {
    int data_type;
    const char* format;
    int result;
  } cases[] = {
      {4, "%8.2f", 0}, {4, "%.2f", 6}, {4, "%8.2d", 5}, {5, "%12.3e", 0},
      {3, "%8d", 4},   {3, "%8ld", 0}, {8, "%10lu", 0}, {8, "%10hu", 4}, {3, "%8f", 5},
      {1, "%5c", 0},   {6, "%3d", 0},  {9, "%1x", 0},   {6, "%3f", 5},
      {0, "%s", 0},    {0, "%d", 5},   {0, "%-99s", 0},  // the width reads as -99
      {2, "%81d", 7},  {4, "%81d", 7}, {4, "%8.81f", 7}, {7, "%80.80u", 0},
      {0, "abc", 1},   {7, "%%d", 1},  {7, "%*d", 1},    {4, "%8.2f%", 1},
      {7, "%123456789012d", 2}, {4, "Qty: %8.2f ea", 0},  // 13 characters still fit
      {7, "%8.2", 3},  {7, "%", 3},    {7, "%08d", 0},   {7, "%#x", 0}, {7, "%8z", 5},
      {7, "%_8d", 6},  {12, "%8.2f", 0}, {12, "%8.2q", 0},
      {7, "Qty %5u", 0}, {8, "%8l", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateFormatString(c.data_type, c.format), c.result) << c.data_type << " " << c.format;
  EXPECT_STREQ(FormatCheckMessages[4], "Missing required modifier.(ld for Long Integer?).");
  EXPECT_STREQ(FormatCheckMessages[6], "Illegal flag character - must be <SPACE>,+, or -");
}

TEST(FormatCheck, RebuildAndSampleText) {
  EnsureLiterals();
  DataItemDef def = *FindDefByName("Gross Volume (GV)", 16);
  std::memcpy(def.format, "%*.*f\0\0\0\0", sizeof def.format);
  def.type = kTypeFloat;
  def.width = 8;
  def.precision = 2;
  def.maximum = 999.99f;
  // The stars take width 8 and precision 2, giving "%8.2f"; likewise "%0*.*u" with 4 and 0 becomes
  // "%04.0u".
  EXPECT_EQ(RebuildItemFormat(def), "%8.2f");
  EXPECT_EQ(ItemSampleText(def, "%8.2f"), "  999.99");
  // Here 999.99 rounds to 1.0e+03, and the output is not padded to width 6 because it is already 7
  // characters long.
  EXPECT_EQ(ItemSampleText(def, "%6.1e"), "1.0e+03");
  // A format that does not suit the item is not applied: the rebuilt one stands in.
  EXPECT_EQ(ItemSampleText(def, "%s%n"), "  999.99");
  EXPECT_EQ(ItemSampleText(def, "%8d"), "  999.99");

  std::memcpy(def.format, "%0*.*u\0\0\0", sizeof def.format);
  def.type = kTypeU16;
  def.width = 4;
  def.precision = 0;
  def.maximum = 9999;
  EXPECT_EQ(RebuildItemFormat(def), "%04.0u");
  EXPECT_EQ(ItemSampleText(def, "%6u"), "  9999");

  // A text item shows its length of Ns.
  DataItemDef text = def;
  text.type = kTypeText;
  text.maximum = 5;
  // A text item's sample is one N per unit of maximum (5 here). When maximum is 0, the width (3)
  // is used instead.
  EXPECT_EQ(ItemSampleText(text, "%-7s|"), "NNNNN  |");
  text.maximum = 0;
  text.width = 3;
  EXPECT_EQ(ItemSampleText(text, "%s"), "NNN");

  // The type a format is checked against.
  EXPECT_EQ(FormatDataType(0, &def), kTypeU16);
  EXPECT_EQ(FormatDataType(1, &def), 0);
  EXPECT_EQ(FormatDataType(0, nullptr), 0);
}

}  // namespace
