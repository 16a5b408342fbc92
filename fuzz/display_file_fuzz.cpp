// A display file from disk: any bytes either load or are refused without change, and a
// loaded display saves to bytes that load to the same display again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dictionary/literals.h"
#include "fuzz_support.h"
#include "report/display_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool literals = InitLiterals();
  (void)literals;
  CDisplay doc;
  const auto before = doc.SaveToBytes();
  std::string error;
  if (!doc.LoadFromBytes(std::span<const uint8_t>(data, size), &error)) {
    FUZZ_CHECK(doc.SaveToBytes() == before);
    return 0;
  }
  const auto saved = doc.SaveToBytes();
  CDisplay again;
  FUZZ_CHECK(again.LoadFromBytes(saved, &error));
  FUZZ_CHECK(again.SaveToBytes() == saved);
  return 0;
}
