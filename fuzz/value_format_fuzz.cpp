// Every record's value formatted from arbitrary image bytes, and stored back as text.
#include <cstring>

#include "config/code_text.h"
#include "config/config_document.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ConfigDocument* doc = new ConfigDocument();
  FuzzMessages messages;
  doc->m_Image.fill(0);
  // The input is laid over the image from an offset it chooses, so every value is reached.
  if (size < 2) return 0;
  const std::size_t at = (data[0] | data[1] << 8) % kValueImageSize;
  const std::size_t n = std::min(size - 2, kValueImageSize - at);
  std::memcpy(doc->m_Image.data() + at, data + 2, n);
  for (std::size_t i = 0; i < doc->RecordCount(); ++i) {
    DBParam& r = doc->Record(i);
    const std::string text = doc->FormatValue(r);
    (void)ListValueText(*doc, r);
    (void)ListLevelText(doc->GetSecurityLevel(r));
    doc->SetValueFromText(r, text);
  }
  return 0;
}
