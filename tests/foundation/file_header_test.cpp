/*
 * Checks CFileHeader, the fixed block at the start of each document file: a signature, a version
 * word, and a title and a notice of 43 bytes each. Serialize writes the block, and ReadFileHeader
 * reads it back and refuses any signature not in the list it is given. Also covers the archive's
 * count and string encodings and how reads past the end of the data fail.
 */
#include "foundation/file_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/archive.h"
#include "support/bytes.h"

namespace {

TEST(FileHeader, ReportHeaderBytes) {
  CFileHeader header(FILE_SIG_REPORT, PROGRAM_VERSION_WORD, "Tolvane Report Def (.RPT)", "N");
  Archive ar;
  header.Serialize(ar);
  const auto& out = ar.Buffer();
  // 94 = 4 signature bytes + 4 version bytes + 43 title bytes + 43 notice bytes, so the notice
  // starts at 8 + 43 = 51.
  ASSERT_EQ(out.size(), 94u);
  // 30552 = 0x7758, little-endian; then the version word 0x3E75C28F.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), Bytes({0x58, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E}));
  const std::string title = "Tolvane Report Def (.RPT)";
  EXPECT_EQ(std::string(out.begin() + 8, out.begin() + 8 + title.size()), title);
  // The unused title bytes up to the notice must all be zero.
  for (std::size_t i = 8 + title.size(); i < 51; ++i) EXPECT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[51], 'N');
  for (std::size_t i = 52; i < 94; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(FileHeader, TitleKeepsAtMost42Characters) {
  const std::string t42(42, 'x');
  CFileHeader exact(FILE_SIG_DATA, 0, t42.c_str(), "");
  // 42 characters fit and leave byte 42 for the terminator. A 43rd character is dropped, in the
  // notice as in the title.
  EXPECT_EQ(std::string(exact.title, 42), t42);
  EXPECT_EQ(exact.title[42], 0);

  const std::string t43 = std::string(42, 'y') + "z";
  CFileHeader longer(FILE_SIG_DATA, 0, t43.c_str(), t43.c_str());
  EXPECT_EQ(std::string(longer.title, 42), std::string(42, 'y'));
  EXPECT_EQ(longer.title[42], 0);
  EXPECT_EQ(longer.notice[42], 0);
}

TEST(FileHeader, LoadReplacesFieldsAndChecksSignature) {
  CFileHeader written(FILE_SIG_DISPLAY, PROGRAM_VERSION_WORD, "Tolvane Display Def (.DPT)", kFileNotice);
  Archive out;
  written.Serialize(out);

  Archive in(out.Buffer());
  CFileHeader read = ReadFileHeader(in, {FILE_SIG_DISPLAY});
  EXPECT_EQ(read.signature, FILE_SIG_DISPLAY);
  EXPECT_EQ(read.version, PROGRAM_VERSION_WORD);
  EXPECT_STREQ(read.title, "Tolvane Display Def (.DPT)");
  // The version word maps to revision 0.24, as asserted here.
  EXPECT_FLOAT_EQ(VersionWordToRevision(read.version), 0.24f);

  Archive foreign(out.Buffer());
  try {
    ReadFileHeader(foreign, {FILE_SIG_REPORT});
    FAIL() << "a foreign signature must not load";
  } catch (const ArchiveException& e) {
    // A signature missing from the accepted list is reported with the kBadIndex cause.
    EXPECT_EQ(e.cause(), ArchiveException::kBadIndex);
  }
}

TEST(FileHeader, LoadedTextsAreTerminatedWhateverTheFileHolds) {
  std::vector<uint8_t> bytes = {0x58, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E};
  // 43 bytes fill each text field completely, with no zero left in it.
  bytes.insert(bytes.end(), 43, 'T');  // a title with no terminator
  bytes.insert(bytes.end(), 43, 'N');  // and a notice with none
  Archive in(bytes);
  CFileHeader h = ReadFileHeader(in, {FILE_SIG_REPORT});
  // On load byte 42 is forced to zero, so each text stops at 42 characters.
  EXPECT_EQ(std::string(h.title), std::string(42, 'T'));
  EXPECT_EQ(std::string(h.notice), std::string(42, 'N'));
}

TEST(FileHeader, ShortFiles) {
  // Cut inside the numbers: the load fails at the end of the file.
  const std::vector<uint8_t> six = {0x58, 0x77, 0, 0, 0x8F, 0xC2};
  Archive a(six);
  EXPECT_THROW(ReadFileHeader(a, {FILE_SIG_REPORT}), ArchiveException);

  // Cut inside the title: read as far as it goes, and the document's own fields
  // that should follow are missing, so the load still fails.
  std::vector<uint8_t> cut = {0x58, 0x77, 0, 0, 0x8F, 0xC2, 0x75, 0x3E, 'T', 'o'};
  Archive b(cut);
  // A header cut inside the title does not throw; the title keeps the two bytes that are present.
  CFileHeader h = ReadFileHeader(b, {FILE_SIG_REPORT});
  EXPECT_EQ(std::string(h.title, 2), "To");
  EXPECT_THROW(b.ReadU32(), ArchiveException);
}

TEST(Archive, CountsAndStringsUseTheirLengthPrefixes) {
  Archive out;
  // A count below FFFF takes two bytes. 0x10000 takes the FFFF marker followed by four bytes, 00
  // 00 01 00.
  out.WriteCount(3);
  out.WriteCount(0x10000);
  // A short string has a one-byte length. 300 bytes gives FF followed by 300 = 0x012C as two
  // bytes, 2C 01.
  out.WriteString("ab");
  out.WriteString(std::string(300, 'q'));
  const auto& b = out.Buffer();
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 11),
            Bytes({0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x02, 'a', 'b'}));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 11, b.begin() + 14), Bytes({0xFF, 0x2C, 0x01}));

  Archive in(b);
  EXPECT_EQ(in.ReadCount(), 3u);
  EXPECT_EQ(in.ReadCount(), 0x10000u);
  EXPECT_EQ(in.ReadString(), "ab");
  EXPECT_EQ(in.ReadString(), std::string(300, 'q'));
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, StringLongerThanTheDataFails) {
  // The length says five bytes, but only two follow.
  const std::vector<uint8_t> data = {0x05, 'a', 'b'};
  Archive in(data);
  EXPECT_THROW(in.ReadString(), ArchiveException);
}

}  // namespace
