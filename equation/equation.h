// One line of an equation set: a target (type and number), a disable flag and an
// expression of at most five operands and four operators, packed from slot 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "equation/equation_tables.h"

// What an operand slot holds (`OperandKind`), and what its value means.
enum OperandKind : int32_t {
  kOperandNone = 0,
  kOperandConstant = 1,   // named constant: index 0-5 of NamedConstantNames
  kOperandInteger = 2,    // whole number 0-255
  kOperandReal = 3,       // any number
  kOperandRegister = 4,   // a DataItemId, instance offset from 1
  kOperandUser = 5,       // type * 256 + number (USERBOOL, USERFLOAT, TIMER)
  kOperandTempBool = 6,   // number
  kOperandTempFloat = 7,  // number
};
inline constexpr int kOperandKindCount = 8;

// The position (from 1, among the set's lines that are not comments) of the first line
// with this target, 0 when there is none. The set a line belongs to passes it in.
using EquationLineFinder = std::function<int(int type, int number)>;

class CEquation {
 public:
  static constexpr int kSlots = 5;

  // An empty line: type 0, number 0, nothing in its slots, enabled, "New Equation".
  CEquation();
  CEquation(const CEquation&) = default;
  CEquation& operator=(const CEquation&) = default;

  void Copy(const CEquation& other) { *this = other; }
  void Disable() { m_bDisabled = 1; }
  bool IsComment() const { return m_nType == kTypeComment; }

  // Fills operands and operators from a normalised expression and returns an error code of
  // EquationErrorTable (0 = success). `text` is upper-cased in place. After a failure the
  // slots hold what was stored before the failing token, so callers parse into a copy.
  int ParseEquationText(std::string& text, const EquationLineFinder& find);

  // The text of one operand, and of the whole right-hand side (a trailing blank after the
  // last operand when the line has an operator).
  std::string GetOperandText(int index) const;
  std::string GetExpressionText() const;

  // Bytes the line's constants take in the constant pools of the controller's image.
  int CountConstantBytes() const;

  // Operand slots up to the last used one, and operator slots 0-3 the same way.
  int UsedOperandSlots() const;
  int UsedOperatorSlots() const;

  bool operator==(const CEquation&) const = default;

  std::string m_strText = "New Equation";  // the text the list shows
  int32_t m_nType = 0;
  int16_t m_nNumber = 0;
  int32_t m_bDisabled = 0;
  double m_dValue[kSlots] = {};
  int32_t m_nKind[kSlots] = {};
  int32_t m_nOperator[kSlots] = {};
};

// Whether a line's slots from a file or the clipboard can be shown, checked and compiled
// without any table lookup or number conversion going astray: known kinds, operators and
// constants, whole numbers where a number is printed as one, user registers of the types
// the parser makes. Numbers outside the parser's ranges pass; the line's check refuses them.
bool HasSoundSlots(const CEquation& line);

// Whether a real keeps a finite value as the single-precision number the controller gets.
bool FitsSingle(double value);

// A real as the shortest text that reads back to the same single-precision value ("%G"
// wherever six digits suffice), and never as a text that would read back as an integer
// operand: 5 is "5.0".
std::string FormatReal(double value);

// A stored value as a whole number, truncated toward zero; 0 for a value that is not a
// number, limits for values beyond them.
int64_t WholeValue(double value);
