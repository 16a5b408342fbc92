// Commands that cannot travel in a frame, and the reason each is refused with: the byte
// by name, the length and its limit, the unit address and its range.
#include "link/frame_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(FrameCheck, TheReasonACommandCannotTravel) {
  struct Case {
    std::string command;
    int address;
    std::optional<std::string> reason;  // none: it fits
  };
  const std::string tail = ", which cannot be sent in a frame.";
  const Case cases[] = {
      {"EQ", 0, std::nullopt},
      {"EQ", 99, std::nullopt},
      {std::string(1017, 'A'), 1, std::nullopt},
      // Other control bytes end no frame.
      {"A\x01\x1B\x7F\tB", 1, std::nullopt},
      {"", 1, std::nullopt},
      {std::string("PC SY 103 A\0B", 13), 1, "The command holds a null character (NUL)" + tail},
      {"PC SY 103 \x02", 1, "The command holds a start-of-text character (STX)" + tail},
      {"PC SY 103 \x03", 1, "The command holds an end-of-text character (ETX)" + tail},
      {"PC SY 103 A\nB", 1, "The command holds a line feed (LF)" + tail},
      {"PC SY 103 A\r\n*01LO", 1, "The command holds a carriage return (CR)" + tail},
      {std::string(1018, 'A'), 1, std::string("The command is 1018 characters long; a frame holds at most 1017.")},
      // The first byte that stops it is named, before the length.
      {std::string(2000, 'A') + "\x03\r", 1, "The command holds an end-of-text character (ETX)" + tail},
      {"EQ", 100, std::string("The unit address 100 is out of range (0 - 99).")},
      {"EQ", 255, std::string("The unit address 255 is out of range (0 - 99).")},
      {"EQ", 256, std::string("The unit address 256 is out of range (0 - 99).")},
      {"EQ", 300, std::string("The unit address 300 is out of range (0 - 99).")},
      {"EQ", -1, std::string("The unit address -1 is out of range (0 - 99).")},
      // The address is named first.
      {"A\rB", 300, std::string("The unit address 300 is out of range (0 - 99).")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 20) + " @" + std::to_string(c.address));
    EXPECT_EQ(FrameRefusal(c.command, c.address), c.reason);
  }
  // The value dialogs name their own text.
  EXPECT_EQ(FrameTextRefusal("GAL\r", "The new value"), "The new value holds a carriage return (CR)" + tail);
  EXPECT_EQ(FrameTextRefusal("GAL", "The new value"), std::nullopt);
}

}  // namespace
