// The parser of an equation line's expression (CEquation::ParseEquationText).
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/c_locale.h"
#include "dictionary/data_item.h"
#include "equation/equation.h"

namespace {

enum ParseError {
  kParseOk = 0,
  kNoValue = 1,
  kUnrecognized = 2,
  kBadRegisterId = 3,
  kIndexOutOfRange = 4,
  kSyntaxError = 5,
  kMissingOperand = 6,
  kTooManyOperations = 8,
  kTempUndefined = 9,
  kOperatorBeforeIf = 10,
};

bool IsOperatorClass(int c) {
  return c == kClassLogical || c == kClassArithmetic || c == kClassComparison || c == kClassIf;
}
bool IsOperandClass(int c) {
  return c == kClassBoolOperand || c == kClassFloatOperand || c == kClassRegisterOperand;
}

std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

int FindOperator(const std::string& token) {
  for (int code = 0; code < kOperatorCount; ++code)
    if (token == EquationTokenTable[code].text) return code;
  return -1;
}

int FindNamedConstant(const std::string& token) {
  for (int i = 0; i < kNamedConstantCount; ++i)
    if (token == NamedConstantNames[i]) return i;
  return -1;
}

int FindRegisterPrefix(const std::string& token) {
  for (int type = 0; type < kLineTypeCount; ++type) {
    const char* prefix = RegisterTypePrefixes[type];
    if (token.compare(0, std::strlen(prefix), prefix) == 0) return type;
  }
  return -1;
}

// The number after a register prefix as the C library's atoi reads it (sign, digits,
// anything after them ignored), held at the limits of a 16-bit number instead of wrapping.
int RegisterNumber(std::string_view rest) {
  std::size_t i = 0;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  long value = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
    value = value * 10 + (rest[i] - '0');
    if (value > 100000) value = 100000;
  }
  if (negative) value = -value;
  if (value > SHRT_MAX) return SHRT_MAX;
  if (value < SHRT_MIN) return SHRT_MIN;
  return static_cast<int>(value);
}

// A decimal number: sign, digits with at most one point, an optional exponent. Text such
// as "0X1F", "INF" or "NAN" that the C library would also read is not a number here.
bool IsDecimalNumber(const std::string& token) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < token.size(); ++i) {
    if (token[i] >= '0' && token[i] <= '9') {
      ++digits;
    } else if (token[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < token.size() && token[i] == 'E') {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    int exponent_digits = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == token.size();
}

// The id of an "@" token, or false when the rest is not wholly a decimal number that
// fits 32 bits.
bool ParseRegisterId(const std::string& token, uint32_t* id) {
  if (token.size() < 2 || token.size() > 11) return false;
  uint64_t value = 0;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    value = value * 10 + static_cast<uint64_t>(token[i] - '0');
  }
  if (value > 0xFFFFFFFFu) return false;
  *id = static_cast<uint32_t>(value);
  return true;
}

bool IsKnownRegister(uint32_t id) {
  if ((id >> 24) == 0) return false;
  const DataItemDef* def = FindDataItemDef(id);
  if (!def) return false;
  const unsigned offset = id & 0xFFu;
  if (def->instance_count == 0) return offset == 0;
  return offset >= 1 && offset <= def->instance_count;
}

}  // namespace

int CEquation::ParseEquationText(std::string& text, const EquationLineFinder& find) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<std::string> tokens = SplitAtSpaces(text);
  if (tokens.empty()) return kNoValue;

  int n = 0;  // operands met
  int m = 0;  // operators met
  int lone_nots = 0;
  int previous = kClassNone;
  int first = kClassNone;
  bool previous_was_not = false;

  auto store_operand = [&](int32_t kind, double value) {
    if (n < kSlots) {
      m_nKind[n] = kind;
      m_dValue[n] = value;
    }
    ++n;
  };
  auto store_operator = [&](int32_t code) {
    if (m < kSlots) m_nOperator[m] = code;
    ++m;
  };

  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string& token = tokens[t];
    int cls = kClassNone;
    bool unary = false;
    bool is_not = false;

    if (const int code = FindOperator(token); code >= 0) {
      // NULL is the empty operator slot and ":=" the assignment the compiler adds: neither
      // can be typed, and stored they would silently drop the rest of the line.
      if (code == kTokNull || code == kTokAssign) return kUnrecognized;
      is_not = code == kTokNot;
      if (is_not && previous == kClassLogical) {
        // NOT after AND, OR or XOR joins it; a second NOT has nothing to join.
        if (previous_was_not) return kMissingOperand;
        if (m >= 1 && m - 1 < kSlots) m_nOperator[m - 1] |= kNotFollows;
        previous = kClassLogical;
        previous_was_not = true;
        if (t == 0) first = kClassLogical;
        continue;
      }
      store_operator(code);
      if (is_not) ++lone_nots;
      if (code == kTokIf && m != 1) return kOperatorBeforeIf;
      cls = EquationTokenTable[code].token_class;
      unary = IsUnaryToken(code);
    } else if (const int index = FindNamedConstant(token); index >= 0) {
      store_operand(kOperandConstant, index);
      cls = index < 4 ? kClassBoolOperand : kClassFloatOperand;
    } else if (const int type = FindRegisterPrefix(token); type >= 0) {
      if ((type >= kTypeDigOut1 && type <= kTypeUserAlarm) || type == kTypeComment || type == kTypeNotUsed)
        return kUnrecognized;
      const int number = RegisterNumber(std::string_view(token).substr(std::strlen(RegisterTypePrefixes[type])));
      if (type == kTypeTempBool || type == kTypeTempFloat) {
        if (!find || find(type, number) == 0) return kTempUndefined;
        const bool is_bool = type == kTypeTempBool;
        store_operand(is_bool ? kOperandTempBool : kOperandTempFloat, number);
        cls = is_bool ? kClassBoolOperand : kClassFloatOperand;
      } else {
        const int max = type == kTypeTimer1 ? 8 : 50;
        if (number < 1 || number > max) return kIndexOutOfRange;
        store_operand(kOperandUser, type * 256 + number);
        cls = kClassRegisterOperand;
      }
    } else if (token[0] == '@') {
      uint32_t id = 0;
      if (!ParseRegisterId(token, &id)) return kUnrecognized;
      if (!IsKnownRegister(id)) return kBadRegisterId;
      store_operand(kOperandRegister, id);
      cls = kClassRegisterOperand;
    } else {
      if (!IsDecimalNumber(token)) return kUnrecognized;
      char* end = nullptr;
      const double value = StrToDoubleC(token.c_str(), &end);
      if (end != token.c_str() + token.size()) return kUnrecognized;
      // The controller holds a real as a single: a number beyond its range is none.
      if (!FitsSingle(value)) return kUnrecognized;
      if (value >= 0 && value <= 255 && value == std::floor(value) && token.find('.') == std::string::npos) {
        store_operand(kOperandInteger, value);
        cls = kClassBoolOperand;
      } else if (value < 0 && IsOperandClass(previous)) {
        // "USERFLOAT1 -1" is a subtraction.
        store_operator(kTokMinus);
        previous = kClassArithmetic;
        store_operand(kOperandReal, -value);
        cls = kClassFloatOperand;
      } else {
        store_operand(kOperandReal, value);
        cls = kClassFloatOperand;
      }
    }

    if (IsOperatorClass(cls)) {
      if (previous == kClassIf) {
        // After IF only NOT may come before the condition.
        if (!(cls == kClassLogical && unary)) return kMissingOperand;
      } else if (previous == kClassComparison && unary) {
        // A comparison's right side may begin with a unary operator (> NOT, >= ABS).
      } else if (IsOperatorClass(previous)) {
        return kMissingOperand;
      } else if (unary && IsOperandClass(previous)) {
        return kSyntaxError;
      }
    } else if (IsOperandClass(previous)) {
      return kSyntaxError;
    }
    previous = cls;
    previous_was_not = is_not;
    if (t == 0) first = cls;
  }

  if (IsOperatorClass(previous)) return kMissingOperand;
  if (IsOperatorClass(first) && !IsUnaryToken(m_nOperator[0])) return kMissingOperand;
  if (m > 4) {
    m_nOperator[4] = 0;
    return kTooManyOperations;
  }
  if (n == m + 1 && lone_nots > 0) return kSyntaxError;
  for (int i = n; i < kSlots; ++i) {
    m_nKind[i] = kOperandNone;
    m_dValue[i] = 0;
  }
  for (int i = m; i < kSlots; ++i) m_nOperator[i] = 0;
  return kParseOk;
}
