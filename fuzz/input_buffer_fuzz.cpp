// A serial line's input buffer over arbitrary chunks and reads: every read takes exactly
// what a plain queue of the bytes would give, up to its room and through its terminator,
// and never reads or writes past either buffer.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "link/input_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  InputBuffer buffer(1 + in.Byte() % 64);
  std::string queued;  // what the buffer holds, as a plain queue
  while (!in.Empty()) {
    if (buffer.Empty()) {
      const std::string chunk = in.Text(buffer.Capacity());
      if (chunk.empty()) continue;
      std::copy(chunk.begin(), chunk.end(), buffer.Space());
      buffer.Filled(chunk.size());
      queued = chunk;
      continue;
    }
    const std::size_t room = 1 + in.Byte() % 80;
    const uint8_t choice = in.Byte();
    // A byte, "no terminator", or a value outside the byte range, which never matches.
    const int terminator = choice < 200 ? in.Byte() : choice < 230 ? -1 : 256 + choice;
    std::vector<char> out(room);
    bool ended = false;
    const std::size_t took = buffer.Take(out.data(), room, terminator, ended);

    std::size_t expect = std::min(room, queued.size());
    bool expectEnded = false;
    if (terminator >= 0 && terminator <= 0xFF) {
      const std::size_t at = queued.find(static_cast<char>(terminator));
      if (at != std::string::npos && at < expect) {
        expect = at + 1;
        expectEnded = true;
      }
    }
    FUZZ_CHECK(took == expect);
    FUZZ_CHECK(ended == expectEnded);
    FUZZ_CHECK(std::string(out.data(), took) == queued.substr(0, took));
    queued.erase(0, took);
    FUZZ_CHECK(buffer.Empty() == queued.empty());
  }
  return 0;
}
