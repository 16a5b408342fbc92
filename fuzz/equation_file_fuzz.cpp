// The ".EQT" loader on arbitrary bytes. A set it loads is checked and compiled as the list
// and a dump would, and saving it then loading it again gives the same file. A set whose
// lines all pass is sent, read back and dumped again byte for byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dictionary/literals.h"
#include "equation/equation_compiler.h"
#include "fuzz_support.h"
#include "tests/equation/equation_round_trip.h"

namespace {
bool Load(std::span<const uint8_t> bytes, CEquationDoc& doc) {
  try {
    Archive ar(bytes);
    doc.Serialize(ar);
    return true;
  } catch (const ArchiveException&) {
    return false;
  }
}
std::vector<uint8_t> Store(CEquationDoc& doc) {
  Archive ar;
  doc.Serialize(ar);
  return ar.Buffer();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitLiterals();
  (void)ready;
  FuzzMessages messages;
  CEquationDoc doc;
  if (!Load({data, size}, doc)) return 0;
  const std::vector<uint8_t> saved = Store(doc);
  CEquationDoc again;
  FUZZ_CHECK(Load(saved, again));
  FUZZ_CHECK(Store(again) == saved);
  BuildEquationImage(doc);
  FUZZ_CHECK(SetRoundTripFailure(doc).empty());
  return 0;
}
