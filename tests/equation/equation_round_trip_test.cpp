// Equation sets through every path that carries them: typed lines to the file and back,
// to the controller's image, and the image read back and sent again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "equation/equation_image_reader.h"
#include "equation/equation_text.h"
#include "equation_generator.h"
#include "foundation/archive.h"
#include "foundation/crc32.h"
#include "support/catalogue_lookup.h"
#include "support/scripted_messages.h"

namespace {

// The set as a user builds it: each line typed into the line editor, normalised and
// checked where it stands in the set. Empty, or why a legal line was refused.
std::string BuildDoc(const GenSet& set, CEquationDoc& doc) {
  doc.m_strName = set.name;
  doc.m_bDisableAll = set.disable_all ? 1 : 0;
  for (const GenLine& g : set.lines) {
    auto line = std::make_unique<CEquation>();
    line->m_nType = g.type;
    line->m_nNumber = static_cast<int16_t>(g.number);
    line->m_bDisabled = g.disabled ? 1 : 0;
    doc.m_lines.push_back(std::move(line));
  }
  for (std::size_t i = 0; i < set.lines.size(); ++i) {
    CEquation& line = *doc.m_lines[i];
    std::string text = ExpressionOf(set.lines[i]);
    NormaliseEquationText(line, text);
    const EquationCheck check = CheckEquationLine(line, text, doc.Finder());
    if (!check.valid) return "the check refuses line " + std::to_string(i + 1) + " \"" + text + "\": " + check.result;
    if (!line.IsComment()) line.m_strText = check.result;
  }
  return {};
}

std::vector<uint8_t> Saved(CEquationDoc& doc) {
  Archive ar;
  doc.Serialize(ar);
  return ar.Buffer();
}

bool Load(const std::vector<uint8_t>& file, CEquationDoc& doc) {
  try {
    Archive ar(file);
    doc.Serialize(ar);
    return true;
  } catch (const ArchiveException&) {
    return false;
  }
}

// Every line passes the check as the list makes it, on the line as stored.
std::string ListFailure(const CEquationDoc& doc, const char* what) {
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    CEquation copy(*doc.m_lines[i]);
    const EquationCheck check = CheckStoredEquationLine(copy, doc.Finder());
    if (!check.valid)
      return std::string(what) + ": line " + std::to_string(i + 1) + " \"" + doc.m_lines[i]->GetExpressionText() +
             "\" lists as " + check.result;
  }
  return {};
}

// The image `again` is `sent` but for what an image does not carry back: the header's
// disable-all flag and line count (and so the CRC).
bool SameImageButHeader(std::vector<uint8_t> sent, const std::vector<uint8_t>& again) {
  if (sent.size() != again.size() || sent.size() < 30) return false;
  sent[20] = again[20];
  sent[24] = again[24];
  sent[25] = again[25];
  const uint32_t crc = Crc32(sent.data(), sent.size() - 4);
  for (int i = 0; i < 4; ++i) sent[sent.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return sent == again;
}

// Empty when the set survives every path, else what went wrong first.
std::string RoundTripFailure(const GenSet& set) {
  CEquationDoc doc;
  if (std::string refused = BuildDoc(set, doc); !refused.empty()) return refused;
  if (std::string failure = ListFailure(doc, "typed"); !failure.empty()) return failure;
  const EquationImageBuild sent = BuildEquationImage(doc);
  if (!sent.error.empty()) return "dump refused: " + sent.error;

  // File to file, and file to image.
  const std::vector<uint8_t> file = Saved(doc);
  CEquationDoc loaded;
  if (!Load(file, loaded)) return "the saved file does not load";
  if (Saved(loaded) != file) return "file saved again differs";
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    CEquation a(*doc.m_lines[i]);
    const CEquation& b = *loaded.m_lines[i];
    // A comment is kept as its text alone; other lines without the list's text.
    if (a.IsComment()) {
      a.m_nNumber = b.m_nNumber;
      a.m_bDisabled = b.m_bDisabled;
    } else {
      a.m_strText = b.m_strText;
    }
    if (!(a == b)) return "line " + std::to_string(i + 1) + " loads otherwise";
  }
  if (std::string failure = ListFailure(loaded, "loaded"); !failure.empty()) return failure;
  if (BuildEquationImage(loaded).image != sent.image) return "the loaded file dumps other bytes";

  // Image to set to image, directly and through a file saved from the read.
  ScriptedMessages messages;
  CEquationDoc read;
  if (!ProcessEquationImage(sent.image, read)) return "the image does not read back";
  if (!messages.texts().empty()) return "reading the image says " + messages.texts().front();
  if (std::string failure = ListFailure(read, "read back"); !failure.empty()) return failure;
  const EquationImageBuild again = BuildEquationImage(read);
  if (!again.error.empty()) return "dump of the read set refused: " + again.error;
  if (!SameImageButHeader(sent.image, again.image)) return "the read set dumps other bytes";
  CEquationDoc reloaded;
  if (!Load(Saved(read), reloaded)) return "the read set's file does not load";
  if (!SameImageButHeader(sent.image, BuildEquationImage(reloaded).image)) return "the read set's file dumps other bytes";
  return {};
}

TEST(EquationRoundTrip, RandomLegalSetsKeepTheirBytes) {
  EnsureLiterals();
  constexpr uint32_t kSeed = 0x5EED0037;
  constexpr int kSets = 400;
  int failures = 0;
  for (int i = 0; i < kSets && failures < 3; ++i) {
    // A seed of its own for each set, so that one that fails can be run alone.
    SeededRandom rnd(kSeed + static_cast<uint32_t>(i));
    const GenSet set = EquationSetGenerator(rnd).Set();
    const std::string failure = RoundTripFailure(set);
    if (failure.empty()) continue;
    ++failures;
    const GenSet smallest =
        ShrinkWhileFailing(set, SmallerSets, [](const GenSet& s) { return !RoundTripFailure(s).empty(); });
    ADD_FAILURE() << "seed " << kSeed + static_cast<uint32_t>(i) << ": " << failure << "\nsmallest: "
                  << RoundTripFailure(smallest)
                  << "\nsmallest set:\n"
                  << DescribeGenSet(smallest);
  }
}

}  // namespace
