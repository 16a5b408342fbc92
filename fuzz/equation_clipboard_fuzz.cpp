// The "TolvaneEquationItem" block as a paste brings it. A line it gives copies back to the
// same block, and is checked and compiled as a pasted line is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/literals.h"
#include "equation/equation_check.h"
#include "equation/equation_clipboard.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitLiterals();
  (void)ready;
  FuzzMessages messages;
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  std::optional<CEquation> line = DecodeEquationItem(block);
  if (!line) return 0;
  FUZZ_CHECK(EncodeEquationItem(*line) == block);
  CEquationDoc doc;
  doc.m_lines.push_back(std::make_unique<CEquation>(*line));
  CheckEquationLine(*doc.m_lines[0], line->GetExpressionText(), doc.Finder());
  BuildEquationImage(doc);
  return 0;
}
