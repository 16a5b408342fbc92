/*
 * Checks a command and a unit address before a frame is built, and returns a readable refusal or
 * nothing. Also rewrites framing bytes as tags so that a command can be shown on one line.
 */
#include "link/frame_check.h"

#include "link/com_protocol.h"

namespace {

// The bytes that end a frame or start another: as a refusal names them, and as a line
// that shows them writes them.
struct FramingByte {
  unsigned char byte;
  const char* name;
  const char* abbreviation;
};
// Both the refusal and ShowFramingBytes read this table, so a byte added here is refused and shown
// alike.
constexpr FramingByte kFramingBytes[] = {
    {0x00, "a null character (NUL)", "NUL"},
    {0x02, "a start-of-text character (STX)", "STX"},
    {0x03, "an end-of-text character (ETX)", "ETX"},
    {0x0A, "a line feed (LF)", "LF"},
    {0x0D, "a carriage return (CR)", "CR"},
};

// Compares as unsigned char, so the result does not depend on whether char is signed.
const FramingByte* FindFramingByte(char c) {
  for (const FramingByte& f : kFramingBytes)
    if (f.byte == static_cast<unsigned char>(c)) return &f;
  return nullptr;
}

}  // namespace

std::optional<std::string> UnitAddressRefusal(int address, std::string_view typed) {
  if (address >= 0 && address <= kMaxUnitAddress) return std::nullopt;
  // The typed text comes first because the parsed int may not match what the user wrote.
  const std::string named = typed.empty() ? std::to_string(address) : std::string(typed);
  return "The unit address " + named + " is out of range (0 - " + std::to_string(kMaxUnitAddress) + ").";
}

// Framing bytes are checked before the length, so an overlong text that holds a CR is refused for
// the CR.
std::optional<std::string> FrameTextRefusal(std::string_view text, std::string_view subject) {
  for (const char c : text) {
    if (const FramingByte* f = FindFramingByte(c))
      return std::string(subject) + " holds " + f->name + ", which cannot be sent in a frame.";
  }
  if (text.size() > static_cast<std::size_t>(kMaxCommandLength))
    return std::string(subject) + " is " + std::to_string(text.size()) + " characters long; a frame holds at most " +
           std::to_string(kMaxCommandLength) + ".";
  return std::nullopt;
}

std::optional<std::string> FrameRefusal(std::string_view command, int address, std::string_view typedAddress) {
  if (auto refusal = UnitAddressRefusal(address, typedAddress)) return refusal;
  return FrameTextRefusal(command, "The command");
}

// For example, "A\rB" becomes "A<CR>B"; every other byte passes through unchanged.
std::string ShowFramingBytes(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    if (const FramingByte* f = FindFramingByte(c)) shown += std::string("<") + f->abbreviation + ">";
    else shown += c;
  }
  return shown;
}
