/*
 * Compiles equation lines into 50-byte records and whole download images, and compares them byte
 * for byte with hand-built expectations. Record lays out one expected record field by field.
 * Compile runs CompileEquationLine with the caller's constant pools or an empty set of its own.
 * The image tests fill a CEquationDoc and call BuildEquationImage. As traced here, an image is a
 * 20-byte name, a 10-byte header, one record per equation line, a zero record, the float and byte
 * pools, five zero bytes and a CRC-32. CheckEquationSetForDump reports the line that keeps a set
 * from being sent.
 */
#include "equation/equation_compiler.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "equation/equation_doc.h"
#include "equation_test_support.h"
#include "support/bytes.h"

namespace {

struct Slot {
  int code;
  uint32_t value;
};

// A record laid out field by field: operand codes, 32-bit values and operator codes
// (each field 00 00 01 code), big-endian, sequence number 0.
std::vector<uint8_t> Record(int enable, std::initializer_list<Slot> slots, std::initializer_list<int> ops) {
  // Bytes 0-3 (sequence number) stay zero and byte 4 is the enable flag; operand codes take bytes
  // 5-9, their values 10-29 and operator fields 30-49, so five of each fit and unused ones stay
  // zero.
  std::vector<uint8_t> r(50, 0);
  r[4] = static_cast<uint8_t>(enable);
  int i = 0;
  for (const Slot& s : slots) {
    r[5 + i] = static_cast<uint8_t>(s.code);
    r[10 + 4 * i] = static_cast<uint8_t>(s.value >> 24);
    r[11 + 4 * i] = static_cast<uint8_t>(s.value >> 16);
    r[12 + 4 * i] = static_cast<uint8_t>(s.value >> 8);
    r[13 + 4 * i] = static_cast<uint8_t>(s.value);
    ++i;
  }
  int k = 0;
  for (int op : ops) {
    r[32 + 4 * k] = 1;
    r[33 + 4 * k] = static_cast<uint8_t>(op);
    ++k;
  }
  return r;
}

// Without the caller's pools each call starts empty, so its constants index from 0.
std::vector<uint8_t> Compile(const CEquationDoc& doc, const CEquation& line, ConstPools* pools = nullptr) {
  ConstPools local;
  const EquationRecord rec = CompileEquationLine(line, pools ? *pools : local, doc.Finder());
  return {rec.begin(), rec.end()};
}

TEST(EquationCompiler, RecordExamples) {
  CEquationDoc doc;
  // Added first, so it is temporary index 0 wherever TEMPBOOL2 is read later.
  CEquation& tb2 = AddLine(doc, kTypeTempBool, 2, "USERBOOL1");
  ConstPools pools;
  // Register operands carry code 253 with the instance counted from 0: USERFLOAT1 is 0x041F0000,
  // the target USERFLOAT2 0x041F0001. 2.5 becomes code 20 with index 0 into pools.floats.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeUserFloat, 2, "USERFLOAT1 * 2.5"), &pools),
            Record(1, {{253, 0x041F0000}, {20, 0}, {253, 0x041F0001}, {0, 0}, {0, 0}}, {0x3F, 0x02, 0x00, 0x00}));
  ASSERT_EQ(pools.floats, std::vector<double>{2.5});
  EXPECT_TRUE(pools.bytes.empty());

  EXPECT_EQ(Compile(doc, tb2), Record(1, {{253, 0x061F0000}}, {0x0C, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeTempBool, 1, "USERBOOL3")),
            Record(1, {{253, 0x061F0002}}, {0x0C, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1")),
            Record(1, {{253, 0x041F0000}}, {0x57, 0x00, 0x00, 0x00}));
  // Reset so the integer 5 takes byte-pool index 0 as the only entry; integers go to the byte
  // pool, reals such as 2.5 to the float pool.
  pools = {};
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeUserFloat, 2, "5 IF USERBOOL1"), &pools),
            Record(1, {{253, 0x061F0000}, {25, 0}, {253, 0x041F0001}}, {0x0C, 0x0C, 0x02, 0x00}));
  EXPECT_EQ(pools.bytes, std::vector<double>{5});
  // TEMPBOOL2 goes out as code 10 with index 0, and 5 again takes byte index 0 from Compile's
  // empty pools.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeTempFloat, 3, "5 IF USERBOOL1 AND TEMPBOOL2")),
            Record(1, {{253, 0x061F0000}, {10, 0}, {25, 0}}, {0x15, 0x0C, 0x0C, 0x00}));
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeUserBool, 1, "NOT USERBOOL2")),
            Record(1, {{253, 0x061F0001}, {253, 0x061F0000}}, {0x0B, 0x02, 0x00, 0x00}));
}

TEST(EquationCompiler, OperandsTargetsAndFlags) {
  CEquationDoc doc;
  // Comments take no temporary index: TEMPBOOL7's line is 0 and TEMPBOOL8's is 1, as the first
  // record below shows; that record's line is added with true and goes out with enable byte 0.
  AddComment(doc, "comments do not count");
  AddLine(doc, kTypeTempBool, 7, "USERBOOL1");
  AddComment(doc, "nor here");
  // Further down, @102694915 is 0x061F0003 in decimal and goes out as 0x061F0002.
  AddLine(doc, kTypeTempBool, 8, "USERBOOL2");

  // Temporaries by the defining line's place among the lines that are not comments.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeUserBool, 1, "TEMPBOOL8 OR NOT TEMPBOOL7", true)),
            Record(0, {{10, 1}, {10, 0}, {253, 0x061F0000}}, {0x1A, 0x02, 0x00, 0x00}));
  // TIMER3 as an operand and as a target is the same register.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeTimer1 + 2, 3, "TIMER3 - 1")),
            Record(1, {{253, 0x071D0200}, {25, 0}, {253, 0x071D0200}}, {0x3E, 0x02, 0x00, 0x00}));
  // A controller register goes out with its instance counted from 0; digital outputs and
  // the user alarm are their own registers.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeDigOut1 + 5, 6, "@102694915 XOR NOT TRUE")),
            Record(1, {{253, 0x061F0002}, {25, 0}, {253, 0x091E0008}}, {0x1B, 0x02, 0x00, 0x00}));
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeUserAlarm, 0, "3")),
            Record(1, {{25, 0}, {253, 0x061D0000}}, {0x02, 0x00, 0x00, 0x00}));
  ConstPools pools;
  // Named constants become pool entries: PI and E floats 0 and 1, ON byte 0 holding 1.
  EXPECT_EQ(Compile(doc, AddLine(doc, kTypeTempFloat, 4, "PI * E + ON"), &pools),
            Record(1, {{20, 0}, {20, 1}, {25, 0}}, {0x3F, 0x3D, 0x00, 0x00}));
  EXPECT_EQ(pools.floats, (std::vector<double>{3.14159265359, 2.718281828459}));
  EXPECT_EQ(pools.bytes, std::vector<double>{1});
}

// The worked image: two lines, a float and a byte constant, padding.
const std::vector<uint8_t> kWorkedImage = Bytes({
    'E', 'Q', 'U', 'A', 'T', 'I', 'O', 'N', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // name
    0x01, 0x05, 0x00, 0xC7, 0x00, 0x02, 0x01, 0xF4, 0x00, 0x00,                    // header
    0x00, 0x01, 0x00, 0x01, 0x01, 0xFD, 0x14, 0x00, 0x00, 0x00,                    // record 1
    0x04, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x00, 0x01, 0x3F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x02, 0x01, 0x0C, 0x19, 0xFD, 0x00, 0x00,  // record 2
    0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0x1F, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x00, 0x01, 0x2B, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // zero record
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x14, 0x00, 0x01, 0x40, 0x20, 0x00, 0x00,  // float pool: 2.5
    0x00, 0x19, 0x00, 0x02, 0x64, 0x00,              // byte pool: 100 and the padding
    0x00, 0x00, 0x00, 0x00, 0x00,                    // end of pools, one zero
    0xBD, 0xE9, 0x22, 0x11,                          // CRC-32 of the 199 bytes before
});

void FillWorkedSet(CEquationDoc& doc) {
  AddLine(doc, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(doc, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
}

TEST(EquationImage, WorkedImage) {
  CEquationDoc doc;
  FillWorkedSet(doc);
  const EquationImageBuild build = BuildEquationImage(doc);
  ASSERT_EQ(build.error, "");
  // Header bytes 22-23 hold 0x00C7 = 199, the size less the CRC, and 24-25 the line count, 2; each
  // record repeats its sequence number in bytes 0-1 and 2-3.
  EXPECT_EQ(build.image, kWorkedImage);

  // Disable-all clears the header's enable byte, a disabled line its record's.
  doc.m_bDisableAll = 1;
  // The disabled line keeps its record, so the size is unchanged.
  doc.m_lines[1]->Disable();
  const std::vector<uint8_t> image = BuildEquationImage(doc).image;
  ASSERT_EQ(image.size(), kWorkedImage.size());
  // Byte 20 is the header's enable byte; record 1 starts at 30, record 2 at 80.
  EXPECT_EQ(image[20], 0);
  EXPECT_EQ(image[30 + 4], 1);
  EXPECT_EQ(image[80 + 4], 0);
}

TEST(EquationImage, FiftyLinesWithoutConstants) {
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 1, "USERBOOL1");
  for (int i = 2; i <= 50; ++i) AddLine(doc, kTypeUserBool, i, "TEMPBOOL1");
  const std::vector<uint8_t> image = BuildEquationImage(doc).image;
  // 30 + 51 records of 50 + 5 closing zeros = 2585, which the header holds as 0x0A19, plus the
  // CRC.
  ASSERT_EQ(image.size(), 2585u + 4);
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 20, image.begin() + 30),
            Bytes({0x01, 0x05, 0x0A, 0x19, 0x00, 0x32, 0x01, 0xF4, 0x00, 0x00}));
  // Sequence numbers run 1 to 50, the zero record and an empty pool list follow.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 30 + 49 * 50, image.begin() + 34 + 49 * 50), Bytes({0, 50, 0, 50}));
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 30 + 50 * 50, image.begin() + 2585),
            std::vector<uint8_t>(55, 0));
}

TEST(EquationImage, BytePoolPaddingAndExactSize) {
  const struct {
    std::vector<std::string> lines;
    std::vector<uint8_t> pools;  // from the zero record's end to the CRC
  } cases[] = {
      {{"7"}, Bytes({0x00, 0x19, 0x00, 0x02, 7, 0, 0, 0, 0, 0, 0})},
      {{"7 + 9"}, Bytes({0x00, 0x19, 0x00, 0x02, 7, 9, 0, 0, 0, 0, 0})},
      // Four integers in one line and a real in another: both pools; the header's size
      // is the image's own.
      {{"1 + 2 + 3 + 4", "0.5"},
       Bytes({0x00, 0x14, 0x00, 0x01, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x19, 0x00, 0x04, 1, 2, 3, 4, 0, 0, 0, 0, 0})},
  };
  // The byte pool's count is rounded up to even with a zero pad: one constant gives count 2, two
  // give 2, four give 4; reals take four bytes each, and the float pool comes first.
  for (const auto& c : cases) {
    CEquationDoc doc;
    int n = 0;
    for (const std::string& text : c.lines) AddLine(doc, kTypeTempFloat, ++n, text);
    const std::vector<uint8_t> image = BuildEquationImage(doc).image;
    const std::size_t pools_at = 30 + 50 * (c.lines.size() + 1);
    ASSERT_EQ(image.size(), pools_at + c.pools.size() + 4) << c.lines[0];
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + pools_at, image.end() - 4), c.pools) << c.lines[0];
    EXPECT_EQ(image[22] * 256 + image[23], static_cast<int>(image.size() - 4)) << c.lines[0];
  }
}

TEST(EquationImage, Refusals) {
  CEquationDoc empty;
  EXPECT_EQ(BuildEquationImage(empty).error, "No Entries Defined. Nothing to download.");

  CEquationDoc comments;
  AddComment(comments, "one");
  AddComment(comments, "two");
  EXPECT_EQ(BuildEquationImage(comments).error, "All lines contain comments. Nothing to download.");

  // 50 lines of five reals: 1008 bytes of pool data, although the image would fit.
  CEquationDoc constants;
  // Identical reals in different lines take separate entries, so 250 reals overflow; dropping one
  // line, 20 bytes of reals, brings the set under the limit.
  for (int i = 1; i <= 50; ++i) AddLine(constants, kTypeTempFloat, i, "1.5 + 2.5 + 3.5 + 4.5 + 5.5");
  const EquationImageBuild build = BuildEquationImage(constants);
  EXPECT_EQ(build.error, "Constant data exceeds allowable size... reduce number of constants");
  EXPECT_TRUE(build.image.empty());
  constants.m_lines.pop_back();
  EXPECT_EQ(BuildEquationImage(constants).error, "");
}

TEST(EquationImage, LinesThatFailTheirCheckAreNotSent) {
  // The defining line of a temporary was deleted.
  CEquationDoc doc;
  AddLine(doc, kTypeTempBool, 1, "USERBOOL1");
  AddComment(doc, "uses it");
  AddLine(doc, kTypeUserBool, 2, "TEMPBOOL1 AND USERBOOL3");
  doc.m_lines.erase(doc.m_lines.begin());
  EXPECT_EQ(CheckEquationSetForDump(doc),
            "Equation line 2 cannot be downloaded: Error 9 - TEMP USED BEFORE DEFINITION\n"
            "Correct the line and try again.");
  // One failing line blocks the whole image, not just its record.
  EXPECT_TRUE(BuildEquationImage(doc).image.empty());

  // A target numbered 0.
  CEquationDoc zero;
  AddLine(zero, kTypeUserFloat, 1, "2");
  // 0 is refused as out of range for a target number.
  zero.m_lines[0]->m_nNumber = 0;
  EXPECT_EQ(CheckEquationSetForDump(zero),
            "Equation line 1 cannot be downloaded: Error 4 - INDEX OUT OF RANGE (Max range for USERFLOAT is 50)\n"
            "Correct the line and try again.");
}

}  // namespace
