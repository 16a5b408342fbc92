// The decoder of the equation image read back from the controller; the lines it makes
// are then checked, saved and compiled again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dictionary/literals.h"
#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "equation/equation_image_reader.h"
#include "foundation/archive.h"
#include "foundation/crc32.h"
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
  // Most inputs would fail the CRC; seal them so the decoder itself is reached.
  std::vector<uint8_t> image(data, data + size);
  if (!image.empty() && image.back() == 0xA5) {
    image.pop_back();
    const uint32_t crc = Crc32(image.data(), image.size());
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  }
  CEquationDoc doc;
  if (!ProcessEquationImage(image, doc)) return 0;
  for (const auto& line : doc.m_lines) CheckEquationLine(*line, line->GetExpressionText(), doc.Finder());
  Archive ar;
  doc.Serialize(ar);
  BuildEquationImage(doc);
  return 0;
}
