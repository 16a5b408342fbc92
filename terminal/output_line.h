// The lines of the terminal's output box and how the box is kept to a bounded size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Two blanks of indent per level of macro nesting. A byte that would break the line or
// end a frame (CR, LF, NUL, STX, ETX: a refused command's) shows as its name ("<CR>"), so
// that each line stays one line in its columns.
// A device line: the indent, the unit address in two digits ("--" for one out of 0-99,
// to which nothing was sent), the command cut or padded to exactly 40 - 2 * depth
// characters, a blank, the reply, CR LF.
std::string FormatDeviceLine(int depth, int address, std::string_view command, std::string_view reply);
// Any other line: the indent, the text padded (never cut) to at least 42 - 2 * depth
// characters, a blank, the reply, CR LF.
std::string FormatTerminalLine(int depth, std::string_view text, std::string_view reply);

// The box holds at most this many characters before it is trimmed ...
inline constexpr std::size_t kOutputTrimThreshold = 20256;
// ... to the last this many.
inline constexpr std::size_t kOutputKeep = 20000;

// Appends a line to the output text. Returns how many characters were dropped from its
// front to keep it within bounds (0 when none).
std::size_t AppendToOutput(std::string& output, std::string_view line);
