#include "foundation/print_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the C library prints for a format literal of this test: the formatter must lay
// the value out the same way without being handed the format.
template <typename T>
std::string Printf(const char* format, T value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

TEST(PrintFormat, NumbersAsTheCLibraryPrintsThem) {
  struct {
    const char* format;
    double value;
  } floats[] = {
      {"%8.2f", 999.99}, {"%8.2f", -3.14159}, {"%-8.2f|", 2.5}, {"%+.3f", 2.0}, {"% 6.1f", 7.25},
      {"%08.2f", -1.5}, {"%f", 1.0 / 3}, {"%10.3e", 12345.678}, {"%E", 0.000123}, {"%g", 100000.0},
      {"%G", 1e-10}, {"%.0f", 2.5}, {"%#.0f", 3.0}, {"Vol %7.1f L", 42.25}, {"%5.0g", 0.0},
  };
  for (const auto& c : floats) EXPECT_EQ(FormatPrintValue(c.format, c.value), Printf(c.format, c.value)) << c.format;

  struct {
    const char* format;
    int value;
  } ints[] = {
      {"%8d", 9999}, {"%-5d|", -42}, {"%+d", 7}, {"% d", 7}, {"%05d", -42}, {"%.3d", 5},
      {"%8.3d", -5}, {"%.0d", 0}, {"%x", 255}, {"%#X", 255}, {"%#o", 8}, {"%o", 0}, {"%5u", 12},
      {"%i", -1}, {"#%3c#", 65}, {"%08.3d", 12},
  };
  for (const auto& c : ints) EXPECT_EQ(FormatPrintValue(c.format, c.value), Printf(c.format, c.value)) << c.format;

  // Size letters are read past; unsigned conversions see the 32-bit pattern.
  EXPECT_EQ(FormatPrintValue("%8ld", 123.9), Printf("%8ld", 123L));
  EXPECT_EQ(FormatPrintValue("%lu", -1.0), "4294967295");
  EXPECT_EQ(FormatPrintValue("%10lu", 4294967295.0), Printf("%10lu", 4294967295UL));
}

TEST(PrintFormat, TextsAndFormatsThatDoNotRead) {
  EXPECT_EQ(FormatPrintValue("%s", "Gross Volume"), "Gross Volume");
  EXPECT_EQ(FormatPrintValue("[%-8.3s]", "ABCDEF"), Printf("[%-8.3s]", "ABCDEF"));
  EXPECT_EQ(FormatPrintValue("%10s", "NNN"), Printf("%10s", "NNN"));
  // A number conversion given a text shows the text; "s" given a number shows it as %g.
  EXPECT_EQ(FormatPrintValue("%5d", "ab"), "   ab");
  EXPECT_EQ(FormatPrintValue("%s", 2.5), "2.5");
  // Nothing that printf would read beyond its argument ever runs.
  for (const char* bad : {"%n", "%p", "abc", "%8-2d", "%", "%5", "%*d"}) EXPECT_EQ(FormatPrintValue(bad, 1.0), bad);
  EXPECT_EQ(FormatPrintValue("%s%s%n", "x"), "x%s%n");
  // Widths are capped: a stored format cannot make a field of a billion blanks.
  EXPECT_EQ(FormatPrintValue("%999999999d", 1.0).size(), static_cast<std::size_t>(kPrintFieldLimit));
}

}  // namespace
