// The controller's texts: the constant factory table and the working table that every
// definition record, option list and check list points into.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLiteralCount = 1804;
inline constexpr std::size_t kEndMarkerSlot = 1803;
inline constexpr const char kEndMarkerText[] = "LAST LITERAL";

// The maker's company name: the text of slot 1747 and the settings' company key.
inline constexpr const char kCompanyName[] = "Corrant Controls";

extern const char* const DefaultLiterals[];

// Writable so that records can hold the address of a slot and read it at the moment of use.
extern const char* LiteralTable[kLiteralCount];

// A reference to one text: the address of a slot of LiteralTable, or null for "no text".
using LiteralRef = const char* const*;

// Writes "\nAssertion failed: <source>, line <line>\n" to stderr, flushing around it.
void PrintAssertion(const char* source, unsigned line);

// Fills `table` from `defaults` and checks the end marker; on a bad marker prints the
// assertion line and returns false, and the caller must not go on.
bool InitLiteralsFrom(const char* table[kLiteralCount], const char* const defaults[kLiteralCount]);

// Start-up: fills LiteralTable from DefaultLiterals. False means the program must end.
bool InitLiterals();

// The text a reference points at, or null.
inline const char* LiteralText(LiteralRef ref) { return ref ? *ref : nullptr; }
