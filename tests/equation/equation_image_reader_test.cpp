/*
 * Tests `ProcessEquationImage`, which turns a compiled equation image back into a document's
 * lines. Sets are built with `AddLine` and `BuildEquationImage`, read into a fresh `CEquationDoc`,
 * and compared field by field, by list text, or by dumping again and comparing bytes. Damaged
 * images are patched at fixed offsets and resealed with a new trailing CRC, so the layout checks,
 * not the CRC check, must refuse them. `ScriptedMessages` collects the messages shown while each
 * read runs.
 */
#include "equation/equation_image_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "equation_test_support.h"
#include "foundation/crc32.h"
#include "support/scripted_messages.h"

namespace {

// The offsets used in `BadImagesAreRefused` (records at 30 and 80, zero record at 130, pools at
// 180 and 188) are offsets into this two-line image.
std::vector<uint8_t> WorkedImage() {
  CEquationDoc doc;
  AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(doc, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
  return BuildEquationImage(doc).image;
}

// The image with its CRC made right again after a change.
std::vector<uint8_t> Resealed(std::vector<uint8_t> image) {
  // The CRC covers everything but the last four bytes and is written there most significant byte
  // first: i = 0 stores crc >> 24, i = 3 stores the low byte. The image needs at least four bytes.
  const uint32_t crc = Crc32(image.data(), image.size() - 4);
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return image;
}

TEST(EquationImageReader, WorkedImageReadsBack) {
  ScriptedMessages messages;
  CEquationDoc doc;
  ASSERT_TRUE(ProcessEquationImage(WorkedImage(), doc));
  EXPECT_TRUE(messages.shown().empty());
  ASSERT_EQ(doc.m_lines.size(), 2u);
  const CEquation& first = *doc.m_lines[0];
  EXPECT_EQ(first.m_nType, kTypeTempFloat);
  EXPECT_EQ(first.m_nNumber, 1);
  // A rendered expression with an operator ends in a space, and `m_strText` puts the target name
  // and " = " in front of it.
  EXPECT_EQ(first.GetExpressionText(), "USERFLOAT1 * 2.5 ");
  EXPECT_EQ(first.m_strText, "TEMPFLOAT1 = USERFLOAT1 * 2.5 ");
  const CEquation& second = *doc.m_lines[1];
  EXPECT_EQ(second.m_nType, kTypeUserBool);
  EXPECT_EQ(second.m_nNumber, 3);
  EXPECT_EQ(second.GetExpressionText(), "TEMPFLOAT1 > 100 ");
  // 100 has no point and lies in 0-255, so it comes back as an integer operand rather than a real.
  EXPECT_EQ(second.m_nKind[1], kOperandInteger);
  EXPECT_EQ(second.m_bDisabled, 0);
}

// Lines that come back as they went out.
TEST(EquationImageReader, DecodeOfCompileGivesTheLinesBack) {
  struct Line {
    int type;
    int number;
    const char* expression;
    bool disabled;
  };
  // The shapes cover IF forms, NOT after AND and OR, unary operators, register ids, digital
  // outputs, timers, an alarm, a disabled line and a temporary with five operations.
  const std::vector<Line> lines = {
      {kTypeTempBool, 1, "USERBOOL3", false},
      {kTypeTempFloat, 1, "5 IF USERBOOL1 AND TEMPBOOL1", false},
      {kTypeUserFloat, 3, "TEMPFLOAT1 + 1", false},
      {kTypeUserFloat, 2, "USERFLOAT1 * 2.5", false},
      {kTypeUserBool, 1, "NOT USERBOOL2", true},
      {kTypeUserFloat, 2, "5 IF USERBOOL1", false},
      {kTypeTempFloat, 2, "5 IF USERBOOL1", false},
      {kTypeUserFloat, 4, "TEMPFLOAT2", false},
      {kTypeUserFloat, 5, "5 IF NOT USERBOOL1", false},
      {kTypeDigOut1 + 2, 3, "USERBOOL1 AND NOT TEMPBOOL1", false},
      {kTypeDigOut1 + 5, 6, "USERBOOL1 OR NOT USERBOOL2", false},
      {kTypeUserAlarm, 0, "3", false},
      {kTypeTimer1 + 4, 5, "TIMER5 + 10", false},
      {kTypeUserBool, 5, "@68485633 XOR USERBOOL50", false},
      {kTypeUserFloat, 50, "ABS USERFLOAT1 / -2.5", false},
      {kTypeUserFloat, 7, "SQRT USERFLOAT7 - 0.001", false},
      {kTypeUserFloat, 8, "@68485633 >= 1.2345678", false},
      {kTypeTempFloat, 3, "1 + 2 + 3 + 4 + 5", false},
      {kTypeUserFloat, 9, "TEMPFLOAT3", false},
  };
  CEquationDoc doc;
  for (const Line& l : lines) AddLine(doc, l.type, l.number, l.expression, l.disabled);
  const EquationImageBuild build = BuildEquationImage(doc);
  ASSERT_EQ(build.error, "");

  ScriptedMessages messages;
  CEquationDoc read;
  ASSERT_TRUE(ProcessEquationImage(build.image, read));
  EXPECT_TRUE(messages.shown().empty());
  ASSERT_EQ(read.m_lines.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CEquation& got = *read.m_lines[i];
    const CEquation& sent = *doc.m_lines[i];
    EXPECT_EQ(got.m_nType, sent.m_nType) << lines[i].expression;
    EXPECT_EQ(got.m_nNumber, sent.m_nNumber) << lines[i].expression;
    EXPECT_EQ(got.m_bDisabled, sent.m_bDisabled) << lines[i].expression;
    // The list checks every line it shows; after that the slots are the sent ones too.
    const EquationCheck check = CheckEquationLine(got, got.GetExpressionText(), read.Finder());
    EXPECT_TRUE(check.valid) << check.result;
    EXPECT_EQ(check.result, sent.m_strText);
    for (int s = 0; s < CEquation::kSlots; ++s) {
      EXPECT_EQ(got.m_nKind[s], sent.m_nKind[s]) << lines[i].expression << " slot " << s;
      // Values are compared as floats because the image carries single precision, so a double read
      // back can differ from the typed double.
      EXPECT_EQ(static_cast<float>(got.m_dValue[s]), static_cast<float>(sent.m_dValue[s])) << lines[i].expression;
      EXPECT_EQ(got.m_nOperator[s], sent.m_nOperator[s]) << lines[i].expression << " slot " << s;
    }
  }
}

TEST(EquationImageReader, ConstantsAndTemporariesComeBackTheControllersWay) {
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 5, "USERBOOL1");
  AddLine(doc, kTypeTempBool, 9, "TRUE AND USERBOOL2");
  AddLine(doc, kTypeTempFloat, 3, "PI * E");
  AddLine(doc, kTypeUserBool, 1, "TEMPBOOL9 AND TEMPBOOL5 OR OFF");
  AddLine(doc, kTypeUserFloat, 1, "TEMPFLOAT3");
  AddLine(doc, kTypeTempBool, 7, "ON");  // nobody reads it
  AddLine(doc, kTypeUserBool, 2, "@102694915 AND @119341568");

  CEquationDoc read;
  ASSERT_TRUE(ProcessEquationImage(BuildEquationImage(doc).image, read));
  ASSERT_EQ(read.m_lines.size(), 7u);
  // Temporaries are numbered in the order their references are met.
  EXPECT_EQ(read.m_lines[1]->m_strText, "TEMPBOOL1 = 1 AND USERBOOL2 ");
  EXPECT_EQ(read.m_lines[0]->m_strText, "TEMPBOOL2 = USERBOOL1");
  // PI and E come back as their single-precision reals, so the line shows numbers instead of the
  // named constants.
  EXPECT_EQ(read.m_lines[2]->m_strText, "TEMPFLOAT1 = 3.1415927 * 2.7182817 ");
  EXPECT_EQ(read.m_lines[3]->m_strText, "USERBOOL1 = TEMPBOOL1 AND TEMPBOOL2 OR 0 ");
  EXPECT_EQ(read.m_lines[4]->m_strText, "USERFLOAT1 = TEMPFLOAT1");
  // A lone temporary of one operand is told by its operator, and numbered after the others.
  EXPECT_EQ(read.m_lines[5]->m_nType, kTypeTempBool);
  // TEMPBOOL7 is never referenced, so it takes the next number, 3, after the referenced
  // temporaries.
  EXPECT_EQ(read.m_lines[5]->m_strText, "TEMPBOOL3 = 1");
  // User registers and timers named by their ids come back by their names.
  EXPECT_EQ(read.m_lines[6]->m_strText, "USERBOOL2 = USERBOOL3 AND TIMER3 ");
  EXPECT_EQ(read.m_lines[2]->m_nKind[0], kOperandReal);
  EXPECT_EQ(read.m_lines[1]->m_nKind[0], kOperandInteger);
}

TEST(EquationImageReader, UnknownRegisterIsReportedAndReadAsZero) {
  std::vector<uint8_t> image = WorkedImage();
  // Offset 40 is the first value of record 1; changing its top byte names a register that does not
  // exist.
  image[40] = 0x0F;  // record 1, operand 0: 0x0F1F0000
  ScriptedMessages messages;
  CEquationDoc doc;
  ASSERT_TRUE(ProcessEquationImage(Resealed(image), doc));
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Register referenced by equation line not found"});
  // The read still succeeds: the unknown register is reported once and its operand shown as
  // @00000000.
  EXPECT_EQ(doc.m_lines[0]->GetExpressionText(), "@00000000 * 2.5 ");
}

TEST(EquationImageReader, BadImagesAreRefused) {
  const std::vector<uint8_t> good = WorkedImage();
  // Offsets: record 1 at 30 (operand codes 35, values 40, operators 60), record 2 at 80
  // (codes 85, values 90, operators 110), zero record 130, float pool 180, byte pool 188.
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    std::string message;
  };
  // A CRC failure has its own text; every layout failure uses `kBad` or `bad_line`.
  const std::string kCrc = "CRC of returned equation set does not match expected value.";
  const std::string kBad = "The equation set read from Corrant.net is damaged (its layout is wrong). Nothing was loaded.";
  // A fault in a line's record names the line.
  auto bad_line = [](int line) {
    return "The equation set read from Corrant.net is damaged (the layout of line " + std::to_string(line) +
           " is wrong). Nothing was loaded.";
  };
  std::vector<Case> cases;
  // Each patch copies the good image, overwrites consecutive bytes from `at`, and reseals. A line
  // of 0 expects the whole-image message instead of a per-line one.
  auto patched = [&](const char* what, int line, std::size_t at, std::initializer_list<int> bytes) {
    std::vector<uint8_t> image = good;
    for (int b : bytes) image[at++] = static_cast<uint8_t>(b);
    cases.push_back({what, Resealed(image), line ? bad_line(line) : kBad});
  };
  {
    std::vector<uint8_t> image = good;
    // Only the CRC byte is flipped and the image is not resealed, so the CRC check must catch it.
    image.back() ^= 1;
    cases.push_back({"wrong CRC", image, kCrc});
    // Three bytes cannot even hold a CRC and still give the CRC message.
    cases.push_back({"three bytes", {0, 0, 0}, kCrc});
  }
  // Offset 94 is record 2's second value (90 + 4), here pointing at byte pool index 2.
  patched("byte pool index 2", 2, 94, {0, 0, 0, 2});
  // Offset 44 is record 1's second value, pointing at float pool index 1.
  patched("float pool index 1", 1, 44, {0, 0, 0, 1});
  patched("temporary past the lines", 2, 90, {0, 0, 0, 2});
  patched("temporary naming a register target", 2, 90, {0, 0, 0, 1});
  // Offset 85 is record 2's first operand code, so two code bytes are replaced.
  patched("TEMPBOOL and TEMPFLOAT naming one line", 2, 85, {10, 12});
  patched("unknown operator", 1, 63, {0x99});
  patched("operand code 7", 1, 36, {7});
  patched("enable byte 2", 1, 34, {2});
  patched("target register of no line", 2, 100, {0x01});  // 0x061F0102
  patched("target register unknown", 2, 98, {0x0F});
  patched("assignment without a register", 2, 87, {25});
  // Offsets 35 and 36 are record 1's first two operand codes: an empty code followed by a used one
  // leaves a gap.
  patched("gap between operands", 1, 35, {0, 0x14});
  // TEMPFLOAT1 and 100 with ANOP, <= and IF before the assignment to USERBOOL3: no line
  // compiles to it, and no text of it would send these operators again.
  patched("ANOP, <=, IF and := in one record", 2, 110, {0, 0, 1, 0x57, 0, 0, 1, 0x2D, 0, 0, 1, 0x0C, 0, 0, 1, 0x02});
  patched("DIGOUT3 from USERBOOL25 and 100 through ANOP, <= and IF", 2, 85,
          {0xFD, 0x19, 0xFD, 0, 0,                                            // codes
           0x06, 0x1F, 0x00, 0x18, 0, 0, 0, 0, 0x09, 0x1E, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0,  // values
           0, 0, 1, 0x57, 0, 0, 1, 0x2D, 0, 0, 1, 0x0C, 0, 0, 1, 0x02});   // operators
  // Offset 183 lies inside the float pool (180-187) and makes it run past the end.
  patched("float pool past the end", 0, 183, {9});
  patched("two byte pools", 0, 180, {0x00, 0x19, 0x00, 0x00});
  {
    // Cutting at 130 drops the zero record and both pools; the four appended bytes are the slot
    // that `Resealed` fills with the CRC.
    std::vector<uint8_t> image(good.begin(), good.begin() + 130);  // no zero record
    image.insert(image.end(), 4, 0);
    cases.push_back({"no zero record", Resealed(image), kBad});
    // 30 header bytes, then 51 copies of record 1 (50 bytes each), then the zero record and pools
    // from the good image.
    std::vector<uint8_t> many(good.begin(), good.begin() + 30);
    for (int i = 0; i < 51; ++i) many.insert(many.end(), good.begin() + 30, good.begin() + 80);
    many.insert(many.end(), good.begin() + 130, good.end());
    cases.push_back({"51 records", Resealed(many), kBad});
  }

  for (const Case& c : cases) {
    ScriptedMessages messages;
    CEquationDoc doc;
    EXPECT_FALSE(ProcessEquationImage(c.image, doc)) << c.what;
    EXPECT_TRUE(doc.m_lines.empty()) << c.what;
    ASSERT_FALSE(messages.texts().empty()) << c.what;
    EXPECT_EQ(messages.texts().back(), c.message) << c.what;
    // Only layout failures are checked for this caption.
    if (c.message != kCrc) {
      EXPECT_EQ(messages.shown().back().caption, "Error retrieving equation set") << c.what;
    }
  }
}

}  // namespace

namespace {

// A set read from a controller and dumped again without an edit sends the same bytes.
TEST(EquationImageReader, ReadThenDumpSendsTheSameBytes) {
  // Each set is compiled, read, and compiled again; both compilations must give identical bytes.
  struct Line {
    int type;
    int number;
    const char* expression;
  };
  const std::vector<std::vector<Line>> sets = {
      {{kTypeTempBool, 1, "USERBOOL1"}},                     // a lone temporary: IF
      {{kTypeTempFloat, 4, "USERFLOAT1"}},                   // ANOP
      {{kTypeTempBool, 1, "USERBOOL1"}, {kTypeTempFloat, 1, "2.5"}, {kTypeUserBool, 1, "TEMPFLOAT1 > 1"}},
      {{kTypeTempBool, 1, "USERBOOL1 IFF USERBOOL2"}},
      {{kTypeUserBool, 2, "USERBOOL1 IFF USERBOOL2"}},
      {{kTypeTempBool, 1, "USERBOOL1 IFF USERBOOL2 IFF USERBOOL3"}},
      {{kTypeTempBool, 1, "USERBOOL1 AND USERBOOL2 IFF USERBOOL3"}},
      {{kTypeUserBool, 1, "USERBOOL1 IFF USERBOOL2 AND USERBOOL3 AND USERBOOL4"}},
      {{kTypeTempFloat, 1, "USERFLOAT1 + 2 + 3 IFF USERFLOAT2 + 4"}},
      {{kTypeTempFloat, 1, "5 IF USERBOOL1 IFF USERBOOL2"}},
      {{kTypeTempFloat, 1, "USERFLOAT1 ANOP 7"}},
      {{kTypeUserFloat, 1, "USERFLOAT1 ANOP 7"}},
      {{kTypeUserFloat, 1, "USERFLOAT2 ANOP 7 + 1"}},
      {{kTypeTempFloat, 1, "5 IF USERBOOL1"}, {kTypeUserFloat, 2, "5 IF USERBOOL1 AND TEMPFLOAT1"}},
      {{kTypeTempFloat, 1, "5 IF USERBOOL1 AND USERBOOL2 OR USERBOOL3"}},
      {{kTypeTempFloat, 1, "USERFLOAT5 IF NOT USERBOOL41 AND 5"}},
      {{kTypeUserFloat, 1, "USERFLOAT5 IF NOT USERBOOL1 OR USERBOOL2"}},
      {{kTypeTempBool, 3, "NOT USERBOOL1"}, {kTypeUserFloat, 3, "SQRT USERFLOAT1 * 2.5"}},
      // Read as "25 IF USERFLOAT1 >= USERFLOAT2" it would name alarm 25.
      {{kTypeUserAlarm, 0, "USERFLOAT1 >= USERFLOAT2 IFF 25"}},
  };
  for (const auto& set : sets) {
    CEquationDoc doc;
    for (const Line& l : set) AddLine(doc, l.type, l.number, l.expression);
    const EquationImageBuild sent = BuildEquationImage(doc);
    ASSERT_EQ(sent.error, "") << set.front().expression;

    ScriptedMessages messages;
    CEquationDoc read;
    ASSERT_TRUE(ProcessEquationImage(sent.image, read)) << set.front().expression;
    EXPECT_TRUE(messages.shown().empty());
    const EquationImageBuild again = BuildEquationImage(read);
    EXPECT_EQ(again.error, "") << set.front().expression;
    EXPECT_EQ(again.image, sent.image) << set.front().expression;
  }
}

// Records written by hand: the lone TEMPBOOL (operator IF), X IFF Y (IF's code between two
// operands) and USERFLOAT1 = USERFLOAT2 ANOP 7, each read as the line it was.
TEST(EquationImageReader, RecordsAreReadByTheirShape) {
  // The first 30 bytes form the header; the `ASSERT` at 285 ties the image length before the CRC
  // to the 0xF1 this header holds.
  std::vector<uint8_t> image = {'E', 'Q', 'U', 'A', 'T', 'I', 'O', 'N', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                1, 5, 0x00, 0xF1, 0x00, 0x03, 0x01, 0xF4, 0x00, 0x00};
  // Each record is 50 bytes: a five-byte prefix with the sequence number twice and 1, five operand
  // code bytes, five big-endian 4-byte values, four operators stored as 4 bytes with zero high
  // bytes, and four trailing zero bytes.
  auto record = [&](int seq, std::vector<uint8_t> codes, std::vector<uint32_t> values, std::vector<uint32_t> ops) {
    image.insert(image.end(), {0, static_cast<uint8_t>(seq), 0, static_cast<uint8_t>(seq), 1});
    image.insert(image.end(), codes.begin(), codes.end());
    for (uint32_t v : values)
      image.insert(image.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                 static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    for (uint32_t v : ops) image.insert(image.end(), {0, 0, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    image.insert(image.end(), 4, 0);
  };
  // A single operand with operator 0x10C (IF) and no target: the lone TEMPBOOL.
  record(1, {0xFD, 0, 0, 0, 0}, {0x061F0000, 0, 0, 0, 0}, {0x10C, 0x100, 0x100, 0x100});
  record(2, {0xFD, 0xFD, 0, 0, 0}, {0x061F0000, 0x061F0001, 0, 0, 0}, {0x10C, 0x100, 0x100, 0x100});
  // Operators 0x157 (ANOP) then 0x102 (the assignment): USERFLOAT2 ANOP 7 assigned to USERFLOAT1.
  record(3, {0xFD, 0x19, 0xFD, 0, 0}, {0x041F0001, 0, 0x041F0000, 0, 0}, {0x157, 0x102, 0x100, 0x100});
  // 50 zero bytes make the zero record that ends the record list.
  image.insert(image.end(), 50, 0);
  image.insert(image.end(), {0x00, 0x19, 0x00, 0x02, 0x07, 0x00, 0, 0, 0, 0, 0});
  ASSERT_EQ(image.size(), 0xF1u);
  image.insert(image.end(), 4, 0);
  image = Resealed(image);

  ScriptedMessages messages;
  CEquationDoc read;
  ASSERT_TRUE(ProcessEquationImage(image, read));
  ASSERT_EQ(read.m_lines.size(), 3u);
  EXPECT_EQ(read.m_lines[0]->m_strText, "TEMPBOOL1 = USERBOOL1");
  EXPECT_EQ(read.m_lines[1]->m_strText, "<NOT USED> = USERBOOL1 IFF USERBOOL2 ");
  EXPECT_EQ(read.m_lines[2]->m_strText, "USERFLOAT1 = USERFLOAT2 ANOP 7 ");
  // The list says what the controller runs for IFF.
  CEquation copy(*read.m_lines[1]);
  EXPECT_EQ(CheckEquationLine(copy, copy.GetExpressionText(), read.Finder()).result,
            "<NOT USED> = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)");
  // Dumping the read set must reproduce the hand-written bytes, CRC included.
  EXPECT_EQ(BuildEquationImage(read).image, image);
}

}  // namespace
