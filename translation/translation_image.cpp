/*
 * Builds and reads the translation image that the controller loads, keeping both sides to the same
 * byte layout and the same buffer limit. When building, every byte passes through ImageWriter, so
 * the CRC builds up in the order the bytes are written. When parsing, the feed lambda moves pos
 * and the CRC forward together, so the checksum covers exactly the bytes consumed. Either side can
 * be cancelled after each text by the step callback.
 */
#include "translation/translation_image.h"

#include <algorithm>
#include <cstring>

#include "foundation/crc32.h"

namespace {

// Feeds every byte through the running CRC as it is written.
class ImageWriter {
 public:
  // Crc32Init must run before any Put. crc_ keeps the value from the latest update, so Crc() is 0
  // if nothing was written.
  explicit ImageWriter(std::vector<uint8_t>* out) : out_(out) { Crc32Init(&reg_); }
  void Put(uint8_t byte) {
    out_->push_back(byte);
    crc_ = Crc32Update(&reg_, byte);
  }
  void Put(const char* data, std::size_t n) {
    out_->insert(out_->end(), data, data + n);
    crc_ = Crc32Update(&reg_, data, n);
  }
  uint32_t Crc() const { return crc_; }

 private:
  std::vector<uint8_t>* out_;
  uint32_t reg_ = 0;
  uint32_t crc_ = 0;
};

// A text as the image sends it.
std::size_t SentLength(const std::string& text) { return std::strlen(text.c_str()); }

}  // namespace

std::size_t TranslationBufferBytes(const std::vector<std::string>& texts) {
  // Example: texts "ab", "" and "xyz" give 1803 + 1 + 2 + 0 + 3 = 1809 bytes. Texts past index
  // 1802 are ignored, and missing ones count as empty, as BuildTranslationImage writes them.
  std::size_t bytes = kTranslationImageTexts + 1;  // the NULs and the end byte
  // SentLength stops at the first NUL, so this count matches what the build actually writes.
  for (std::size_t i = 0; i < kTranslationImageTexts && i < texts.size(); ++i) bytes += SentLength(texts[i]);
  return bytes;
}

std::string TranslationSizeRefusal(const std::vector<std::string>& texts) {
  const std::size_t bytes = TranslationBufferBytes(texts);
  // A total exactly equal to the buffer size is accepted.
  if (bytes <= kTranslationImageBufferSize) return {};
  return ControllerBufferRefusal("The translated texts with their end bytes take", bytes, "Shorten some texts.");
}

bool BuildTranslationImage(const std::string& name, int char_set, const std::vector<std::string>& texts,
                           std::vector<uint8_t>* image, const TranslationImageStep& step) {
  image->clear();
  // The size is checked before anything is written, so a refusal leaves *image cleared.
  if (TranslationBufferBytes(texts) > kTranslationImageBufferSize) return false;
  std::vector<uint8_t> out;
  ImageWriter w(&out);
  char field[kTranslationImageNameSize] = {};
  // At most 29 name bytes are copied into the zeroed field, so all 30 bytes are written and the
  // last is always NUL.
  std::memcpy(field, name.data(), std::min(name.size(), kTranslationImageNameSize - 1));
  w.Put(field, sizeof field);
  // The character set is written high byte first: 1250 (0x04E2) becomes 0x04, 0xE2.
  w.Put(static_cast<uint8_t>(char_set >> 8));
  w.Put(static_cast<uint8_t>(char_set));
  for (std::size_t i = 0; i < kTranslationImageTexts; ++i) {
    if (i < texts.size()) w.Put(texts[i].c_str(), SentLength(texts[i]));
    // The NUL is written for missing texts too, so all 1803 slots are present.
    w.Put(0);
    // A cancel returns before out is moved, so *image stays empty.
    if (step && !step()) return false;
  }
  w.Put(0);  // the end byte
  // The CRC covers the name, the character set, the texts and the end byte, but not its own four
  // bytes.
  const uint32_t crc = w.Crc();
  // Shifts of 24, 16, 8 and 0 write the CRC most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
  *image = std::move(out);
  return true;
}

TranslationImageError ParseTranslationImage(std::span<const uint8_t> image, TranslationImageContents* out,
                                            const TranslationImageStep& step) {
  uint32_t reg;
  Crc32Init(&reg);
  uint32_t crc = 0;
  std::size_t pos = 0;
  auto feed = [&](std::size_t n) {
    crc = Crc32Update(&reg, image.data() + pos, n);
    pos += n;
  };

  constexpr std::size_t kHead = kTranslationImageNameSize + 2;
  // An image shorter than the 32-byte head is reported as cut texts.
  if (image.size() < kHead) return TranslationImageError::kTextsCut;
  char name[kTranslationImageNameSize];
  std::memcpy(name, image.data(), sizeof name);
  // The last byte is forced to NUL, so a full field still makes a terminated name.
  name[sizeof name - 1] = 0;
  // Read big-endian, the reverse of what the build writes.
  const int char_set = image[kTranslationImageNameSize] * 256 + image[kTranslationImageNameSize + 1];
  // The head goes into the CRC before any text.
  feed(kHead);

  // The texts with their NULs must leave room for the end byte in the controller's buffer.
  const std::size_t limit = std::min(image.size(), pos + kTranslationImageBufferSize - 1);
  std::vector<std::string> texts;
  texts.reserve(kTranslationImageTexts);
  while (texts.size() < kTranslationImageTexts) {
    const uint8_t* start = image.data() + pos;
    // memchr searches only up to limit, so a text that runs past the end of the file, or past
    // buffer size minus one bytes after the head, finds no NUL. That gives kTextsCut.
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(start, 0, limit - pos));
    if (nul == nullptr) return TranslationImageError::kTextsCut;
    const std::size_t n = static_cast<std::size_t>(nul - start);
    texts.emplace_back(reinterpret_cast<const char*>(start), n);
    // n + 1 consumes the text together with its NUL.
    feed(n + 1);
    if (step && !step()) return TranslationImageError::kCancelled;
  }

  // At least one byte must follow the 1803rd text.
  if (pos >= image.size()) return TranslationImageError::kNoEndByte;
  feed(1);  // the end byte; its value is not looked at
  // Four CRC bytes must remain after the end byte.
  if (image.size() - pos < 4) return TranslationImageError::kCrcCut;
  uint32_t stored = 0;
  for (std::size_t k = 0; k < 4; ++k) stored = (stored << 8) | image[pos + k];
  // The computed crc already includes the end byte fed above.
  if (stored != crc) return TranslationImageError::kCrcMismatch;

  // *out is written only on success; every error return leaves it untouched.
  out->name = name;
  out->char_set = char_set;
  out->texts = std::move(texts);
  return TranslationImageError::kNone;
}

// kNone and kCancelled fall through to the empty string.
std::string TranslationImageErrorText(TranslationImageError error) {
  switch (error) {
    case TranslationImageError::kTextsCut:
      return "Error processing returned translation... data appears corrupt (1)";
    case TranslationImageError::kNoEndByte:
      return "Error processing returned translation... data appears corrupt (2)";
    case TranslationImageError::kCrcCut:
      return "Error processing returned translation... data appears corrupt (3)";
    case TranslationImageError::kCrcMismatch:
      return "CRC of returned translation does not match expected value.";
    case TranslationImageError::kNone:
    case TranslationImageError::kCancelled:
      break;
  }
  return {};
}
