/*
 * Writes and reads the fixed header record through an Archive: two 32-bit numbers, then two text
 * fields of fixed size, the same bytes in either direction. ReadFileHeader loads one into a blank
 * header and refuses any signature missing from the caller's list.
 */
#include "foundation/file_header.h"

#include <cstring>

#include "foundation/archive.h"

namespace {
// The field is zero-filled first, so a text of 42 characters or more keeps its first 42 and a
// terminator, and a null text leaves the field empty.
void CopyText(char (&field)[CFileHeader::kTextSize], const char* text) {
  std::memset(field, 0, sizeof field);
  if (!text) return;
  std::size_t n = std::strlen(text);
  if (n > sizeof field - 1) n = sizeof field - 1;
  std::memcpy(field, text, n);
}
}  // namespace

CFileHeader::CFileHeader(int32_t sig, int32_t ver, const char* t, const char* n)
    : signature(sig), version(ver) {
  CopyText(title, t);
  CopyText(notice, n);
}

void CFileHeader::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteI32(signature);
    ar.WriteI32(version);
    ar.WriteBytes(title, sizeof title);
    ar.WriteBytes(notice, sizeof notice);
    return;
  }
  signature = ar.ReadI32();
  version = ar.ReadI32();
  ar.ReadBytes(title, sizeof title);
  ar.ReadBytes(notice, sizeof notice);
  // A file's texts need not hold their terminator; readers of the fields rely on one.
  title[sizeof title - 1] = '\0';
  notice[sizeof notice - 1] = '\0';
}

// The word's bits are copied into a float as they are, with no numeric conversion.
float VersionWordToRevision(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

CFileHeader ReadFileHeader(Archive& ar, std::initializer_list<int32_t> accepted) {
  CFileHeader header(0, 0, "", "");
  header.Serialize(ar);
  for (int32_t sig : accepted)
    if (header.signature == sig) return header;
  throw ArchiveException(ArchiveException::kBadIndex, "foreign file signature");
}
