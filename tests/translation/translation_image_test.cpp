/*
 * Builds and parses the image that goes to the controller: a 30-byte name field, a 16-bit
 * character set, texts 0 to 1802 each ending in a NUL, one end byte, and a 4-byte CRC of
 * everything before it. BuildTranslationImage and CTranslation::BuildImage write the image, and
 * TranslationBufferBytes counts its middle part. ParseTranslationImage reads the image back into
 * TranslationImageContents and reports each kind of damage as a separate TranslationImageError.
 * The builder and the parser both accept a step callback that can cancel them.
 */
#include "translation/translation_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "translation/translation_document.h"

namespace {

TEST(TranslationImage, AllEmptyIs1840Bytes) {
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildTranslationImage("Test", 0, std::vector<std::string>(1804), &image));
  // 4 name bytes padded to 30, 2 set bytes, 1803 NULs and the end byte make 1836, and the CRC
  // brings the total to 1840.
  ASSERT_EQ(image.size(), 1840u);
  std::vector<uint8_t> expected = Bytes({'T', 'e', 's', 't'});
  expected.resize(30 + 2 + 1803 + 1, 0);
  // zlib.crc32 of those 1836 bytes is 0x062562E7.
  for (int b : {0x06, 0x25, 0x62, 0xE7}) expected.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(image, expected);
}

TEST(TranslationImage, OneTextGives1843Bytes) {
  CTranslation doc;
  // OnNewDocument must size m_texts, because indices up to 1803 are written next.
  doc.OnNewDocument();
  doc.m_strName = "Test";
  doc.m_texts[0] = "ABC";
  // Text 1803 must add no bytes: 1840 plus 3 for "ABC" gives 1843.
  doc.m_texts[1803] = "never sent";
  const std::vector<uint8_t> image = doc.BuildImage();
  ASSERT_EQ(image.size(), 1843u);
  std::vector<uint8_t> expected = Bytes({'T', 'e', 's', 't'});
  expected.resize(30, 0);
  // Two zero bytes for set 0, then "ABC" and its NUL.
  for (uint8_t b : Bytes({0x00, 0x00, 'A', 'B', 'C', 0x00})) expected.push_back(b);
  expected.resize(expected.size() + 1802 + 1, 0);  // 1802 empty texts, the end byte
  // zlib.crc32 of the first 1839 bytes is 0x63D64CF4.
  for (int b : {0x63, 0xD6, 0x4C, 0xF4}) expected.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(image, expected);
}

TEST(TranslationImage, NameAndCharacterSetFields) {
  std::vector<uint8_t> image;
  // An empty texts vector still yields 1840 bytes, so absent texts are written as empty ones.
  ASSERT_TRUE(BuildTranslationImage(std::string(40, 'n'), 0x0103, {}, &image));
  // A 40-byte name is cut to 29 bytes, and byte 29 is a NUL.
  EXPECT_EQ(std::string(image.begin(), image.begin() + 29), std::string(29, 'n'));
  EXPECT_EQ(image[29], 0);
  // The character set is stored high byte first.
  EXPECT_EQ(image[30], 0x01);  // big-endian
  EXPECT_EQ(image[31], 0x03);
  EXPECT_EQ(image.size(), 1840u);
}

TEST(TranslationImage, TextIsSentUpToItsFirstNul) {
  std::vector<std::string> texts(1803);
  texts[0] = std::string("AB\0CD", 5);
  texts[1] = std::string(1, '\0') + std::string(70000, 'z');  // what is never sent never fills the buffer
  // 1803 NULs, the end byte and "AB" make 1806. Bytes after a text's first NUL are not counted.
  EXPECT_EQ(TranslationBufferBytes(texts), 1806u);
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildTranslationImage("", 0, texts, &image));
  // 32 header bytes, 1806 and 4 CRC bytes give 1842.
  EXPECT_EQ(image.size(), 1842u);
  TranslationImageContents back;
  ASSERT_EQ(ParseTranslationImage(image, &back), TranslationImageError::kNone);
  EXPECT_EQ(back.texts[0], "AB");
  EXPECT_EQ(back.texts[1], "");
}

TEST(TranslationImage, ParseTakesNameSetAndTexts) {
  std::vector<std::string> texts(1803);
  // Texts 0, 100, …, 1800 get two bytes above 0x7F plus their index, so non-ASCII bytes must
  // survive the round trip.
  for (std::size_t i = 0; i < texts.size(); i += 100) texts[i] = "\xC0\xC1 " + std::to_string(i);
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildTranslationImage("Bulgarian", 3, texts, &image));
  image.push_back(0x55);  // bytes after the CRC are not looked at
  TranslationImageContents back;
  ASSERT_EQ(ParseTranslationImage(image, &back), TranslationImageError::kNone);
  EXPECT_EQ(back.name, "Bulgarian");
  EXPECT_EQ(back.char_set, 3);
  EXPECT_EQ(back.texts, texts);

  // A name field without a NUL is cut at 29 bytes.
  std::vector<uint8_t> unterminated = Bytes({});
  // The image is built by hand because the builder always puts a NUL at byte 29 of the name.
  unterminated.resize(1836, 0);
  // All 30 name bytes are 'z'. The set, the 1803 empty texts and the end byte are zero, giving 30
  // + 1806 = 1836 bytes before the CRC.
  for (std::size_t i = 0; i < 30; ++i) unterminated[i] = 'z';
  for (int b : {0x4F, 0x03, 0xBB, 0x1B}) unterminated.push_back(static_cast<uint8_t>(b));
  // zlib.crc32 of 30 'z', then 1806 NULs is 0x4F03BB1B.
  ASSERT_EQ(ParseTranslationImage(unterminated, &back), TranslationImageError::kNone);
  EXPECT_EQ(back.name, std::string(29, 'z'));
}

// Each damaged input must map to one error and one message text, and a failed parse must leave its
// output untouched.
TEST(TranslationImage, ParseErrors) {
  std::vector<uint8_t> good;
  std::vector<std::string> texts(1803);
  texts[5] = "Hello";
  ASSERT_TRUE(BuildTranslationImage("Test", 0, texts, &good));

  std::vector<uint8_t> changed = good;
  // 32 header bytes plus the NULs of empty texts 0 to 4 put "Hello" at byte 37, so this is the
  // 'e'. Flipping bit 0x20 keeps every length intact, and only the CRC check can fail.
  changed[32 + 5 + 1] ^= 0x20;  // one byte of "Hello"
  // 40000 bytes with no NUL cannot split into 1803 texts.
  std::vector<uint8_t> no_nuls(40000, 'x');  // never 1803 texts
  std::vector<uint8_t> overflow(32, 0);
  // 65000 'x' then 1808 zeros: 1803 NULs, the end byte and 4 CRC bytes. The NUL count is right,
  // but one text is over the buffer, which reports the same error as cut texts.
  overflow.resize(32 + 65000, 'x');  // one text longer than the controller's buffer
  overflow.resize(overflow.size() + 1803 + 5, 0);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    TranslationImageError error;
    const char* text;
  };
  const Case cases[] = {
      {"empty", {}, TranslationImageError::kTextsCut,
       "Error processing returned translation... data appears corrupt (1)"},
      {"texts cut", std::vector<uint8_t>(good.begin(), good.begin() + 500), TranslationImageError::kTextsCut,
       "Error processing returned translation... data appears corrupt (1)"},
      {"no NULs", no_nuls, TranslationImageError::kTextsCut,
       "Error processing returned translation... data appears corrupt (1)"},
      {"buffer overflow", overflow, TranslationImageError::kTextsCut,
       "Error processing returned translation... data appears corrupt (1)"},
      {"no end byte", std::vector<uint8_t>(good.begin(), good.end() - 5), TranslationImageError::kNoEndByte,
       "Error processing returned translation... data appears corrupt (2)"},
      {"CRC missing", std::vector<uint8_t>(good.begin(), good.end() - 4), TranslationImageError::kCrcCut,
       "Error processing returned translation... data appears corrupt (3)"},
      {"CRC cut", std::vector<uint8_t>(good.begin(), good.end() - 1), TranslationImageError::kCrcCut,
       "Error processing returned translation... data appears corrupt (3)"},
      {"text changed", changed, TranslationImageError::kCrcMismatch,
       "CRC of returned translation does not match expected value."},
  };
  for (const Case& c : cases) {
    TranslationImageContents out;
    // This sentinel shows that parse writes nothing on error.
    out.name = "untouched";
    EXPECT_EQ(ParseTranslationImage(c.bytes, &out), c.error) << c.what;
    EXPECT_EQ(TranslationImageErrorText(c.error), c.text) << c.what;
    EXPECT_EQ(out.name, "untouched") << c.what;
  }
}

TEST(TranslationImage, StepsCanCancel) {
  int steps = 0;
  std::vector<uint8_t> image;
  // Building stops when the step callback first returns false, here on its 10th call. It returns
  // false and leaves image empty.
  EXPECT_FALSE(BuildTranslationImage("T", 0, {}, &image, [&] { return ++steps < 10; }));
  EXPECT_EQ(steps, 10);
  EXPECT_TRUE(image.empty());

  ASSERT_TRUE(BuildTranslationImage("T", 0, {}, &image, [&] { return true; }));
  steps = 0;
  TranslationImageContents out;
  // The parser calls step once per text, so returning false on the 1803rd call cancels at the last
  // text. The cancelled error has an empty text.
  EXPECT_EQ(ParseTranslationImage(image, &out, [&] { return ++steps < 1803; }), TranslationImageError::kCancelled);
  EXPECT_EQ(TranslationImageErrorText(TranslationImageError::kCancelled), "");
  steps = 0;
  EXPECT_EQ(ParseTranslationImage(image, &out, [&] { return ++steps > 0; }), TranslationImageError::kNone);
  // A full parse makes exactly 1803 calls.
  EXPECT_EQ(steps, 1803);
}

}  // namespace
