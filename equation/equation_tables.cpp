/*
 * Defines the lookup tables that the parser and the text normaliser index by line type, token
 * code, constant index or error code. Positions matter, since each index is an enum value from the
 * header.
 */
#include "equation/equation_tables.h"

// Prefixes are matched from the start of a token in this order and the first match wins. Every
// TIMER token therefore resolves to kTypeTimer1, and the parser takes the number after it (1-8) as
// the timer.
const char* const RegisterTypePrefixes[kLineTypeCount] = {
    "TEMPBOOL", "USERBOOL", "TEMPFLOAT", "USERFLOAT", "DIGOUT1", "DIGOUT2",         "DIGOUT3",
    "DIGOUT4",  "DIGOUT5",  "DIGOUT6",   "Set User Alarm", "TIMER", "TIMER",        "TIMER",
    "TIMER",    "TIMER",    "TIMER",     "TIMER",          "TIMER", "<COMMENT>",    "<NOT USED>",
};

const char* const RegisterTypeDescriptions[kLineTypeCount] = {
    "Temporary BOOLEAN storage (used in later line)",
    "User BOOLEAN register (accessible via comm, etc.)",
    "Temporary FLOAT storage (used in later line)",
    "User FLOAT register (accessible via comm, etc.)",
    "Digital Output #1 (DC)",
    "Digital Output #2 (DC)",
    "Digital Output #3 (AC)",
    "Digital Output #4 (AC)",
    "Digital Output #5 (AC)",
    "Digital Output #6 (AC)",
    "User Alarm",
    "Timer #1 (100ms)",
    "Timer #2 (100ms)",
    "Timer #3 (1 sec)",
    "Timer #4 (1 sec)",
    "Timer #5 (1 min)",
    "Timer #6 (1 min)",
    "Timer #7 (1 hr)",
    "Timer #8 (1 hr)",
    "Comment Only",
    "Not Used <invalid>",
};

// This table and the next cover types 0-19 only; kTypeNotUsed has no entry.
const int16_t RegisterTypeMaxIndex[20] = {50, 50, 50, 50, 1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const DataItemId RegisterTypeDeviceCode[20] = {
    0,          0x061F0000, 0,          0x041F0000, 0x091E0003, 0x091E0004, 0x091E0005,
    0x091E0006, 0x091E0007, 0x091E0008, 0x061D0000, 0x071D0000, 0x071D0100, 0x071D0200,
    0x071D0300, 0x071D0400, 0x071D0500, 0x071D0600, 0x071D0700, 0,
};

// The index is the token code. FindOperator and NormaliseEquationText search only codes below
// kOperatorCount, so the empty entry 27 and the constants after it are never taken as operators.
// The constants 28-33 keep the order of NamedConstantNames.
const EquationTokenEntry EquationTokenTable[kTokenCount] = {
    {"NULL", kClassArithmetic},  {":=", kClassArithmetic},    {"NOT", kClassLogical},
    {"AND", kClassLogical},      {"XOR", kClassLogical},      {"OR", kClassLogical},
    {"IF", kClassIf},            {"IFF", kClassComparison},   {"ENDIF", kClassComparison},
    {"!=", kClassComparison},    {"<=", kClassComparison},    {">=", kClassComparison},
    {">", kClassComparison},     {"<", kClassComparison},     {"=", kClassComparison},
    {"+", kClassArithmetic},     {"-", kClassArithmetic},     {"*", kClassArithmetic},
    {"/", kClassArithmetic},     {"POW", kClassArithmetic},   {"ABS", kClassArithmetic},
    {"SQRT", kClassArithmetic},  {"SQR", kClassArithmetic},   {"EXP", kClassArithmetic},
    {"LN", kClassArithmetic},    {"LOG", kClassArithmetic},   {"ANOP", kClassArithmetic},
    {"", kClassNone},            {"TRUE", kClassBoolOperand}, {"FALSE", kClassBoolOperand},
    {"ON", kClassBoolOperand},   {"OFF", kClassBoolOperand},  {"PI", kClassFloatOperand},
    {"E", kClassFloatOperand},
};

const uint8_t DeviceOpcodeTable[28] = {
    0x00, 0x02, 0x0B, 0x15, 0x17, 0x16, 0x0C, 0x0C, 0x0E, 0x2A, 0x2D, 0x2E, 0x2B, 0x2C,
    0x29, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x51, 0x53, 0x52, 0x54, 0x55, 0x56, 0x57, 0x00,
};

// The parser stores a constant by its index here, not its value, and treats indexes 0-3 as boolean
// and 4-5 as float. The order must therefore stay TRUE, FALSE, ON, OFF before PI, E, in step with
// NamedConstantValues.
const char* const NamedConstantNames[kNamedConstantCount] = {"TRUE", "FALSE", "ON", "OFF", "PI", "E"};
const double NamedConstantValues[kNamedConstantCount] = {1, 0, 1, 0, 3.14159265359, 2.718281828459};

// Indexed by the parser's return code, from kParseOk at 0 through kOperatorBeforeIf at 10.
const char* const EquationErrorTable[kEquationErrorCount] = {
    "PARSE OK",
    "NO VALUE SPECIFIED",
    "UNRECOGNIZED ENTRY",
    "INVALID REGISTER ID",
    "INDEX OUT OF RANGE",
    "SYNTAX ERROR",
    "MISSING OPERAND",
    "ILLEGAL BOOLEAN ARGUMENT",
    "MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED",
    "TEMP USED BEFORE DEFINITION",
    "NO OPERATORS ALLOWED BEFORE IF",
    "ERROR READING FILE",
    "ERROR WRITING TO FILE",
};

bool IsUnaryToken(int op) {
  // Masking off kNotFollows means AND NOT (0x103) gives 3 and is not unary, while NOT (2) is.
  switch (OperatorCode(op)) {
    case 2:
    case 20:
    case 21:
    case 22:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}
