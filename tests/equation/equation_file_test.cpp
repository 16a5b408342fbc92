/*
 * Tests the equation set's file format. A hand-built byte image of a two-line set, kGoldenFile,
 * must equal what Serialize writes, and loading that image must give back the expected name and
 * lines. Store serializes into an in-memory Archive. Open writes bytes to a temporary file and
 * calls OnOpenDocument, so loading takes the same file path as a real open. The other tests cover
 * a save-and-open round trip, the 42-character name limit, corrupted images being refused with the
 * expected message while the document stays as it was, and a stored line that loads even though it
 * fails its check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "equation/equation_doc.h"
#include "equation_test_support.h"
#include "foundation/archive.h"
#include "foundation/file_io.h"
#include "support/bytes.h"
#include "support/temp_dir.h"

namespace {

// Appends the parts in order, so the golden image reads top to bottom as its fields lie in the
// file.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Copies s, then pads with zero bytes or cuts it to exactly size bytes; for example, "Pumps" at 43
// gives 5 letters and 38 zeros.
std::vector<uint8_t> Text(const std::string& s, std::size_t size) {
  std::vector<uint8_t> out(s.begin(), s.end());
  out.resize(size, 0);
  return out;
}

// "Pumps": a comment, then TEMPBOOL1 = USERBOOL1 AND NOT USERBOOL2, disabled.
const std::vector<uint8_t> kGoldenFile = Concat({
    Bytes({0x68, 0x77, 0x00, 0x00, 0x8F, 0xC2, 0x75, 0x3E}),  // signature 30568, version word
    Text("TOLVANE EquationSet(.EQT)", 43),
    Text("Copyright Corrant Controls", 43),
    Text("Pumps", 43),
    Bytes({0, 0, 0, 0}),  // disable-all
    Bytes({2, 0}),        // two lines
    Bytes({0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C', 'E', 'q', 'u', 'a', 't', 'i', 'o', 'n'}),
    Bytes({19, 0, 0, 0, 8, ';', ' ', ' ', 's', 't', 'a', 'r', 't'}),
    Bytes({0x01, 0x80}),  // the same class again
    Bytes({0, 0, 0, 0, 1, 0}),
    Bytes({0, 0, 0, 0, 0, 0x10, 0x70, 0x40, 5, 0, 0, 0, 0x03, 0x01, 0, 0}),  // 257.0, user, AND NOT
    Bytes({0, 0, 0, 0, 0, 0x20, 0x70, 0x40, 5, 0, 0, 0, 0, 0, 0, 0}),        // 258.0, user
    std::vector<uint8_t>(48, 0),
    Bytes({1, 0, 0, 0}),
});

// Must build the same set kGoldenFile encodes; GoldenBytes and every bad-file case start from this
// pair. The trailing true pairs with the image's last four bytes, 1, the line's disable flag at
// offset 259.
void FillGoldenSet(CEquationDoc& doc) {
  doc.m_strName = "Pumps";
  AddComment(doc, "start");
  AddLine(doc, kTypeTempBool, 1, "USERBOOL1 AND NOT USERBOOL2", true);
}

// Serializes to memory only, so byte layouts can be compared without a file.
std::vector<uint8_t> Store(CEquationDoc& doc) {
  Archive ar;
  doc.Serialize(ar);
  return ar.Buffer();
}

// Loads `bytes` into `doc` through the file, as the program opens it.
bool Open(CEquationDoc& doc, const std::vector<uint8_t>& bytes, std::string* error) {
  TempDir dir;
  const std::string path = dir.File("set.EQT");
  std::string reason;
  // EXPECT rather than ASSERT: a failed write is reported, but the open still runs and its result
  // is returned.
  EXPECT_TRUE(WriteFileAtomically(path, bytes, &reason)) << reason;
  return doc.OnOpenDocument(path, error);
}

TEST(EquationFile, GoldenBytes) {
  CEquationDoc doc;
  FillGoldenSet(doc);
  // Byte-for-byte equality, so any change to the field layout or padding in Serialize fails here.
  EXPECT_EQ(Store(doc), kGoldenFile);

  CEquationDoc loaded;
  std::string error;
  ASSERT_TRUE(Open(loaded, kGoldenFile, &error)) << error;
  EXPECT_EQ(loaded.m_strName, "Pumps");
  ASSERT_EQ(loaded.m_lines.size(), 2u);
  // A comment's stored text, length byte 8 then ";  start", comes back with its semicolon and two
  // spaces.
  EXPECT_EQ(loaded.m_lines[0]->m_strText, ";  start");
  EXPECT_EQ(loaded.m_lines[0]->m_nType, kTypeComment);
  // The loaded text is rebuilt with the target prefix and a trailing space.
  EXPECT_EQ(loaded.m_lines[1]->m_strText, "TEMPBOOL1 = USERBOOL1 AND NOT USERBOOL2 ");
  // The stored operator bytes 0x03, 0x01 at offset 191 read as AND (3) with the NOT-follows bit
  // 0x100.
  EXPECT_EQ(loaded.m_lines[1]->m_nOperator[0], 3 | 0x100);
  EXPECT_EQ(loaded.m_lines[1]->m_bDisabled, 1);
}

TEST(EquationFile, RoundTripKeepsEveryField) {
  CEquationDoc doc;
  doc.m_bDisableAll = 1;
  AddLine(doc, kTypeTempBool, 4, "USERBOOL1 XOR NOT TRUE");
  AddComment(doc, "between");
  AddLine(doc, kTypeUserFloat, 50, "5 IF NOT TEMPBOOL4", true);
  AddLine(doc, kTypeTimer1 + 7, 8, "TIMER8 + 0.1");
  AddLine(doc, kTypeUserAlarm, 0, "@102694915");

  TempDir dir;
  const std::string path = dir.File("round.EQT");
  std::string error;
  ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error;
  CEquationDoc loaded;
  ASSERT_TRUE(loaded.OnOpenDocument(path, &error)) << error;
  EXPECT_EQ(loaded.m_bDisableAll, 1);
  ASSERT_EQ(loaded.m_lines.size(), doc.m_lines.size());
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    CEquation expected = *doc.m_lines[i];
    if (expected.IsComment()) {
      // A comment keeps its type and text alone.
      EXPECT_EQ(loaded.m_lines[i]->m_nType, kTypeComment);
      EXPECT_EQ(loaded.m_lines[i]->m_strText, ";  between");
      continue;
    }
    expected.m_strText = loaded.m_lines[i]->m_strText;
    EXPECT_EQ(*loaded.m_lines[i], expected) << i;
  }
  EXPECT_EQ(loaded.m_lines[2]->m_strText, "USERFLOAT50 = 5 IF NOT TEMPBOOL4 ");
}

TEST(EquationFile, NameKeepsItsFirst42Characters) {
  CEquationDoc doc;
  doc.m_strName = std::string(42, 'N') + "12345678";
  const std::vector<uint8_t> bytes = Store(doc);
  // The name field spans offsets 94 to 136 (8 + 43 + 43 = 94). The 50-character name is cut to 42
  // and zero-padded to 43.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 94, bytes.begin() + 137), Text(std::string(42, 'N'), 43));
  CEquationDoc loaded;
  std::string error;
  ASSERT_TRUE(Open(loaded, bytes, &error)) << error;
  EXPECT_EQ(loaded.m_strName, std::string(42, 'N'));

  // A 43rd name byte in a file is not taken.
  std::vector<uint8_t> full = bytes;
  // Offset 136 is the field's 43rd byte; the loader reads at most 42 name characters.
  full[136] = 'X';
  ASSERT_TRUE(Open(loaded, full, &error)) << error;
  EXPECT_EQ(loaded.m_strName, std::string(42, 'N'));
}

// Writes the double in native byte order. The image's slot values, such as 257.0 as 00 00 00 00 00
// 10 70 40, match this on a little-endian host.
void PutDouble(std::vector<uint8_t>& bytes, std::size_t at, double v) { std::memcpy(&bytes[at], &v, 8); }

// A fault of the file's frame is "Unexpected file format."; one within a line's record,
// which no line compiles to, names the line as the controller's image does.
TEST(EquationFile, BadFilesAreRefusedAndChangeNothing) {
  // Offsets in the golden file: flag 137, count 141, first class record 143, first type
  // 158, second object's tag 171, type 173, slot 0 at 179 (value, kind 187, operator 191),
  // slot 1 at 195, disable flag 259.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  constexpr char kFrame[] = "Unexpected file format.";
  constexpr char kLine2[] = "Unexpected file format (the layout of line 2 is wrong). Nothing was loaded.";
  std::vector<Case> cases;
  // Each case copies the golden image and overwrites consecutive bytes from offset at.
  auto patched = [&](const char* what, std::size_t at, std::initializer_list<int> b, const char* error) {
    std::vector<uint8_t> bytes = kGoldenFile;
    std::size_t i = at;
    for (int v : b) bytes[i++] = static_cast<uint8_t>(v);
    cases.push_back({what, bytes, error});
  };
  patched("report signature", 0, {0x58, 0x77}, kFrame);
  patched("disable-all flag 2", 137, {2}, kFrame);
  patched("51 lines counted, 2 stored", 141, {51}, kFrame);
  patched("unknown class", 154, {'X'}, kFrame);
  patched("schema 1", 145, {1}, kFrame);
  patched("object stored twice", 171, {0x02, 0x00}, kFrame);
  patched("null object", 171, {0x00, 0x00}, kFrame);
  patched("class reference to an object", 171, {0x02, 0x80}, kFrame);
  patched("type 21", 173, {21}, kLine2);
  patched("operand kind 8", 187, {8}, kLine2);
  patched("operator 0x203", 191, {0x03, 0x02}, kLine2);
  patched("operator 27", 191, {27, 0}, kLine2);
  patched("line disable flag 2", 259, {2}, kLine2);
  {
    std::vector<uint8_t> bytes = kGoldenFile;
    // Slot 0's value becomes 5121, which is 20 × 256 + 1.
    PutDouble(bytes, 179, 20 * 256 + 1);  // a user register of type 20
    cases.push_back({"user register type", bytes, kLine2});
    bytes = kGoldenFile;
    // Offset 203 is slot 1's kind byte. Its value stays 258.0, so kind 1 asks for named constant
    // 258 and kind 2 for integer 258.
    bytes[195 + 8] = 1;  // named constant 258
    cases.push_back({"named constant index", bytes, kLine2});
    bytes = kGoldenFile;
    bytes[195 + 8] = 2;  // integer 258
    cases.push_back({"integer above 255", bytes, kLine2});
    bytes = kGoldenFile;
    PutDouble(bytes, 179, 0.5);
    bytes[187] = 6;  // TEMPBOOL 0.5
    cases.push_back({"temporary number", bytes, kLine2});
    bytes = kGoldenFile;
    // Dropping the last byte leaves the disable flag incomplete; this is a frame error, not a line
    // error.
    bytes.pop_back();
    cases.push_back({"cut short", bytes, kFrame});
  }

  // Each case starts from a filled document renamed "unchanged", so a partial load would show in
  // the name or the line count.
  for (const Case& c : cases) {
    CEquationDoc doc;
    FillGoldenSet(doc);
    doc.m_strName = "unchanged";
    std::string error;
    EXPECT_FALSE(Open(doc, c.bytes, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(doc.m_strName, "unchanged") << c.what;
    EXPECT_EQ(doc.m_lines.size(), 2u) << c.what;
  }
}

TEST(EquationFile, ALoadedLineThatFailsItsCheckKeepsItsData) {
  // NOT NOT, as an earlier program could store it: loaded, then shown as failing.
  std::vector<uint8_t> bytes = kGoldenFile;
  bytes[191] = 2;  // NOT with the NOT-follows bit
  CEquationDoc doc;
  std::string error;
  // Loading does not reject the NOT NOT operator combination; only CheckEquationLine reports it.
  ASSERT_TRUE(Open(doc, bytes, &error)) << error;
  CEquation copy = *doc.m_lines[1];
  const EquationCheck check = CheckEquationLine(copy, doc.m_lines[1]->GetExpressionText(), doc.Finder());
  EXPECT_FALSE(check.valid);
  EXPECT_EQ(check.result, "Error 6 - MISSING OPERAND");
}

}  // namespace
