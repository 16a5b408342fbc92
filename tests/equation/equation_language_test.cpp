#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation/equation.h"
#include "equation/equation_check.h"
#include "equation/equation_doc.h"
#include "equation/equation_text.h"
#include "equation_test_support.h"

namespace {

std::string Normalised(const std::string& typed, int type = kTypeUserFloat) {
  CEquation line;
  line.m_nType = type;
  std::string text = typed;
  NormaliseEquationText(line, text);
  return text;
}

TEST(EquationNormalise, SeparatesOperatorsWhereTheParserNeedsIt) {
  const struct {
    const char* typed;
    const char* normalised;
  } cases[] = {
      {"5+USERFLOAT1", "5 + USERFLOAT1"},
      {"PI*2", "PI * 2"},
      {"-5", "-5"},
      {"3-5", "3 -5"},
      {"USERFLOAT1+2", "USERFLOAT1 + 2"},
      {"userbool1 and not userbool2", "USERBOOL1 AND NOT USERBOOL2"},
      {"USERFLOAT1>=5", "USERFLOAT1 >= 5"},
      // A name ending in a letter other than a named constant keeps the operator.
      {"TEMPBOOL1 OR(USERBOOL1)", "TEMPBOOL1 OR (USERBOOL1)"},
      // Kept whole: a longer operator that begins with a shorter one, an exponent's sign.
      {"SQRT USERFLOAT1", "SQRT USERFLOAT1"},
      {"5 IFF USERBOOL1", "5 IFF USERBOOL1"},
      {"2*1E-5", "2 * 1E-5"},
      {"2.5E+3+1", "2.5E+3 + 1"},
      // The constant E followed by a subtraction is still split.
      {"E-5", "E -5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalised(c.typed), c.normalised) << c.typed;
  EXPECT_EQ(Normalised("keep 5+5 as typed", kTypeComment), "keep 5+5 as typed");
}

// A set with TEMPBOOL 2 and TEMPFLOAT 1 defined.
class EquationParse : public ::testing::Test {
 protected:
  void SetUp() override {
    AddLine(doc, kTypeTempBool, 2, "USERBOOL1");
    AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1");
  }
  int Parse(const std::string& text, CEquation* out = nullptr) {
    CEquation line;
    line.m_nType = kTypeUserFloat;
    line.m_nNumber = 1;
    std::string t = text;
    const int error = line.ParseEquationText(t, doc.Finder());
    if (out) *out = line;
    return error;
  }
  CEquationDoc doc;
};

TEST_F(EquationParse, ErrorCodes) {
  EnsureLiterals();
  const struct {
    const char* text;
    int error;
  } cases[] = {
      {"USERFLOAT1 + 2", 0},
      {"", 1},
      {"   ", 1},
      {"FOO", 2},
      {"DIGOUT1", 2},
      {"Set", 2},
      {"@1234X", 2},
      {"5.5.5", 2},
      {"0X10", 2},
      {"INF", 2},
      {"@102694912", 3},  // User Boolean Register without its instance offset
      {"@16777216", 3},   // no such item
      {"@000001", 3},     // no type byte
      {"USERBOOL0", 4},
      {"USERBOOL51", 4},
      {"TIMER9", 4},
      {"USERBOOL65537", 4},  // not read as USERBOOL1
      {"USERBOOL1 NOT USERBOOL2", 5},
      {"USERBOOL1 USERBOOL2", 5},
      {"USERFLOAT1 + ABS USERFLOAT2", 6},
      {"IF USERBOOL1", 6},
      {"USERFLOAT1 +", 6},
      {"+ USERFLOAT1", 6},
      {"USERFLOAT1 + * 2", 6},
      {"USERBOOL1 + 2 IF USERBOOL2", 10},
      {"1 + 2 + 3 + 4 + 5 + 6", 8},
      {"TEMPBOOL3", 9},
      {"TEMPFLOAT2", 9},
      {"TEMPBOOL2 AND TEMPFLOAT1", 0},
      // Refused although the language's rules would let them pass (the list could not show
      // them): NOT NOT, comparisons without an operand on each side, a unary operator
      // between two operands.
      {"NOT NOT USERBOOL1", 6},
      {"USERBOOL1 AND NOT NOT USERBOOL2", 6},
      {"> USERFLOAT1", 6},
      {"USERFLOAT1 >", 6},
      {"USERFLOAT1 > > 5", 6},
      {"USERFLOAT1 + > 5", 6},
      {"5 IF > USERBOOL1", 6},
      {"> 5", 6},
      {"USERFLOAT1 ABS USERFLOAT2", 5},
      {"USERFLOAT1 LOG USERFLOAT2", 5},
      // A comparison's right side may begin with a unary operator; after IF only NOT may.
      {"USERBOOL1 > NOT USERBOOL2", 0},
      {"USERFLOAT1 > ABS USERFLOAT2", 0},
      {"USERFLOAT1 <= LOG USERFLOAT2 + 1", 0},
      {"USERBOOL1 = NOT NOT USERBOOL2", 6},
      {"USERFLOAT1 > ABS NOT USERBOOL2", 6},
      {"5 IF ABS USERFLOAT1", 6},
      {"USERFLOAT1 > NOT", 6},
      // Reals the controller's single precision cannot hold.
      {"3.4E+38", 0},
      {"3.5E+38", 2},
      {"-1E+39", 2},
      {"1E+999", 2},
      // The empty operator and the assignment are no operators of a typed line.
      {"TRUE NULL ON", 2},
      {"USERBOOL1 := 5", 2},
      {":=", 2},
      {"NULL", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.error) << '"' << c.text << '"';
}

TEST_F(EquationParse, StoresOperandsAndOperators) {
  CEquation line;
  ASSERT_EQ(Parse("USERBOOL1 AND NOT USERBOOL2", &line), 0);
  EXPECT_EQ(line.m_nOperator[0], 3 | 0x100);
  EXPECT_EQ(line.m_nOperator[1], 0);
  EXPECT_EQ(line.m_nKind[0], kOperandUser);
  EXPECT_EQ(line.m_dValue[0], 1 * 256 + 1);
  EXPECT_EQ(line.m_dValue[1], 1 * 256 + 2);

  ASSERT_EQ(Parse("NOT USERBOOL1", &line), 0);
  EXPECT_EQ(line.m_nOperator[0], 2);

  ASSERT_EQ(Parse("5 IF NOT USERBOOL1", &line), 0);
  EXPECT_EQ(line.m_nOperator[0], 6);
  EXPECT_EQ(line.m_nOperator[1], 2);

  // Integers are 0-255 without a point; anything else is a real.
  const struct {
    const char* text;
    int kind;
    double value;
  } numbers[] = {{"5", kOperandInteger, 5}, {"5.0", kOperandReal, 5}, {"256", kOperandReal, 256},
                 {"-1", kOperandReal, -1},  {"TRUE", kOperandConstant, 0}, {"E", kOperandConstant, 5},
                 {"TIMER3", kOperandUser, 11 * 256 + 3}, {"TEMPBOOL2", kOperandTempBool, 2},
                 {"@102694915", kOperandRegister, 102694915}};
  for (const auto& n : numbers) {
    ASSERT_EQ(Parse(n.text, &line), 0) << n.text;
    EXPECT_EQ(line.m_nKind[0], n.kind) << n.text;
    EXPECT_EQ(line.m_dValue[0], n.value) << n.text;
    EXPECT_EQ(line.m_nOperator[0], 0) << n.text;
  }

  // A negative number after an operand is a subtraction of its absolute value.
  ASSERT_EQ(Parse("USERFLOAT1 -1", &line), 0);
  EXPECT_EQ(line.m_nOperator[0], 16);
  EXPECT_EQ(line.m_nKind[1], kOperandReal);
  EXPECT_EQ(line.m_dValue[1], 1);

  // Five operators: the fifth slot is cleared again.
  EXPECT_EQ(Parse("1 + 2 + 3 + 4 + 5 + 6", &line), 8);
  EXPECT_EQ(line.m_nOperator[4], 0);
}

TEST(EquationText, RealsKeepTheirSinglePrecisionValueAndStayReal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1.5"},          {0.1, "0.1"},          {2.5, "2.5"},           {1.2345678, "1.2345678"},
      {5.0, "5.0"},          {0.0, "0.0"},          {100.0, "100.0"},       {256.0, "256"},
      {1e10, "1E+10"},       {1e-5, "1E-05"},       {3.14159265359, "3.1415927"}, {16777217.0, "16777217"},
      {123456.7, "123456.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << c.value;

  // A refresh reads the text back: the real stays a real with the same single value.
  CEquationDoc doc;
  CEquation& line = AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1 * 1.2345678 + 5.0");
  for (int round = 0; round < 3; ++round) {
    const EquationCheck check = CheckEquationLine(line, line.GetExpressionText(), doc.Finder());
    ASSERT_TRUE(check.valid) << check.result;
  }
  EXPECT_EQ(line.GetExpressionText(), "USERFLOAT1 * 1.2345678 + 5.0 ");
  EXPECT_EQ(line.m_nKind[2], kOperandReal);
  EXPECT_EQ(static_cast<float>(line.m_dValue[1]), 1.2345678f);
}

TEST(EquationText, ExpressionTextOfEachShape) {
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 2, "USERBOOL1");
  const struct {
    const char* typed;
    const char* rendered;
  } cases[] = {
      {"USERFLOAT1", "USERFLOAT1"},
      {"USERFLOAT1+2", "USERFLOAT1 + 2 "},
      {"ABS USERFLOAT1 * 2", "ABS USERFLOAT1 * 2 "},
      {"NOT TEMPBOOL2", "NOT TEMPBOOL2 "},
      {"USERBOOL1 AND NOT USERBOOL2", "USERBOOL1 AND NOT USERBOOL2 "},
      {"5 IF NOT USERBOOL1", "5 IF NOT USERBOOL1 "},
      {"5 IF USERBOOL1 AND TEMPBOOL2", "5 IF USERBOOL1 AND TEMPBOOL2 "},
      {"PI * @102694915", "PI * @102694915 "},
      {"TIMER3 > 10", "TIMER3 > 10 "},
      {"USERFLOAT1 > NOT USERBOOL1", "USERFLOAT1 > NOT USERBOOL1 "},
      {"5 IF USERFLOAT1 >= ABS USERFLOAT2 * 2", "5 IF USERFLOAT1 >= ABS USERFLOAT2 * 2 "},
      {"5 IF NOT USERBOOL1 = LOG USERFLOAT2", "5 IF NOT USERBOOL1 = LOG USERFLOAT2 "},
  };
  for (const auto& c : cases) {
    CEquation& line = AddLine(doc, kTypeTempFloat, 1, c.typed);
    EXPECT_EQ(line.GetExpressionText(), c.rendered) << c.typed;
    doc.m_lines.pop_back();
  }
}

TEST(EquationCheck, ResultTexts) {
  EnsureLiterals();
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 3, "USERBOOL1");
  const struct {
    int type;
    int number;
    const char* expression;
    bool valid;
    const char* result;
  } cases[] = {
      {kTypeUserFloat, 1, "USERFLOAT1 + 2", true, "USERFLOAT1 = USERFLOAT1 + 2"},
      {kTypeTempBool, 51, "USERBOOL1", false, "Error 4 - INDEX OUT OF RANGE (Max range for TEMPBOOL is 50)"},
      {kTypeUserBool, 0, "USERBOOL1", false, "Error 4 - INDEX OUT OF RANGE (Max range for USERBOOL is 50)"},
      {kTypeUserAlarm, 0, "7", false, "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)"},
      {kTypeUserAlarm, 0, "5", true, "Set User Alarm 5"},
      {kTypeUserAlarm, 0, "7 IF USERBOOL1", false, "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)"},
      // A real names the alarm of its whole part, however the list shows it.
      {kTypeUserAlarm, 0, "1234567 >= USERFLOAT1 < 25", false, "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)"},
      {kTypeUserAlarm, 0, "-2E+06 >= USERFLOAT1", false, "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)"},
      {kTypeUserAlarm, 0, "7.5 IF USERBOOL1", false, "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)"},
      {kTypeUserAlarm, 0, "NOT 7", true, "Set User Alarm NOT 7"},
      {kTypeDigOut1 + 2, 3, "TEMPBOOL3", true, "DIGOUT3 = TEMPBOOL3"},
      {kTypeTimer1 + 2, 3, "60", true, "TIMER3 = 60"},
      {kTypeNotUsed, 10, "1", true, "<NOT USED> = 1"},
      {kTypeUserBool, 4, "TEMPBOOL9", false, "Error 9 - TEMP USED BEFORE DEFINITION"},
      {kTypeUserFloat, 2, "1 + 2 + 3 + 4 + 5", false, "Error 8 - MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED"},
      {kTypeTempFloat, 2, "1 + 2 + 3 + 4 + 5", true, "TEMPFLOAT2 = 1 + 2 + 3 + 4 + 5"},
      // A line not used is sent without an assignment, as a temporary is.
      {kTypeNotUsed, 10, "1 + 2 + 3 + 4 + 5", true, "<NOT USED> = 1 + 2 + 3 + 4 + 5"},
      {kTypeTempBool, 2, "USERBOOL1 IFF USERBOOL2", true,
       "TEMPBOOL2 = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)"},
      {kTypeUserBool, 2, "@102694915 AND TRUE", true, "USERBOOL2 = User Data(3) User Boolean Register AND TRUE"},
      {kTypeUserFloat, 2, "@119341056", true, "USERFLOAT2 = System Commands Tenth Second Timer Set"},
      {kTypeComment, 1, "check the pumps", true, ";  check the pumps"},
      {kTypeComment, 1, ";  marked once", true, ";  marked once"},
  };
  for (const auto& c : cases) {
    CEquation line;
    line.m_nType = c.type;
    line.m_nNumber = static_cast<int16_t>(c.number);
    const EquationCheck check = CheckEquationLine(line, c.expression, doc.Finder());
    EXPECT_EQ(check.valid, c.valid) << c.expression;
    EXPECT_EQ(check.result, c.result) << c.expression;
  }
}

// A user alarm line names the alarm of the number it begins with, as the controller gets
// it, read whole as it would be written out in full, whatever form the list shows it in
// ("%G" writes 1000000 as 1E+06); no alarm number is negative. A line that is accepted
// shows the number that was checked.
TEST(EquationCheck, AlarmLineNamesAlarmsOneToFiveOnly) {
  constexpr const char* kRefused = "Error 4 - INDEX OUT OF RANGE (User Alarms 1-5 only)";
  const struct {
    const char* expression;
    const char* result;  // worked from the rule: 0 <= whole part of the leading number <= 5
  } cases[] = {
      {"1", "Set User Alarm 1"},                  // integer: 1
      {"5", "Set User Alarm 5"},
      {"0", "Set User Alarm 0"},                  // zero stays allowed
      {"6", kRefused},
      {"255", kRefused},                          // the largest integer operand
      {"6.0", kRefused},                          // real: 6
      {"6.5", kRefused},                          // 6
      {"5.9", "Set User Alarm 5.9"},              // 5
      {"5.999999", "Set User Alarm 5.999999"},    // 5: the single keeps it below 6
      {"5.99999999", kRefused},                   // the single is 6, and the list shows 6.0
      {"5.99999999 IF USERBOOL1", kRefused},
      {"300", kRefused},                          // above 255, so a real: 300
      {"1E3", kRefused},                          // 1000
      {"1E6", kRefused},                          // 1000000, listed as 1E+06
      {"1000000", kRefused},                      // the same number typed in full
      {"9999999 IF USERBOOL1", kRefused},         // listed as 1E+07
      {"1234567 >= USERFLOAT1", kRefused},        // listed as 1234567 (1.23457E+06 by "%G")
      {"1000 >= USERFLOAT1", kRefused},
      {"6E+06", kRefused},
      {"0.0000075", "Set User Alarm 7.5E-06"},    // 0.0000075: 0, though "%G" writes 7.5E-06
      {"-1", kRefused},                           // negative: no alarm
      {"-0.5", kRefused},                         // negative, though its whole part is 0
      {"-7", kRefused},
      {"-1E6 >= USERFLOAT1", kRefused},           // -1000000
      {"-0.5 IF USERBOOL1", kRefused},
      {"7.5 IF USERBOOL1", kRefused},             // the IF form's value leads
      {"5.5 IF USERBOOL1", "Set User Alarm 5.5 IF USERBOOL1"},
      {"NOT 7", "Set User Alarm NOT 7"},          // a leading operator names none
      {"USERFLOAT1 + 7", "Set User Alarm USERFLOAT1 + 7"},       // nor does a register
      {"PI * 9", "Set User Alarm PI * 9"},        // nor a named constant
  };
  EnsureLiterals();
  for (const auto& c : cases) {
    CEquation line;
    line.m_nType = kTypeUserAlarm;
    const EquationCheck check = CheckEquationLine(line, c.expression, {});
    EXPECT_EQ(check.valid, c.result != kRefused) << c.expression;
    EXPECT_EQ(check.result, c.result) << c.expression;
  }
}

// Lines as a file or the clipboard may hold them: the list, the editor and a dump check
// the line as stored, and a line whose text does not carry all its slots is an error
// rather than a line that silently computes something else.
TEST(EquationCheck, StoredLineMustReadBackAsItIs) {
  EnsureLiterals();
  const int32_t uf1 = kTypeUserFloat * 256 + 1;
  const int32_t uf2 = kTypeUserFloat * 256 + 2;
  const struct {
    const char* what;
    int32_t ops[3];
    int operands;  // USERFLOAT1, USERFLOAT2, USERFLOAT1 ...
    const char* result;
  } cases[] = {
      {"LOG between two operands", {25, 0, 0}, 2, "Error 5 - SYNTAX ERROR"},
      {"NOT stored apart after AND", {3, 2, 0}, 2, "Error 5 - SYNTAX ERROR"},
      {"an operand past the last operator", {15, 0, 0}, 3, "Error 5 - SYNTAX ERROR"},
      {"two operands, no operator", {0, 0, 0}, 2, "Error 5 - SYNTAX ERROR"},
      {"a unary after a comparison", {12, 20, 0}, 2, "USERFLOAT3 = USERFLOAT1 > ABS USERFLOAT2"},
      {"AND NOT as one operator", {3 | kNotFollows, 0, 0}, 2, "USERFLOAT3 = USERFLOAT1 AND NOT USERFLOAT2"},
  };
  for (const auto& c : cases) {
    CEquation line;
    line.m_nType = kTypeUserFloat;
    line.m_nNumber = 3;
    for (int k = 0; k < 3; ++k) line.m_nOperator[k] = c.ops[k];
    for (int j = 0; j < c.operands; ++j) {
      line.m_nKind[j] = kOperandUser;
      line.m_dValue[j] = j % 2 ? uf2 : uf1;
    }
    CEquation copy(line);
    const EquationCheck check = CheckStoredEquationLine(copy, {});
    EXPECT_EQ(check.result, c.result) << c.what;
    EXPECT_EQ(check.valid, c.result[0] != 'E') << c.what;
  }
  // A value left in an empty slot, as a file may hold one, changes nothing.
  CEquation leftover;
  leftover.m_nType = kTypeTempFloat;
  leftover.m_nNumber = 1;
  leftover.m_nKind[0] = kOperandUser;
  leftover.m_dValue[0] = uf1;
  leftover.m_dValue[3] = 7;
  EXPECT_TRUE(CheckStoredEquationLine(leftover, {}).valid);
  // A real keeps its check when its text carries only the digits its single needs.
  CEquation real;
  real.m_nType = kTypeTempFloat;
  real.m_nNumber = 1;
  real.m_nKind[0] = kOperandReal;
  real.m_dValue[0] = 1.0 / 3;  // shown as 0.33333333
  EXPECT_TRUE(CheckStoredEquationLine(real, {}).valid);
}

TEST(EquationCheck, CommentTextBecomesTheDisplayText) {
  CEquation line;
  line.m_nType = kTypeComment;
  CheckEquationLine(line, "pump stop", {});
  EXPECT_EQ(line.m_strText, ";  pump stop");
  EXPECT_EQ(line.GetExpressionText(), "pump stop");
}

TEST(EquationCheck, TemporaryDefinedByALaterLineIsAccepted) {
  CEquationDoc doc;
  auto user = std::make_unique<CEquation>();
  user->m_nType = kTypeUserBool;
  user->m_nNumber = 1;
  CEquation& using_line = *user;
  doc.m_lines.push_back(std::move(user));
  EXPECT_FALSE(CheckEquationLine(using_line, "TEMPBOOL4", doc.Finder()).valid);
  AddLine(doc, kTypeTempBool, 4, "USERBOOL2");
  EXPECT_TRUE(CheckEquationLine(using_line, "TEMPBOOL4", doc.Finder()).valid);
}

TEST(EquationDescribe, Tokens) {
  EnsureLiterals();
  EXPECT_EQ(DescribeEquationToken("@102694915"), "User Data(3) User Boolean Register");
  EXPECT_EQ(DescribeEquationToken("@119341568"), "System Commands One Second Timer Set");
  EXPECT_EQ(DescribeEquationToken("@16777216"), "???");
  EXPECT_EQ(DescribeEquationToken("and"), "AND");
}

TEST(EquationDoc, FindEquationLineCountsLinesThatAreNotComments) {
  CEquationDoc doc;
  AddComment(doc, "first");
  AddLine(doc, kTypeTempBool, 1, "USERBOOL1");
  AddComment(doc, "second");
  AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1");
  AddLine(doc, kTypeTempBool, 1, "USERBOOL2");
  EXPECT_EQ(doc.FindEquationLine(kTypeTempBool, 1), 1);
  EXPECT_EQ(doc.FindEquationLine(kTypeTempFloat, 1), 2);
  EXPECT_EQ(doc.FindEquationLine(kTypeTempFloat, 2), 0);
}

}  // namespace
