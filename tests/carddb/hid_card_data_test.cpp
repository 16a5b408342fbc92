// HID 26-bit card data: the parity of the extended code, and the ID both ways.
#include <gtest/gtest.h>

#include "carddb/hid_card_data.h"

TEST(HidCardData, FormatsWithTheParityAsExtendedCode) {
  struct Case {
    uint32_t facility;
    uint32_t card;
    const char* id;
  } cases[] = {
      {7, 0, "003070000"},          // three set bits: odd
      {0, 0x1000, "003001000"},     // one set bit of the card's top four
      {0, 0, "002000000"},
      {255, 65535, "002FFFFFF"},    // 8 + 4 set bits
      {0, 0x0FFF, "002000FFF"},     // the card's low twelve bits do not count
      {0x81, 0x3000, "002813000"},  // 2 + 2
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatHidCardData(c.facility, c.card), c.id);
    HidCardData back = ParseHidCardData(c.id);
    EXPECT_EQ(back.facility_code, c.facility) << c.id;
    EXPECT_EQ(back.card_number, c.card) << c.id;
  }
}

TEST(HidCardData, ParsesIdsOfAnyShape) {
  struct Case {
    const char* id;
    uint32_t extended, facility, card;
  } cases[] = {
      {"002070000", 3, 7, 0},          // the extended code is worked out again
      {"002070007", 3, 7, 7},
      {"FFF00ABCD", 2, 0, 0xABCD},
      {"1234", 0, 0, 0},               // 4 characters or fewer: all zero
      {"", 0, 0, 0},
      {"00207", 3, 7, 0},
      {"0020712345", 2, 7, 0x12345},   // past 65535: the dialog refuses it
      {"002070012G5", 3, 7, 0x12},     // reading stops at the first other character
      {"002G70000", 2, 0, 0},
      {"0020FFFFFFFFFFFFFFFF", 2, 0x0F, 0xFFFFFFFF},  // saturates
  };
  for (const Case& c : cases) {
    HidCardData d = ParseHidCardData(c.id);
    EXPECT_EQ(d.extended_code, c.extended) << c.id;
    EXPECT_EQ(d.facility_code, c.facility) << c.id;
    EXPECT_EQ(d.card_number, c.card) << c.id;
  }
}
