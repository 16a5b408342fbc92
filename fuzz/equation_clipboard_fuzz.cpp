// The "TolvaneEquationItem" block as a paste brings it; a line it gives is then checked,
// copied again and compiled.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/literals.h"
#include "equation/equation_check.h"
#include "equation/equation_clipboard.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitLiterals();
  (void)ready;
  std::optional<CEquation> line = DecodeEquationItem(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!line) return 0;
  CEquationDoc doc;
  doc.m_lines.push_back(std::make_unique<CEquation>(*line));
  CEquation copy(*line);
  CheckEquationLine(copy, line->GetExpressionText(), doc.Finder());
  EncodeEquationItem(*line);
  BuildEquationImage(doc);
  return 0;
}
