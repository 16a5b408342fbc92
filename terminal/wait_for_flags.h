// The flags that WAITFOR waits on. The controller answers "EQ" with its status flags, one
// character a group of four: a flag is set when every bit of its mask is set in the
// character at its index.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct WaitForFlag {
  const char* name;  // two letters
  int index;         // character of the "EQ" reply, 0-5
  unsigned mask;
};

// 24 rows, ended by a row with an empty name.
extern const WaitForFlag WaitForFlagTable[25];

// The row of a flag name, by its first two characters without regard to case.
const WaitForFlag* FindWaitForFlag(std::string_view name);

struct WaitForRequest {
  const WaitForFlag* flag = nullptr;
  bool wantSet = true;
  std::string message;  // shown as it is while waiting; empty for the standard text
};

// Reads WAITFOR's argument, "[!]flag [message]": a '!' anywhere asks for the flag to
// clear and the flag name follows the first '!' (after blanks). Nothing for an unknown
// flag.
std::optional<WaitForRequest> ParseWaitFor(std::string_view argument);

// Whether an "EQ" reply shows the flag in the wanted state. A reply too short to hold the
// flag's character shows it in neither state.
bool WaitForSatisfied(const WaitForRequest& request, std::string_view reply);

// "Waiting for %s flag %s": the flag's name, then nothing or "to Clear".
std::string WaitForStatusText(const WaitForRequest& request);
