// The ".EQT" loader on arbitrary bytes; a loaded set is then checked and compiled as the
// list and a dump would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "dictionary/literals.h"
#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "foundation/archive.h"
#include "foundation/message_service.h"

namespace {
class SilentMessages : public MessageService {
 public:
  MsgResult Show(const std::string&, const std::string&, MsgButtons, MsgIcon) override { return MsgResult::Ok; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  static const bool ready = (SetMessageService(&silent), InitLiterals());
  (void)ready;
  CEquationDoc doc;
  try {
    Archive ar(std::span<const uint8_t>(data, size));
    doc.Serialize(ar);
  } catch (const ArchiveException&) {
    return 0;
  }
  for (const auto& line : doc.m_lines) {
    CEquation copy(*line);
    CheckEquationLine(copy, line->GetExpressionText(), doc.Finder());
  }
  BuildEquationImage(doc);
  return 0;
}
