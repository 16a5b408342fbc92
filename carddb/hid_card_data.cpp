/*
 * Converts between a nine-digit hexadecimal card ID and its three numbers. Parsing reads fixed
 * character positions, and formatting recomputes the extended code. A parse followed by a format
 * therefore replaces any stored extended code with the parity value.
 */
#include "carddb/hid_card_data.h"

#include <bit>
#include <limits>

#include "dictionary/c_locale.h"

namespace {

// The hexadecimal number at the start of `text`, saturating.
uint32_t LeadingHex(std::string_view text) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  uint32_t value = 0;
  for (char c : text) {
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else break;
    // Once value exceeds 0x0FFFFFFF another shift would lose bits, so it sticks at 0xFFFFFFFF.
    // "123456789" saturates at its ninth digit, for example.
    value = value > (kMax >> 4) ? kMax : (value << 4) | digit;
  }
  return value;
}

}  // namespace

uint32_t HidExtendedCode(uint32_t facility_code, uint32_t card_number) {
  // For example, facility code 0x07 (3 bits) and card number 0x1000 (1 bit) give 4 bits, which is
  // even, so the code is 2.
  const int bits = std::popcount(facility_code & 0xFFu) + std::popcount(card_number & 0xF000u);
  return bits % 2 == 0 ? 2 : 3;
}

HidCardData ParseHidCardData(std::string_view text) {
  HidCardData data;
  if (text.size() < 5) return data;
  data.facility_code = LeadingHex(text.substr(3, 2));
  data.card_number = LeadingHex(text.substr(5));
  data.extended_code = HidExtendedCode(data.facility_code, data.card_number);
  return data;
}

std::string FormatHidCardData(uint32_t facility_code, uint32_t card_number) {
  return FormatC("%03X%02X%04X", HidExtendedCode(facility_code, card_number), facility_code, card_number);
}
