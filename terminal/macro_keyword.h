// The terminal's own keywords. A line typed into the terminal or handed out by a macro is
// one of these, matched on its first letters without regard to case (CLS and EXIT on the
// whole line); the first keyword that matches wins, so "LOGFILE.TXT" is LOG with the
// argument "FILE.TXT". Any other line goes to the controller as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class MacroKeyword { None, Play, Cls, Echo, Prompt, Address, Delay, WaitFor, Log, Exit };

struct TerminalLine {
  MacroKeyword keyword = MacroKeyword::None;
  std::string argument;  // the text after the keyword's letters, as typed
};

TerminalLine ClassifyTerminalLine(std::string_view line);

// Whether `line` begins with `word`, without regard to case.
bool StartsWithNoCase(std::string_view line, std::string_view word);

// The text without its leading blanks (spaces, tabs and the other white space).
std::string_view TrimLeadingBlanks(std::string_view text);

// ADDRESS: a decimal number after optional blanks and sign; no digits give 0, and a
// number too large for an int is held at its limit.
int ParseAddressArgument(std::string_view text);
// The same number as the argument writes it, its sign and digits ("-007",
// "4294967297"), for a message that names it; empty when it has no digits.
std::string AddressArgumentText(std::string_view text);

// DELAY: an unsigned 32-bit count of seconds after optional blanks and sign (a minus
// sign negates it modulo 2^32); no digits give 0, too many digits 4294967295.
std::uint32_t ParseDelaySeconds(std::string_view text);
