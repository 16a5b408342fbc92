/*
 * Holds the working text table and fills it at start-up from the factory table. The copy is
 * accepted only when the last slot carries the end marker text; otherwise an assertion line is
 * printed and false is returned.
 */
#include "dictionary/literals.h"

#include <cstdio>
#include <cstring>

const char* LiteralTable[kLiteralCount] = {};

void PrintAssertion(const char* source, unsigned line) {
  std::fflush(nullptr);
  std::fprintf(stderr, "\nAssertion failed: %s, line %u\n", source, line);
  std::fflush(stderr);
}

bool InitLiteralsFrom(const char* table[kLiteralCount], const char* const defaults[kLiteralCount]) {
  std::memcpy(table, defaults, kLiteralCount * sizeof(table[0]));
  const char* marker = table[kEndMarkerSlot];
  if (marker != nullptr && std::strcmp(marker, kEndMarkerText) == 0) return true;
  PrintAssertion("literals", 2707);
  return false;
}

bool InitLiterals() { return InitLiteralsFrom(LiteralTable, DefaultLiterals); }
