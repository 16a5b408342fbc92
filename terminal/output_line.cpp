/*
 * Builds the lines of the output box and keeps the box's text bounded. Both formatters indent by
 * two blanks per nesting level and narrow their first column by the same amount, so while the text
 * fits, the reply starts after 42 characters and a blank at any depth.
 */
#include "terminal/output_line.h"

#include <algorithm>

#include "dictionary/c_locale.h"
#include "link/com_protocol.h"
#include "link/frame_check.h"

namespace {

// The address field of a line whose unit address is out of range.
constexpr char kNoUnit[] = "--";

std::size_t FieldWidth(int base, int depth) { return static_cast<std::size_t>(std::max(0, base - 2 * depth)); }

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(std::max(0, 2 * depth)), ' '); }

}  // namespace

std::string FormatDeviceLine(int depth, int address, std::string_view command, std::string_view reply) {
  const std::size_t width = FieldWidth(40, depth);
  // An address out of range, whose command was refused, keeps the command in its column.
  const bool sent = address >= 0 && address <= kMaxUnitAddress;
  std::string line = Indent(depth) + (sent ? FormatC("%.2d", address) : std::string(kNoUnit));
  std::string field = ShowFramingBytes(command);
  // resize both pads and cuts, counted after framing bytes are shown by name, so "<CR>" takes four
  // characters of the width.
  field.resize(width, ' ');
  line += field;
  line += ' ';
  line += ShowFramingBytes(reply);
  line += "\r\n";
  return line;
}

std::string FormatTerminalLine(int depth, std::string_view text, std::string_view reply) {
  const std::string shown = ShowFramingBytes(text);
  std::string line = Indent(depth) + shown;
  const std::size_t width = FieldWidth(42, depth);
  if (shown.size() < width) line.append(width - shown.size(), ' ');
  line += ' ';
  line += ShowFramingBytes(reply);
  line += "\r\n";
  return line;
}

std::size_t AppendToOutput(std::string& output, std::string_view line) {
  output += line;
  if (output.size() <= kOutputTrimThreshold) return 0;
  // Trimming goes back to kOutputKeep, below the threshold, so further lines fit before the next
  // erase: a 20300-character text loses its first 300.
  const std::size_t drop = output.size() - kOutputKeep;
  output.erase(0, drop);
  return drop;
}
