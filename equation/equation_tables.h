// The vocabulary of an equation line: target types with their register prefixes, the
// operator tokens and their controller codes, the named constants and the error texts.
#pragma once

#include <cstdint>

#include "dictionary/data_item.h"

// Target types (`EquationLineType`), the index of the tables below.
enum EquationLineType : int {
  kTypeTempBool = 0,
  kTypeUserBool = 1,
  kTypeTempFloat = 2,
  kTypeUserFloat = 3,
  kTypeDigOut1 = 4,
  kTypeDigOut6 = 9,
  kTypeUserAlarm = 10,
  kTypeTimer1 = 11,
  kTypeTimer8 = 18,
  kTypeComment = 19,
  kTypeNotUsed = 20,
};
inline constexpr int kLineTypeCount = 21;

extern const char* const RegisterTypePrefixes[kLineTypeCount];
extern const char* const RegisterTypeDescriptions[kLineTypeCount];
extern const int16_t RegisterTypeMaxIndex[20];
extern const DataItemId RegisterTypeDeviceCode[20];

// Token codes of `EquationTokenTable`. Codes 0-26 are operators; 27 is empty and ends the
// operator search; 28-33 are the named constants.
enum EquationToken : int {
  kTokNull = 0,
  kTokAssign = 1,
  kTokNot = 2,
  kTokAnd = 3,
  kTokXor = 4,
  kTokOr = 5,
  kTokIf = 6,
  kTokIff = 7,
  kTokEndIf = 8,
  kTokMinus = 16,
  kTokAnop = 26,
};
inline constexpr int kOperatorCount = 27;
inline constexpr int kTokenCount = 34;
// Set on an operator when NOT follows it (AND NOT, OR NOT, XOR NOT).
inline constexpr int kNotFollows = 0x100;

// Classes of a token for the parser.
enum TokenClass : int {
  kClassNone = 0,
  kClassLogical = 1,
  kClassBoolOperand = 2,
  kClassArithmetic = 3,
  kClassFloatOperand = 4,
  kClassComparison = 5,
  kClassIf = 6,
  kClassRegisterOperand = 7,
};

struct EquationTokenEntry {
  const char* text;
  int token_class;
};
extern const EquationTokenEntry EquationTokenTable[kTokenCount];

// The controller's operator code of each token code 0-27 (entry 27 is none).
extern const uint8_t DeviceOpcodeTable[28];

inline constexpr int kNamedConstantCount = 6;
extern const char* const NamedConstantNames[kNamedConstantCount];
extern const double NamedConstantValues[kNamedConstantCount];

inline constexpr int kEquationErrorCount = 13;
extern const char* const EquationErrorTable[kEquationErrorCount];

// True for NOT, ABS, SQRT, SQR, LN and LOG; the NOT-follows bit is ignored.
bool IsUnaryToken(int op);

// The operator's token code without the NOT-follows bit.
inline int OperatorCode(int op) { return op & 0xFF; }
