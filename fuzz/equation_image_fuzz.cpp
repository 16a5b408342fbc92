// The decoder of the equation image read back from the controller. The lines it makes are
// checked, saved and compiled again; a set whose lines all pass compiles to an image that
// reads back to as many lines and is dumped again byte for byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dictionary/literals.h"
#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "equation/equation_image_reader.h"
#include "foundation/archive.h"
#include "foundation/crc32.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitLiterals();
  (void)ready;
  FuzzMessages messages;
  // Most inputs would fail the CRC: one ending in 0xA5 is sealed so the decoder is reached.
  std::vector<uint8_t> image(data, data + size);
  if (!image.empty() && image.back() == 0xA5) {
    image.pop_back();
    const uint32_t crc = Crc32(image.data(), image.size());
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  }
  CEquationDoc doc;
  if (!ProcessEquationImage(image, doc)) {
    FUZZ_CHECK(doc.m_lines.empty());
    return 0;
  }
  bool all_valid = true;
  for (const auto& line : doc.m_lines) {
    CEquation copy(*line);
    all_valid = CheckEquationLine(copy, line->GetExpressionText(), doc.Finder()).valid && all_valid;
  }
  Archive ar;
  doc.Serialize(ar);
  const EquationImageBuild build = BuildEquationImage(doc);
  if (all_valid && !doc.m_lines.empty()) {
    FUZZ_CHECK(build.error.empty());
    CEquationDoc again;
    FUZZ_CHECK(ProcessEquationImage(build.image, again));
    FUZZ_CHECK(again.m_lines.size() == doc.m_lines.size());
    // An image this program wrote, read back and dumped without an edit, is sent as it was.
    FUZZ_CHECK(BuildEquationImage(again).image == build.image);
  }
  return 0;
}
