// "LANGUAGE.CFG" read back from a controller: any bytes either parse into a name, a
// character set and 1803 texts or are refused, and what parses builds an image that
// parses to the same again. A large seed lets inputs reach the controller's buffer size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/crc32.h"
#include "fuzz_support.h"
#include "translation/translation_image.h"

namespace {

// Most inputs would fail the CRC: one ending in 0xA5 is sealed, its CRC written after the
// end byte where the reader looks for it, so that mutated texts reach the checks past it.
void Seal(std::vector<uint8_t>& image) {
  constexpr std::size_t kHead = kTranslationImageNameSize + 2;
  if (image.empty() || image.back() != 0xA5) return;
  image.pop_back();
  if (image.size() < kHead) return;
  // The end byte follows the texts, which must fit the controller's buffer with it.
  const std::size_t limit = std::min(image.size(), kHead + kTranslationImageBufferSize - 1);
  std::size_t pos = kHead;
  for (std::size_t texts = 0; texts < kTranslationImageTexts; ++texts, ++pos) {
    while (pos < limit && image[pos] != 0) ++pos;
    if (pos >= limit) return;
  }
  if (pos >= image.size()) return;
  const std::size_t sealed = pos + 1;
  const uint32_t crc = Crc32(image.data(), sealed);
  if (image.size() < sealed + 4) image.resize(sealed + 4);
  for (std::size_t i = 0; i < 4; ++i) image[sealed + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> input(data, data + size);
  Seal(input);
  size = input.size();
  TranslationImageContents parsed;
  const TranslationImageError error = ParseTranslationImage(input, &parsed);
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
