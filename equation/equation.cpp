/*
 * Turns the operand and operator slots of a CEquation line into text, counts the bytes its
 * constants take, and checks each slot for a sound kind and value. An operand slot pairs a kind in
 * m_nKind with a double in m_dValue, which WholeValue turns into an integer for every kind except
 * real. An operator slot holds a token code with an optional kNotFollows flag. GetExpressionText
 * walks the operator slots in order and asks GetOperandText for each operand.
 */
#include "equation/equation.h"

#include <cmath>
#include <limits>

#include "dictionary/c_locale.h"

CEquation::CEquation() = default;

int64_t WholeValue(double value) {
  // NaN gives 0, and values beyond ±9e18 are clamped, because converting an out-of-range double to
  // int64_t is undefined.
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.0e18;
  if (value >= kLimit) return static_cast<int64_t>(kLimit);
  if (value <= -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(value);
}

bool FitsSingle(double value) {
  // Half a unit in the last place above the largest single rounds up to infinity.
  return std::fabs(value) < 0x1.ffffffp127;
}

std::string FormatReal(double value) {
  std::string text;
  // Tries 6 to 9 significant digits and keeps the first text that reads back as the same float;
  // 0.1 stops at 6 digits as 0.1. A value too large for a float keeps its 6-digit text.
  for (int digits = 6; digits <= 9; ++digits) {
    text = FormatC("%.*G", digits, value);
    if (!FitsSingle(value)) return text;
    const double back = StrToDoubleC(text.c_str(), nullptr);
    if (FitsSingle(back) && static_cast<float>(back) == static_cast<float>(value)) break;
  }
  // Without a point or an exponent a whole number up to 255 would read back as an integer.
  if (text.find_first_of(".E") == std::string::npos && value >= 0 && value <= 255) text += ".0";
  return text;
}

std::string CEquation::GetOperandText(int index) const {
  if (index < 0 || index >= kSlots) return {};
  const double v = m_dValue[index];
  const int64_t whole = WholeValue(v);
  switch (m_nKind[index]) {
    case kOperandConstant:
      // A constant's value is the index of its name; an index outside the table gives empty text.
      return whole >= 0 && whole < kNamedConstantCount ? NamedConstantNames[whole] : "";
    case kOperandInteger:
      return FormatC("%lld", static_cast<long long>(whole));
    case kOperandReal:
      return FormatReal(v);
    case kOperandRegister:
      // A register prints as @ and eight zero-padded digits, so 42 becomes @00000042.
      return FormatC("@%08lu", static_cast<unsigned long>(static_cast<uint32_t>(whole)));
    case kOperandUser: {
      // The value packs the type times 256 plus a number. For example, 519 is type 2, number 7,
      // shown as the type 2 prefix followed by 7.
      const int64_t type = whole / 256;
      if (type < 0 || type >= kLineTypeCount) return {};
      return FormatC("%s%d", RegisterTypePrefixes[type], static_cast<int>(whole % 256));
    }
    case kOperandTempBool:
      return FormatC("%s%lld", RegisterTypePrefixes[kTypeTempBool], static_cast<long long>(whole));
    case kOperandTempFloat:
      return FormatC("%s%lld", RegisterTypePrefixes[kTypeTempFloat], static_cast<long long>(whole));
    default:
      return {};
  }
}

namespace {
std::string OperatorText(int op) {
  const int code = OperatorCode(op);
  // Codes at or past kOperatorCount show as nothing.
  return code < kOperatorCount ? EquationTokenTable[code].text : "";
}

// Walks the right-hand side of a line that has an operator in text order, calling
// operand(slot) and op(operator) for each piece shown. A unary operator stored after
// another operator (NOT after IF, a unary after a comparison) stands before that
// operator's operand.
template <class Operand, class Operator>
void WalkExpression(const int32_t (&ops)[CEquation::kSlots], Operand operand, Operator op) {
  int j = 0;
  for (int k = 0; k < CEquation::kSlots && ops[k] != 0 && ops[k] != kTokAssign; ++k) {
    // For example, AND followed by a unary NOT gives operand 0, AND, NOT, operand 1. A line that
    // opens with a unary operator has no leading operand.
    if (k == 0 && !IsUnaryToken(ops[0])) operand(j++);
    op(ops[k]);
    if (k + 1 < CEquation::kSlots && IsUnaryToken(ops[k + 1])) op(ops[++k]);
    operand(j++);
  }
}
}  // namespace

std::string CEquation::GetExpressionText() const {
  // A comment line loses its leading semicolon and two spaces when they are present; any other
  // comment comes back whole.
  if (IsComment()) return m_strText.compare(0, 3, ";  ") == 0 ? m_strText.substr(3) : m_strText;
  // With no operator, the expression is operand 0 alone; with the assignment as the first
  // operator, there is none.
  if (m_nOperator[0] == 0) return GetOperandText(0);
  if (m_nOperator[0] == kTokAssign) return {};
  std::string out;
  WalkExpression(
      m_nOperator, [&](int slot) { out += GetOperandText(slot) + " "; },
      [&](int op) {
        out += OperatorText(op) + " ";
        // The kNotFollows flag adds NOT after the operator. Every piece, including the last, ends
        // with a space.
        if (op & kNotFollows) out += "NOT ";
      });
  return out;
}

int CEquation::CountConstantBytes() const {
  int bytes = 0;
  // Counting stops at the first empty operand. A constant below 4 takes 1 byte and any other
  // constant 4, an integer 1, a real 4, and other kinds none. For example, constant 2, integer 7
  // and real 1.5 give 6.
  for (int i = 0; i < kSlots && m_nKind[i] != kOperandNone; ++i) {
    switch (m_nKind[i]) {
      case kOperandConstant:
        bytes += WholeValue(m_dValue[i]) < 4 ? 1 : 4;
        break;
      case kOperandInteger:
        bytes += 1;
        break;
      case kOperandReal:
        bytes += 4;
        break;
      default:
        break;
    }
  }
  return bytes;
}

namespace {

bool IsWhole(double v, double lo, double hi) { return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi; }

bool OperandIsSound(int32_t kind, double v) {
  switch (kind) {
    case kOperandNone:
      return true;
    case kOperandConstant:
      return IsWhole(v, 0, kNamedConstantCount - 1);
    case kOperandInteger:
      return IsWhole(v, 0, 255);
    case kOperandReal:
      return true;
    case kOperandRegister:
      return IsWhole(v, 0, 4294967295.0);
    case kOperandUser: {
      // The value must be whole and at most kLineTypeCount times 256, and its type (the value
      // divided by 256) must be user bool, user float or timer 1.
      if (!IsWhole(v, 0, kLineTypeCount * 256.0)) return false;
      const int type = static_cast<int>(v) / 256;
      return type == kTypeUserBool || type == kTypeUserFloat || type == kTypeTimer1;
    }
    case kOperandTempBool:
    case kOperandTempFloat:
      return IsWhole(v, -32768, 32767);
    default:
      return false;
  }
}

bool OperatorIsSound(int32_t op) {
  // Only the low byte and the kNotFollows bits may be set, and the code must be below
  // kOperatorCount.
  return op >= 0 && (op & ~(0xFF | kNotFollows)) == 0 && OperatorCode(op) < kOperatorCount;
}

}  // namespace

bool HasSoundSlots(const CEquation& line) {
  // Every slot is checked, not only those up to the first empty operand.
  for (int i = 0; i < CEquation::kSlots; ++i)
    if (!OperandIsSound(line.m_nKind[i], line.m_dValue[i]) || !OperatorIsSound(line.m_nOperator[i])) return false;
  return true;
}

int CEquation::UsedOperandSlots() const {
  int n = 0;
  for (int i = 0; i < kSlots; ++i)
    if (m_nKind[i] != kOperandNone) n = i + 1;
  return n;
}

int CEquation::UsedOperatorSlots() const {
  int m = 0;
  // Only the first four operator slots are scanned.
  for (int i = 0; i < 4; ++i)
    if (m_nOperator[i] != 0) m = i + 1;
  return m;
}
