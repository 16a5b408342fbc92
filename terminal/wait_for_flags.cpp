/*
 * Turns WAITFOR's argument into a flag row and a wanted state, tests an "EQ" reply against it and
 * builds the waiting text. WaitForSatisfied and WaitForStatusText dereference request.flag, so
 * they take only a request that ParseWaitFor returned.
 */
#include "terminal/wait_for_flags.h"

#include "terminal/macro_keyword.h"

// Four rows per reply character, with masks 1, 2, 4 and 8; the empty-name row stops
// FindWaitForFlag's loop.
const WaitForFlag WaitForFlagTable[25] = {
    {"AU", 0, 1}, {"FL", 0, 2}, {"RL", 0, 4}, {"PW", 0, 8}, {"KY", 1, 1}, {"BD", 1, 2}, {"TD", 1, 4},
    {"TP", 1, 8}, {"AL", 2, 1}, {"CD", 2, 2}, {"PD", 2, 4}, {"PP", 2, 8}, {"PF", 3, 1}, {"TO", 3, 2},
    {"DP", 3, 4}, {"PC", 3, 8}, {"I3", 4, 1}, {"I2", 4, 2}, {"I1", 4, 4}, {"CE", 4, 8}, {"I7", 5, 1},
    {"I6", 5, 2}, {"I5", 5, 4}, {"I4", 5, 8}, {"", 0, 0},
};

const WaitForFlag* FindWaitForFlag(std::string_view name) {
  if (name.size() < 2) return nullptr;
  for (const WaitForFlag* row = WaitForFlagTable; row->name[0] != '\0'; ++row) {
    if (StartsWithNoCase(name.substr(0, 2), row->name)) return row;
  }
  return nullptr;
}

std::optional<WaitForRequest> ParseWaitFor(std::string_view argument) {
  WaitForRequest request;
  std::string_view rest = argument;
  if (const std::size_t bang = argument.find('!'); bang != std::string_view::npos) {
    request.wantSet = false;
    rest = argument.substr(bang + 1);
  }
  rest = TrimLeadingBlanks(rest);
  request.flag = FindWaitForFlag(rest);
  if (!request.flag) return std::nullopt;
  // For "!PW  Door open" this gives PW, wantSet false and the message "Door open".
  request.message = std::string(TrimLeadingBlanks(rest.substr(2)));
  return request;
}

bool WaitForSatisfied(const WaitForRequest& request, std::string_view reply) {
  const auto index = static_cast<std::size_t>(request.flag->index);
  if (reply.size() <= index) return false;
  const unsigned mask = request.flag->mask;
  // With PW (index 0, mask 8), a reply starting with '8' (0x38) counts as set.
  const bool set = (static_cast<unsigned char>(reply[index]) & mask) == mask;
  return set == request.wantSet;
}

std::string WaitForStatusText(const WaitForRequest& request) {
  return std::string("Waiting for ") + request.flag->name + " flag " + (request.wantSet ? "" : "to Clear");
}
