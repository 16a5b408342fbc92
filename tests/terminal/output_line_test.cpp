// The output box's lines, at nesting depths 0 and 2, and its trimming.
#include <gtest/gtest.h>

#include <string>

#include "terminal/output_line.h"

namespace {

TEST(OutputLine, DeviceLinesAtDepthsZeroAndTwo) {
  // Depth 0: the address, the command padded to 40, a blank, the reply.
  EXPECT_EQ(FormatDeviceLine(0, 1, "EQ", "000000"),
            "01EQ                                       000000\r\n");
  // Depth 2: four blanks, and the command field is 36 wide.
  EXPECT_EQ(FormatDeviceLine(2, 7, "PV SY 111", "PV SY 111 1"),
            "    07PV SY 111                            PV SY 111 1\r\n");
  // A command longer than its field is cut.
  const std::string longCommand(50, 'C');
  EXPECT_EQ(FormatDeviceLine(0, 12, longCommand, "NO14 - x"),
            "12" + std::string(40, 'C') + " NO14 - x\r\n");
  EXPECT_EQ(FormatDeviceLine(1, 5, longCommand, ""), "  05" + std::string(38, 'C') + " \r\n");
}

// A unit address out of 0-99 (its command was refused) keeps the command in its column.
TEST(OutputLine, AnAddressOutOfRangeKeepsTheColumns) {
  for (const int address : {100, 300, -1, 2147483647}) {
    EXPECT_EQ(FormatDeviceLine(0, address, "EQ A", "why"), "--EQ A                                     why\r\n")
        << address;
    EXPECT_EQ(FormatDeviceLine(2, address, "EQ A", "why"), "    --EQ A                                 why\r\n")
        << address;
  }
  EXPECT_EQ(FormatDeviceLine(0, 99, "EQ", "R"), "99EQ                                       R\r\n");
  EXPECT_EQ(FormatDeviceLine(0, 0, "EQ", "R"), "00EQ                                       R\r\n");
}

TEST(OutputLine, TerminalLinesPadButNeverCut) {
  EXPECT_EQ(FormatTerminalLine(0, "ADDRESS 7", "Switched to address 7 "),
            "ADDRESS 7                                  Switched to address 7 \r\n");
  EXPECT_EQ(FormatTerminalLine(2, "hello", ""), "    hello                                  \r\n");
  const std::string longText(50, 'T');
  EXPECT_EQ(FormatTerminalLine(0, longText, "r"), longText + " r\r\n");
  // For commands that fit, both layouts put the reply after the 43rd character.
  EXPECT_EQ(FormatDeviceLine(0, 1, "EQ", "R").find('R'), 43u);
  EXPECT_EQ(FormatTerminalLine(0, "EQ", "R").find('R'), 43u);
}

// A refused command's line breaks and framing bytes show by name: the line stays one line,
// its reply in its column.
TEST(OutputLine, ControlBytesShowByName) {
  EXPECT_EQ(FormatDeviceLine(0, 1, std::string("EQ\rX\nY\0\2\3", 9), "why"),
            "01EQ<CR>X<LF>Y<NUL><STX><ETX>              why\r\n");
  EXPECT_EQ(FormatDeviceLine(0, 1, "EQ\r\n", "a\rb"), "01EQ<CR><LF>                               a<CR>b\r\n");
  EXPECT_EQ(FormatTerminalLine(0, "hi\r", "x\n"), "hi<CR>                                     x<LF>\r\n");
  // The shown names count toward the field, which cuts them as any text.
  EXPECT_EQ(FormatDeviceLine(0, 1, std::string(37, 'C') + "\r", "r"), "01" + std::string(37, 'C') + "<CR r\r\n");
}

TEST(OutputLine, TheBoxKeepsItsLast20000Characters) {
  std::string box(20250, 'a');
  const std::string line = std::string(58, 'b') + "\r\n";
  EXPECT_EQ(AppendToOutput(box, line), 310u);
  EXPECT_EQ(box.size(), 20000u);
  EXPECT_EQ(box.substr(20000 - 60), line);
  EXPECT_EQ(box.front(), 'a');

  // Up to 20256 characters nothing is dropped.
  std::string small(20196, 'a');
  EXPECT_EQ(AppendToOutput(small, line), 0u);
  EXPECT_EQ(small.size(), 20256u);
  EXPECT_EQ(AppendToOutput(small, "x"), 257u);
  EXPECT_EQ(small.size(), 20000u);
}

}  // namespace
