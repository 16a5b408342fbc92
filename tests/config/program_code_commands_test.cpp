// The program-code command texts, byte for byte: the code number always in at least three
// digits, as the controller expects.
#include <gtest/gtest.h>

#include <climits>

#include "config/program_code_commands.h"

TEST(ProgramCodeCommands, TextsByteForByte) {
  struct Case {
    std::string made;
    const char* expected;
  };
  const Case cases[] = {
      {ReadValueCommand("SY", 111), "PV SY 111"},
      {ReadValueCommand("CF", 7), "PV CF 007"},
      {ReadValueCommand("R1", 0), "PV R1 000"},
      {ReadValueCommand("AR", 1234), "PV AR 1234"},
      {ReadValueCommand("SY", -7), "PV SY -007"},
      {ReadValueCommand("SY", INT_MIN), "PV SY -2147483648"},
      {ReadValueCommand("", 5), "PV  005"},
      {WriteValueCommand("SY", 111, "1"), "PC SY 111 1"},
      {WriteValueCommand("P2", 42, "12.500"), "PC P2 042 12.500"},
      {WriteValueCommand("SY", 111, ""), "PC SY 111 "},
      {WriteLevelCommand("SY", 111, 2), "XC SY 111 2"},
      {WriteLevelCommand("CF", 9, 0), "XC CF 009 0"},
      {WriteLevelCommand("CF", 9, -3), "XC CF 009 -3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}
