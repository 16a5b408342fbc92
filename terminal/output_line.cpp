#include "terminal/output_line.h"

#include <algorithm>

#include "dictionary/c_locale.h"

namespace {

std::size_t FieldWidth(int base, int depth) { return static_cast<std::size_t>(std::max(0, base - 2 * depth)); }

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(std::max(0, 2 * depth)), ' '); }

}  // namespace

std::string FormatDeviceLine(int depth, int address, std::string_view command, std::string_view reply) {
  const std::size_t width = FieldWidth(40, depth);
  std::string line = Indent(depth) + FormatC("%.2d", address);
  std::string field(command.substr(0, width));
  field.resize(width, ' ');
  line += field;
  line += ' ';
  line += reply;
  line += "\r\n";
  return line;
}

std::string FormatTerminalLine(int depth, std::string_view text, std::string_view reply) {
  std::string line = Indent(depth);
  line += text;
  const std::size_t width = FieldWidth(42, depth);
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += ' ';
  line += reply;
  line += "\r\n";
  return line;
}

std::size_t AppendToOutput(std::string& output, std::string_view line) {
  output += line;
  if (output.size() <= kOutputTrimThreshold) return 0;
  const std::size_t drop = output.size() - kOutputKeep;
  output.erase(0, drop);
  return drop;
}
