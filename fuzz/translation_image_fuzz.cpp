// "LANGUAGE.CFG" read back from a controller: any bytes either parse into a name, a
// character set and 1803 texts or are refused, and what parses builds an image that
// parses to the same again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "translation/translation_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TranslationImageContents parsed;
  const TranslationImageError error = ParseTranslationImage(std::span<const uint8_t>(data, size), &parsed);
  if (error != TranslationImageError::kNone) {
    FUZZ_CHECK(!TranslationImageErrorText(error).empty());
    FUZZ_CHECK(parsed.texts.empty());
    return 0;
  }
  FUZZ_CHECK(parsed.texts.size() == kTranslationImageTexts);
  FUZZ_CHECK(parsed.name.size() < kTranslationImageNameSize);
  FUZZ_CHECK(parsed.char_set >= 0 && parsed.char_set <= 0xFFFF);
  std::vector<uint8_t> image;
  FUZZ_CHECK(BuildTranslationImage(parsed.name, parsed.char_set, parsed.texts, &image));
  FUZZ_CHECK(image.size() <= size);
  TranslationImageContents again;
  FUZZ_CHECK(ParseTranslationImage(image, &again) == TranslationImageError::kNone);
  FUZZ_CHECK(again.name == parsed.name && again.char_set == parsed.char_set && again.texts == parsed.texts);
  return 0;
}
