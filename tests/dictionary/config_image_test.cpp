// The configuration image the checks read: each setting at its item's value location,
// little-endian, and the instances it holds.
#include <gtest/gtest.h>

#include <vector>

#include "dictionary/check_test_support.h"
#include "dictionary/config_image.h"

namespace {

std::vector<uint8_t> Bytes(const ConfigImage& image, std::size_t at, std::size_t n) {
  return std::vector<uint8_t>(image.area.begin() + at, image.area.begin() + at + n);
}

// Each value is stored little-endian at its offset. The timeout 300 (0x012C) gives 2C 01 at 352,
// and function 9 takes the next byte, 354, so the three expected bytes span two items. 1.5 as an
// IEEE float is 0x3FC00000, stored as 00 00 C0 3F, and the text is followed by its terminator.
TEST(ConfigImage, SettingsLieAtTheirValueLocations) {
  ConfigImage image;
  image.Set("721 IP Address", 0x0A000001u);          // type 8 at C+180
  image.Set("705 Comm 1 Timeout", 300);              // type 7 at C+352
  image.Set("701 Comm 1 Function", 9);               // type 6 at C+354
  image.Set("102 Pulse Out 1 Pulses/Amount", 1.5);   // type 4 at C+1872
  image.SetText(CatalogueItem("737 Summary Report Print Time"), "12:30P");  // text at C+2101
  EXPECT_EQ(Bytes(image, 180, 4), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x0A}));
  EXPECT_EQ(Bytes(image, 352, 3), (std::vector<uint8_t>{0x2C, 0x01, 0x09}));
  EXPECT_EQ(Bytes(image, 1872, 4), (std::vector<uint8_t>{0x00, 0x00, 0xC0, 0x3F}));
  EXPECT_EQ(Bytes(image, 2101, 7), (std::vector<uint8_t>{'1', '2', ':', '3', '0', 'P', 0}));

  // The typed readers must give back what the setters wrote, from the same locations.
  EXPECT_EQ(image.Whole("721 IP Address"), 0x0A000001u);
  EXPECT_EQ(image.Whole("705 Comm 1 Timeout"), 300u);
  EXPECT_EQ(image.Whole("701 Comm 1 Function"), 9u);
  EXPECT_EQ(image.Real("102 Pulse Out 1 Pulses/Amount"), 1.5);
  EXPECT_EQ(image.Text(CatalogueItem("737 Summary Report Print Time")), "12:30P");
}

// Whole truncates a real value toward its integer part (12.75 reads 12), and a negative setting
// reads back as 0.
TEST(ConfigImage, NumbersReadAcrossTypes) {
  ConfigImage image;
  image.Set("202 Low Flow Start Rate", 12.75);
  EXPECT_EQ(image.Whole("202 Low Flow Start Rate"), 12u);
  EXPECT_EQ(image.Real("202 Low Flow Start Rate"), 12.75);
  image.Set("202 Low Flow Start Rate", -4);
  EXPECT_EQ(image.Whole("202 Low Flow Start Rate"), 0u);
  // Real converts a whole-number item: 0.0 while unset, 77.0 after setting 77.
  EXPECT_EQ(image.Real("841 Add Injector 1 Address"), 0.0);
  image.Set("841 Add Injector 1 Address", 77);
  EXPECT_EQ(image.Real("841 Add Injector 1 Address"), 77.0);
  // A text item has no number, and a number item no text.
  EXPECT_EQ(image.Whole("737 Summary Report Print Time"), 0u);
  EXPECT_EQ(image.Text(CatalogueItem("841 Add Injector 1 Address")), "");
}

// Recipe items repeat every 54 bytes from 824, so recipe 3 of "001 Recipe Used" sits at 824 + 162
// = 986. Holds accepts first index 11 but refuses 12 and -1.
TEST(ConfigImage, RecipesByFirstIndexMetersAndProductsBySecond) {
  ConfigImage image;
  const DataItemDef& used = CatalogueItem("001 Recipe Used");
  image.Set(used, 1, 3);
  EXPECT_EQ(image.area[824 + 3 * 54], 1);
  EXPECT_EQ(image.Whole(used, 3), 1u);
  EXPECT_EQ(image.Whole(used, 2), 0u);
  EXPECT_TRUE(image.Holds(used, 11));
  EXPECT_FALSE(image.Holds(used, 12));
  EXPECT_FALSE(image.Holds(used, -1));

  // The area holds the arm's one meter and product.
  const DataItemDef& minimum = CatalogueItem("206 Minimum Flow Rate");
  EXPECT_TRUE(image.Holds(minimum, 0, 0));
  EXPECT_TRUE(image.Holds(minimum, 1, 0));
  EXPECT_FALSE(image.Holds(minimum, 0, 1));
  // A copy of the whole area shows that setting an instance the image does not hold writes no byte
  // anywhere.
  const auto before = image.area;
  image.Set(minimum, 50, 0, 1);
  EXPECT_EQ(image.area, before);
  image.Set(minimum, 50, 0, 0);
  // The unheld second index still reads 0.0 after the held one is set.
  EXPECT_EQ(image.Real(minimum, 0, 1), 0.0);
  EXPECT_EQ(image.Real(minimum, 0, 0), 50.0);
}

// The maximum of six characters cuts the longer text to "12:30P", and the terminator is written in
// the seventh byte, 2107.
TEST(ConfigImage, TextsStayWithinTheirMaximum) {
  ConfigImage image;
  const DataItemDef& time = CatalogueItem("737 Summary Report Print Time");
  image.SetText(time, "12:30PM and more");
  EXPECT_EQ(image.Text(time), "12:30P");
  EXPECT_EQ(image.area[2101 + 6], 0);
  // Bytes without a terminator read no further than the maximum.
  for (std::size_t i = 2101; i < 2112; ++i) image.area[i] = 'A';
  EXPECT_EQ(image.Text(time), "AAAAAA");
}

// Security level bytes live apart from the values; "301 K Factor" keeps its level at 1600. An item
// with no security byte ignores the setter and reads level 0.
TEST(ConfigImage, SecurityLevels) {
  ConfigImage image;
  image.SetSecurityLevel(CatalogueItem("301 K Factor"), 2);
  EXPECT_EQ(image.area[1600], 2);
  EXPECT_EQ(image.SecurityLevel(CatalogueItem("301 K Factor")), 2);
  const auto before = image.area;
  image.SetSecurityLevel(CatalogueItem("161 Level 1 Access Code"), 3);  // has no level
  EXPECT_EQ(image.area, before);
  EXPECT_EQ(image.SecurityLevel(CatalogueItem("161 Level 1 Access Code")), 0);
}

// Filling the area with 0xFF makes any read from it show. Run-data items and unknown names still
// read 0, and setting an unknown name leaves byte 0 untouched.
TEST(ConfigImage, ItemsItDoesNotHoldReadUnset) {
  ConfigImage image;
  image.area.fill(0xFF);
  EXPECT_EQ(image.Whole("101 Date{O}"), 0u);  // run data
  EXPECT_FALSE(image.Holds(CatalogueItem("101 Date{O}")));
  EXPECT_EQ(CatalogueItem("999 No Such Item").long_name, nullptr);
  EXPECT_EQ(image.Whole("999 No Such Item"), 0u);
  image.Set("999 No Such Item", 5);
  EXPECT_EQ(image.area[0], 0xFF);
}

}  // namespace
