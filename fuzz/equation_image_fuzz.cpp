// The decoder of the equation image read back from the controller. The lines it makes are
// checked, saved and compiled again; a set whose lines all pass is sent and read back,
// and then dumped again byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dictionary/literals.h"
#include "foundation/controller_buffer.h"
#include "equation/equation_compiler.h"
#include "fuzz_support.h"
#include "tests/equation/equation_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitLiterals();
  (void)ready;
  FuzzMessages messages;
  // Most inputs would fail the CRC: one ending in 0xA5 is sealed so the decoder is reached.
  // The CRC goes where the reader looks: at the end, or at the end of the controller's
  // buffer for a longer image, whose bytes past the buffer stay as they are.
  std::vector<uint8_t> image(data, data + size);
  if (!image.empty() && image.back() == 0xA5) {
    image.pop_back();
    const std::size_t sealed = std::min(image.size(), kControllerImageBuffer - 4);
    const uint32_t crc = Crc32(image.data(), sealed);
    if (image.size() < sealed + 4) image.resize(sealed + 4);
    for (std::size_t i = 0; i < 4; ++i) image[sealed + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  }
  CEquationDoc doc;
  if (!ProcessEquationImage(image, doc)) {
    FUZZ_CHECK(doc.m_lines.empty());
    return 0;
  }
  Archive ar;
  doc.Serialize(ar);
  BuildEquationImage(doc);
  FUZZ_CHECK(SetRoundTripFailure(doc).empty());
  return 0;
}
