#include "link/frame_check.h"

#include "link/com_protocol.h"

namespace {

// The bytes that end a frame or start another, by name.
const char* FramingByteName(unsigned char byte) {
  switch (byte) {
    case 0x00: return "a null character (NUL)";
    case 0x02: return "a start-of-text character (STX)";
    case 0x03: return "an end-of-text character (ETX)";
    case 0x0A: return "a line feed (LF)";
    case 0x0D: return "a carriage return (CR)";
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::string> UnitAddressRefusal(int address, std::string_view typed) {
  if (address >= 0 && address <= kMaxUnitAddress) return std::nullopt;
  const std::string named = typed.empty() ? std::to_string(address) : std::string(typed);
  return "The unit address " + named + " is out of range (0 - " + std::to_string(kMaxUnitAddress) + ").";
}

std::optional<std::string> FrameTextRefusal(std::string_view text, std::string_view subject) {
  for (const char c : text) {
    if (const char* name = FramingByteName(static_cast<unsigned char>(c)))
      return std::string(subject) + " holds " + name + ", which cannot be sent in a frame.";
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
