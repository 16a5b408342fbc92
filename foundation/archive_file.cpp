/*
 * Connects files and byte buffers to a Serialize step. Storing runs the step on a new storing
 * archive. Loading runs it on an archive over the bytes and turns any ArchiveException into false
 * with a message.
 */
#include "foundation/archive_file.h"

std::vector<uint8_t> StoreArchiveBytes(const SerializeStep& serialize) {
  Archive ar;
  serialize(ar);
  return ar.Buffer();
}

bool LoadArchiveBytes(std::span<const uint8_t> bytes, const SerializeStep& serialize, std::string* error) {
  try {
    Archive ar(bytes);
    serialize(ar);
    return true;
  } catch (const ArchiveException& e) {
    // The step's named refusal is used when it has one; otherwise the generic format text is used.
    if (error) *error = e.shown().empty() ? std::string(kUnexpectedFileFormat) : e.shown();
    return false;
  }
}

bool LoadArchiveFile(const std::string& path, const SerializeStep& serialize, std::string* error,
                     std::size_t limit) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error, limit)) return false;
  return LoadArchiveBytes(bytes, serialize, error);
}

bool SaveArchiveFile(const std::string& path, const SerializeStep& serialize, std::string* error) {
  return WriteFileAtomically(path, StoreArchiveBytes(serialize), error);
}
