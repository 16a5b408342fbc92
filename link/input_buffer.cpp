/*
 * Serves buffered bytes in order from pos_ to end_, with an optional byte that stops a take.
 */
#include "link/input_buffer.h"

#include <algorithm>
#include <cstring>

std::size_t InputBuffer::Take(char* out, std::size_t room, int terminator, bool& ended) {
  const char* run = bytes_.data() + pos_;
  const std::size_t span = std::min(end_ - pos_, room);
  // Only the first span bytes are searched: "AB\nC" with room 2 returns 2, with ended false.
  const void* hit = terminator >= 0 && terminator <= 0xFF ? std::memchr(run, terminator, span) : nullptr;
  const std::size_t take = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - run) + 1 : span;
  std::memcpy(out, run, take);
  pos_ += take;
  ended = hit != nullptr;
  return take;
}
