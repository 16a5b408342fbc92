// The request a second start sends the running program, read as the running program
// reads it from its socket: whole, and in the pieces the socket may deliver it in. A
// message read whole is written back to the very same bytes.
#include <string>
#include <string_view>

#include "foundation/hand_off.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HandOffRequest request;
  const HandOffRead whole = DecodeHandOff(bytes, &request);
  if (whole == HandOffRead::Complete) {
    FUZZ_CHECK(EncodeHandOff(request) == bytes);
    FUZZ_CHECK(request.verb == HandOffRequest::Verb::Open || !request.path.empty());
    FUZZ_CHECK(request.path.size() <= kMaxHandOffField);
  }
  // Every start of a message that will be whole is waited for, never refused.
  for (std::size_t n = 0; n < size && whole == HandOffRead::Complete; n += 1 + n / 8) {
    HandOffRequest part;
    FUZZ_CHECK(DecodeHandOff(bytes.substr(0, n), &part) == HandOffRead::Incomplete);
  }
  return 0;
}
