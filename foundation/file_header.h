// The record that opens each of the program's archive-format document files: the
// document type's signature, the revision that wrote it, a title and a notice.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class Archive;

inline constexpr int32_t FILE_SIG_DATA_OLD = 30520;
inline constexpr int32_t FILE_SIG_DATA = 30521;
inline constexpr int32_t FILE_SIG_TRANSLATION = 30536;
inline constexpr int32_t FILE_SIG_REPORT = 30552;
inline constexpr int32_t FILE_SIG_EQUATION = 30568;
inline constexpr int32_t FILE_SIG_DISPLAY = 30600;

// The program revision 0.24 as the bit pattern of a single-precision float.
inline constexpr float PROGRAM_REVISION = 0.24f;
inline constexpr int32_t PROGRAM_VERSION_WORD = 0x3E75C28F;

inline constexpr const char kFileNotice[] = "Copyright Corrant Controls";

class CFileHeader {
 public:
  static constexpr std::size_t kTextSize = 43;
  static constexpr std::size_t kSize = 4 + 4 + kTextSize + kTextSize;

  CFileHeader(int32_t signature, int32_t version, const char* title, const char* notice);
  virtual ~CFileHeader() = default;

  // Stores or loads the four fields, 94 bytes. Loading a file too short for the two
  // numbers throws; a title or notice cut short is read as far as it goes.
  virtual void Serialize(Archive& ar);

  int32_t signature;
  int32_t version;
  char title[kTextSize];
  char notice[kTextSize];
};

// The version word read back as the revision number it encodes.
float VersionWordToRevision(int32_t word);

// Loads a header and checks its signature against `accepted`; any other signature
// throws the archive's bad-index exception, so the load fails as a foreign file.
CFileHeader ReadFileHeader(Archive& ar, std::initializer_list<int32_t> accepted);
