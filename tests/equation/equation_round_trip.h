// The round trip of an equation set through the controller's image, shared by the
// round-trip tests and the equation fuzz targets (it needs the core alone): the image a
// set is sent as reads back into lines the list accepts, and those lines, directly and
// through a file saved from them, are sent again as the same bytes, but for what an image
// does not carry back (the header's disable-all flag and line count, and so the CRC).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "equation/equation_image_reader.h"
#include "foundation/archive.h"
#include "foundation/crc32.h"

// Empty when every line passes the check as the list makes it (on the line as stored),
// else which line fails and how.
inline std::string ListFailure(const CEquationDoc& doc, const std::string& what) {
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    CEquation copy(*doc.m_lines[i]);
    const EquationCheck check = CheckStoredEquationLine(copy, doc.Finder());
    if (!check.valid)
      return what + ": line " + std::to_string(i + 1) + " \"" + doc.m_lines[i]->GetExpressionText() + "\" lists as " +
             check.result;
  }
  return {};
}

inline bool SameImageButHeader(std::vector<uint8_t> sent, const std::vector<uint8_t>& again) {
  if (sent.size() != again.size() || sent.size() < 30) return false;
  sent[20] = again[20];
  sent[24] = again[24];
  sent[25] = again[25];
  const uint32_t crc = Crc32(sent.data(), sent.size() - 4);
  for (int i = 0; i < 4; ++i) sent[sent.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return sent == again;
}

// `sent` is the image of a set whose lines all passed the list's check. Empty when it
// comes back as described above, else what went wrong first. Message boxes go to the
// caller's message service.
inline std::string ImageRoundTripFailure(const std::vector<uint8_t>& sent) {
  CEquationDoc read;
  if (!ProcessEquationImage(sent, read)) return "the image does not read back";
  if (std::string failure = ListFailure(read, "read back"); !failure.empty()) return failure;
  const EquationImageBuild again = BuildEquationImage(read);
  if (!again.error.empty()) return "dump of the read set refused: " + again.error;
  if (!SameImageButHeader(sent, again.image)) return "the read set dumps other bytes";
  Archive out;
  read.Serialize(out);
  CEquationDoc reloaded;
  try {
    Archive in(out.Buffer());
    reloaded.Serialize(in);
  } catch (const ArchiveException&) {
    return "the read set's file does not load";
  }
  if (!SameImageButHeader(sent, BuildEquationImage(reloaded).image)) return "the read set's file dumps other bytes";
  return {};
}

// For a set as it is (from a file or read back): empty unless every line passes the
// list's check and the set is sent, and its image then fails to come back as it went.
inline std::string SetRoundTripFailure(const CEquationDoc& doc) {
  if (doc.m_lines.empty() || !ListFailure(doc, "").empty()) return {};
  const EquationImageBuild sent = BuildEquationImage(doc);
  if (sent.error.rfind("Equation line", 0) == 0) return "a listed line is refused by the dump: " + sent.error;
  return sent.error.empty() ? ImageRoundTripFailure(sent.image) : std::string();
}
