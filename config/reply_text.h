// The payload of a controller reply. A reply repeats its command before the payload; a
// reply too short to reach the payload carries none.
#pragma once

#include <cstddef>
#include <string_view>

// A program-code value follows "PV", blank, folder code, blank, three digits, blank.
inline constexpr std::size_t kValueReplyOffset = 10;

// The reply from `offset` on, or an empty text when the reply is not longer than that.
constexpr std::string_view ReplyPayload(std::string_view reply, std::size_t offset) {
  return reply.size() > offset ? reply.substr(offset) : std::string_view();
}
