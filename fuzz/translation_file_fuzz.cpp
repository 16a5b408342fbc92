// The ".LGT" loader with its upgrade of older text lists: any bytes either load or are
// refused with the document unchanged, and what loads saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/archive.h"
#include "fuzz_support.h"
#include "translation/translation_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMessages messages;
  CTranslation doc;
  doc.OnNewDocument();
  try {
    Archive in(std::span<const uint8_t>(data, size));
    doc.Serialize(in);
  } catch (const ArchiveException&) {
    FUZZ_CHECK(doc.m_strName == kNewTranslationName && doc.m_nCharSet == 0);
    FUZZ_CHECK(doc.m_texts.size() == kTranslationEntries && doc.IsEmpty());
    return 0;
  }
  FUZZ_CHECK(doc.m_texts.size() >= kTranslationEntries);
  FUZZ_CHECK(doc.m_strName.size() < kTranslationNameField);
  Archive out;
  doc.Serialize(out);
  CTranslation back;
  const int shown = messages.shown;
  Archive again(out.Buffer());
  back.Serialize(again);  // a file this program wrote always loads, without a word
  FUZZ_CHECK(messages.shown == shown);
  FUZZ_CHECK(back.m_strName == doc.m_strName && back.m_nCharSet == doc.m_nCharSet);
  FUZZ_CHECK(back.m_texts.size() == kTranslationEntries);
  for (std::size_t i = 0; i < kTranslationEntries; ++i) FUZZ_CHECK(back.m_texts[i] == doc.m_texts[i]);
  // Every loaded translation makes an image.
  FUZZ_CHECK(back.BuildImage().size() >= 1840);
  return 0;
}
