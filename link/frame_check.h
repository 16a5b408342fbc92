// Whether a command can travel in a frame of either framing, and if not, why. A command is
// checked before anything goes out, so that the user reads the real reason (a byte that
// would end the frame, a command too long, a unit address out of range) and never a
// transmission error that blames the link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A unit address is two decimal digits: 0 to 99. The reason, or nothing when it fits. The
// reason names `typed` when given: the number as the user wrote it, which may lie beyond
// what an int holds.
std::optional<std::string> UnitAddressRefusal(int address, std::string_view typed = {});

// A text that goes into a frame holds no byte that ends a frame or starts another (NUL,
// STX, ETX, LF, CR) and is at most kMaxCommandLength bytes long. `subject` names the text
// at the head of the reason ("The command", "The new value"). The reason, or nothing.
std::optional<std::string> FrameTextRefusal(std::string_view text, std::string_view subject);

// The unit address (named as UnitAddressRefusal names it), then the command.
std::optional<std::string> FrameRefusal(std::string_view command, int address, std::string_view typedAddress = {});

// `text` with each byte that FrameTextRefusal names written as its abbreviation in angle
// brackets ("<CR>"), so that a refused command shows on one line.
std::string ShowFramingBytes(std::string_view text);
