// Random legal translations, many of them filling the controller's buffer to within a
// few bytes of its 65000, through file to file, file to image and image to image.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/scripted_messages.h"
#include "support/seeded_documents.h"
#include "support/temp_dir.h"
#include "translation/translation_document.h"
#include "translation/translation_image.h"

namespace {

// A random case for the round trip: a name of up to 42 bytes, a character set from 0 to 4 and 1804
// texts.
struct Translation {
  std::string name;                // at most the 42 bytes a file keeps
  int char_set = 0;                // 0 to 4
  std::vector<std::string> texts;  // 1804; text 1803 is kept in the file and never sent
};

// Texts 0 to 1802 with their NULs and the end byte, as the layout counts them.
std::size_t BufferBytes(const Translation& t) {
  // Counts only texts 0 to 1802, so text 1803 never adds to the buffer.
  std::size_t n = 1803 + 1;
  for (std::size_t i = 0; i < 1803; ++i) n += t.texts[i].size();
  return n;
}

Translation MakeTranslation(SeededRandom& rng) {
  Translation t;
  t.texts.resize(1804);
  t.name = RandomTextBytes(rng, Between(rng, 0, 42));
  t.char_set = Between(rng, 0, 4);
  if (Chance(rng, 20)) t.texts[1803] = RandomTextBytes(rng, Between(rng, 1, 300));
  // How full the buffer gets: a few texts, any fill, within two bytes of the edge, or one
  // text longer than a 16-bit length in the file.
  std::size_t buffer = 0;
  // Cases 0 and 1 stay small, case 2 is uniform, and case 3 gives 71804, one text past a 16-bit
  // length. Every other draw lands within 2 of 65000, so the edge is met often.
  switch (Between(rng, 0, 7)) {
    case 0:
    case 1: buffer = 1804 + Between(rng, 0, 3000); break;
    case 2: buffer = Between(rng, 1804, 65000); break;
    case 3: buffer = 1804 + 70000; break;
    default: buffer = 65000 + Between(rng, -2, 2); break;
  }
  // buffer is never below 1804, so left cannot wrap.
  std::size_t left = buffer - 1804;
  if (left == 0) return t;
  if (Chance(rng, 15)) {  // most of it in one text
    // Up to 500 bytes are held back for the pieces, and min keeps big from going below zero.
    const std::size_t big = left - std::min<std::size_t>(left, Between(rng, 0, 500));
    t.texts[Between(rng, 0, 1802)] = RandomTextBytes(rng, big);
    left -= big;
  }
  const int pieces = Between(rng, 1, 400);
  for (int p = 0; p < pieces && left > 0; ++p) {
    // The last piece takes whatever is left, so the text bytes sum exactly to buffer − 1804.
    // Pieces are appended, so one text may grow from several draws.
    const std::size_t n = p + 1 == pieces ? left : std::min<std::size_t>(left, Between(rng, 1, 2 * 65000 / pieces));
    t.texts[Between(rng, 0, 1802)] += RandomTextBytes(rng, n);
    left -= n;
  }
  return t;
}

// Returns an empty string on success, otherwise the first difference found across file-to-file,
// file-to-image and image-to-image.
std::string CheckTranslation(const Translation& t) {
  ScriptedMessages messages;
  TempDir dir;
  std::string error;
  CTranslation doc;
  doc.OnNewDocument();
  doc.m_strName = t.name;
  doc.m_nCharSet = t.char_set;
  doc.m_texts = t.texts;

  // File to file.
  if (!doc.OnSaveDocument(dir.File("a.LGT"), &error)) return "not saved: " + error;
  CTranslation loaded;
  if (!loaded.OnOpenDocument(dir.File("a.LGT"), &error)) return "not loaded: " + error;
  if (loaded.m_strName != t.name) return "the file changed the name";
  if (loaded.m_nCharSet != t.char_set) return "the file changed the character set";
  // The file must keep the whole name and all 1804 texts, text 1803 included.
  if (loaded.m_texts != t.texts) return "the file changed a text";
  if (!loaded.OnSaveDocument(dir.File("b.LGT"), &error)) return "not saved again: " + error;
  // Saving a loaded file again must give identical bytes.
  if (ReadTextFile(dir.File("a.LGT")) != ReadTextFile(dir.File("b.LGT"))) return "the file saved again differs";
  // Any message shown by saving or loading counts as a failure.
  if (!messages.shown().empty()) return "a message: " + messages.shown()[0].text;

  // File to image: sent only when the controller's buffer holds it.
  const std::size_t buffer = BufferBytes(t);
  std::vector<uint8_t> image;
  const bool built = BuildTranslationImage(loaded.m_strName, loaded.m_nCharSet, loaded.m_texts, &image);
  const std::string refusal = TranslationSizeRefusal(loaded.m_texts);
  // Over 65000 no image may be built, and the refusal must name the exact byte count. The check
  // ends there.
  if (buffer > 65000) {
    if (built || !image.empty()) return "an image over the controller's buffer was built";
    if (refusal != "The translated texts with their end bytes take " + std::to_string(buffer) +
                       " bytes, more than the 65000 bytes the controller can read: nothing was sent. Shorten some "
                       "texts.")
      return "refused with: " + refusal;
    return {};
  }
  if (!built || !refusal.empty()) return "an image the buffer holds was refused: " + refusal;
  // The image is the 32 header bytes, the buffer and 4 CRC bytes.
  if (image.size() != 32 + buffer + 4) return "the image has " + std::to_string(image.size()) + " bytes";
  if (image != doc.BuildImage()) return "the file's image differs from the document's";

  // Image to image.
  TranslationImageContents contents;
  const TranslationImageError parsed = ParseTranslationImage(image, &contents);
  if (parsed != TranslationImageError::kNone) return "the image was not read: " + TranslationImageErrorText(parsed);
  CTranslation read;
  read.OnNewDocument();
  read.TakeImage(contents);
  // The image keeps only 29 name bytes.
  if (read.m_strName != t.name.substr(0, 29)) return "the image changed the name";
  if (read.m_nCharSet != t.char_set) return "the image changed the character set";
  // Only texts 0 to 1802 are compared, because text 1803 is not in the image.
  if (!std::equal(t.texts.begin(), t.texts.begin() + 1803, read.m_texts.begin())) return "the image changed a text";
  // Rebuilding from the parsed document must reproduce the image byte for byte.
  if (read.BuildImage() != image) return "the image read back builds another image";
  return {};
}

// Fewer texts, then shorter ones, then no name.
std::vector<Translation> SmallerTranslations(const Translation& t) {
  // Candidates for shrinking a failing case: each half of the used texts cleared, then each used
  // text cleared alone when at most 32 are used. Next come each text's two halves and single-byte
  // deletions from texts of at most 16 bytes. Last are a cleared name and character set 0.
  std::vector<Translation> out;
  std::vector<std::size_t> used;
  // used also includes text 1803 when it is set.
  for (std::size_t i = 0; i < t.texts.size(); ++i)
    if (!t.texts[i].empty()) used.push_back(i);
  auto without = [&](std::size_t from, std::size_t to) {
    Translation s = t;
    for (std::size_t k = from; k < to; ++k) s.texts[used[k]].clear();
    out.push_back(std::move(s));
  };
  if (used.size() > 1) {
    without(0, used.size() / 2);
    without(used.size() / 2, used.size());
  }
  for (std::size_t k = 0; k < used.size() && used.size() <= 32; ++k) without(k, k + 1);
  for (std::size_t i : used) {
    const std::string& text = t.texts[i];
    for (const std::string& part : {text.substr(0, text.size() / 2), text.substr(text.size() / 2)}) {
      Translation s = t;
      s.texts[i] = part;
      out.push_back(std::move(s));
    }
    for (std::size_t k = 0; k < text.size() && text.size() <= 16; ++k) {
      Translation s = t;
      s.texts[i].erase(k, 1);
      out.push_back(std::move(s));
    }
  }
  if (!t.name.empty()) {
    Translation s = t;
    s.name.clear();
    out.push_back(std::move(s));
  }
  if (t.char_set != 0) {
    Translation s = t;
    s.char_set = 0;
    out.push_back(std::move(s));
  }
  return out;
}

std::string DescribeTranslation(const Translation& t) {
  std::string out = "name " + Escaped(t.name) + ", character set " + std::to_string(t.char_set) + ", " +
                    std::to_string(BufferBytes(t)) + " bytes in the controller's buffer\n";
  for (std::size_t i = 0; i < t.texts.size(); ++i) {
    if (t.texts[i].empty()) continue;
    // Only the first 60 bytes of each text are shown, escaped, with "..." marking a cut.
    out += "  text " + std::to_string(i) + " (" + std::to_string(t.texts[i].size()) + " bytes): " +
           Escaped(t.texts[i].substr(0, 60)) + (t.texts[i].size() > 60 ? "...\n" : "\n");
  }
  return out;
}

// Checks 300 cases from a fixed seed. A failure is shrunk with SmallerTranslations and described
// with DescribeTranslation.
TEST(TranslationRoundTrip, RandomTranslationsAtAndAroundTheControllersBuffer) {
  std::set<std::size_t> sizes;
  SeededRun<Translation> run;
  run.make = [&](SeededRandom& rng) {
    Translation t = MakeTranslation(rng);
    // Sizes are recorded as cases are made, so the edge check below sees every case generated.
    sizes.insert(BufferBytes(t));
    return t;
  };
  run.check = CheckTranslation;
  run.smaller = SmallerTranslations;
  run.describe = DescribeTranslation;
  const std::string failure = RunSeeded(run, 20261213, 300);
  // 71804 is the 1804 + 70000 of case 3.
  EXPECT_TRUE(failure.empty()) << failure;
  // The run met the edge from both sides.
  for (std::size_t edge : {64999u, 65000u, 65001u, 71804u}) EXPECT_TRUE(sizes.count(edge)) << edge;
}

}  // namespace
