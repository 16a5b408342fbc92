#include "equation/equation_check.h"

#include <vector>

#include "dictionary/c_locale.h"
#include "equation/equation_text.h"

namespace {
constexpr int kIndexOutOfRange = 4;
constexpr int kSyntaxError = 5;
constexpr int kTooManyOperations = 8;
constexpr int kMaxUserAlarm = 5;
constexpr char kCommentMark[] = ";  ";
constexpr char kIffNote[] = " (controller runs IFF as IF)";

std::string DescribeExpression(const std::string& expression) {
  std::string out;
  std::size_t i = 0;
  while (i < expression.size()) {
    while (i < expression.size() && expression[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < expression.size() && expression[i] != ' ') ++i;
    if (i == start) break;
    if (!out.empty()) out += ' ';
    out += DescribeEquationToken(expression.substr(start, i - start));
  }
  return out.empty() ? std::string("0") : out;
}

// Whether a user alarm line's leading number is one the line may name: the number as the
// controller gets it (a real as its single, which is also what the list shows, so
// 5.99999999 is 6.0), never negative, and read whole as it would be written out in full
// whatever form the list shows it in: 5.9 names alarm 5, 1E3 alarm 1000 and 0.0000075
// alarm 0, which stays allowed. A leading operator or register names none.
bool NamesAllowedAlarm(const CEquation& line) {
  if (IsUnaryToken(line.m_nOperator[0])) return true;
  double value = line.m_dValue[0];
  switch (line.m_nKind[0]) {
    case kOperandReal:
      if (FitsSingle(value)) value = static_cast<float>(value);
      break;
    case kOperandInteger:
      break;
    default:
      return true;
  }
  return !(value < 0) && WholeValue(value) <= kMaxUserAlarm;
}

// Two lines hold the same operands and operators; reals as the single the controller gets.
bool SameSlots(const CEquation& a, const CEquation& b) {
  for (int i = 0; i < CEquation::kSlots; ++i) {
    if (a.m_nKind[i] != b.m_nKind[i] || a.m_nOperator[i] != b.m_nOperator[i]) return false;
    if (a.m_nKind[i] == kOperandNone) continue;  // a value left in an empty slot means nothing
    const double x = a.m_dValue[i];
    const double y = b.m_dValue[i];
    const bool singles = a.m_nKind[i] == kOperandReal && FitsSingle(x) && FitsSingle(y);
    const bool same = singles ? static_cast<float>(x) == static_cast<float>(y) : x == y;
    if (!same) return false;
  }
  return true;
}
}  // namespace

std::string EquationErrorText(int code) {
  const char* text = code >= 0 && code < kEquationErrorCount ? EquationErrorTable[code] : "";
  return FormatC("Error %d - %s", code, text);
}

EquationCheck CheckEquationLine(CEquation& line, const std::string& expression, const EquationLineFinder& find) {
  EquationCheck check;
  if (line.IsComment()) {
    std::string text = expression;
    if (text.compare(0, 3, kCommentMark) != 0) text = kCommentMark + text;
    line.m_strText = text;
    check.valid = true;
    check.expression = expression;
    check.result = text;
    return check;
  }
  if (line.m_nType < 0 || line.m_nType >= kLineTypeCount) {
    check.result = EquationErrorText(2);
    return check;
  }

  std::string text = expression;
  if (const int error = line.ParseEquationText(text, find); error != 0) {
    check.result = EquationErrorText(error);
    return check;
  }
  const int type = line.m_nType;
  // Only a register target needs an operator slot for its assignment; a line not used (a
  // temporary read back that no line reads) is sent without one, as a temporary is.
  const bool assigned = type != kTypeTempBool && type != kTypeTempFloat && type != kTypeNotUsed;
  if (assigned && line.m_nOperator[3] != 0) {
    check.result = EquationErrorText(kTooManyOperations);
    return check;
  }

  check.expression = line.GetExpressionText();
  const std::string described = DescribeExpression(check.expression);
  const char* prefix = RegisterTypePrefixes[type];
  if (type <= kTypeUserFloat) {
    const int max = RegisterTypeMaxIndex[type];
    if (line.m_nNumber < 1 || line.m_nNumber > max) {
      check.result = FormatC("%s (Max range for %s is %d)", EquationErrorText(kIndexOutOfRange).c_str(), prefix, max);
      return check;
    }
    check.result = FormatC("%s%d = %s", prefix, line.m_nNumber, described.c_str());
  } else if (type == kTypeUserAlarm) {
    if (!NamesAllowedAlarm(line)) {
      check.result = FormatC("%s (%s)", EquationErrorText(kIndexOutOfRange).c_str(), "User Alarms 1-5 only");
      return check;
    }
    check.result = FormatC("%s %s", prefix, described.c_str());
  } else if (type >= kTypeTimer1 && type <= kTypeTimer8) {
    check.result = FormatC("%s%d = %s", prefix, line.m_nNumber, described.c_str());
  } else {
    check.result = FormatC("%s = %s", prefix, described.c_str());
  }
  // The controller has no IFF of its own: the line goes out with IF's operator code.
  for (int32_t op : line.m_nOperator)
    if (OperatorCode(op) == kTokIff) {
      check.result += kIffNote;
      break;
    }
  check.valid = true;
  return check;
}

EquationCheck CheckStoredEquationLine(CEquation& line, const EquationLineFinder& find) {
  const CEquation stored(line);
  EquationCheck check = CheckEquationLine(line, stored.GetExpressionText(), find);
  // Slots that their text does not show (an operand after a unary first operator, NOT as
  // an operator of its own after AND) would be lost or changed by the check without a word.
  if (check.valid && !stored.IsComment() && !SameSlots(stored, line)) {
    check.valid = false;
    check.expression.clear();
    check.result = EquationErrorText(kSyntaxError);
  }
  return check;
}
