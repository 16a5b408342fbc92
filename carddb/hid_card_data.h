// HID proximity card data in the standard 26-bit format, as the card database keeps a
// card's ID: nine upper-case hexadecimal digits, "%03X%02X%04X" of the extended code,
// the facility code and the card number. The extended code carries the parity of the
// facility code and the top four bits of the card number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char kDefaultHidCardData[] = "002070000";

struct HidCardData {
  uint32_t extended_code = 0;
  uint32_t facility_code = 0;
  uint32_t card_number = 0;
};

// 2 when the set bits among the facility code's bits 0-7 and the card number's bits
// 12-15 are even in number, 3 when odd.
uint32_t HidExtendedCode(uint32_t facility_code, uint32_t card_number);

// Splits an ID: all zero when it is shorter than 5 characters. Otherwise the facility
// code is characters 3-4 and the card number characters 5 on, each read as hexadecimal
// up to the first other character (the card number saturates); the extended code is the
// parity value, whatever the text held.
HidCardData ParseHidCardData(std::string_view text);

// The ID of a facility code and card number, with its parity as the extended code.
std::string FormatHidCardData(uint32_t facility_code, uint32_t card_number);
