// A driver card record as the controller keeps it: one line of text, "<ID>,<field 1>,
// <field 2>,<field 3>,<PIN>". The ID is the card's raw data in upper-case hexadecimal
// digits and the PIN has at least four decimal digits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxCardRecords = 1000;
// The records with their terminating zero bytes fill at most this much of the card image.
inline constexpr std::size_t kMaxCardDatabaseBytes = 65535;
// A line of the card database file; longer lines are not records of ours.
inline constexpr std::size_t kMaxCardLineLength = 255;

// Field n (from 0) of a record: after n commas, up to the next comma, leading blanks
// removed. Empty when the record has fewer than n commas.
std::string GetCardField(std::string_view record, int n);

// The PIN of a record: its field 4 read as an unsigned decimal number (the digits at its
// start; 0 when there are none). Saturates instead of wrapping.
unsigned long CardPin(std::string_view record);

// The record of an edited card: the key without leading blanks and in upper case, the
// three fields and the PIN as "%04d".
std::string MakeCardRecord(std::string_view key, std::string_view field1, std::string_view field2,
                           std::string_view field3, unsigned pin);

// The text without leading blanks.
std::string_view SkipBlanks(std::string_view text);
