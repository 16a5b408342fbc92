// Whole-file reads and writes. A write goes to a temporary file in the same folder that
// is renamed over the target, so a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The largest document file any of the program's formats holds.
inline constexpr std::size_t kMaxDocumentFileSize = 16u << 20;

// Reads a regular file of at most `limit` bytes. A device, a pipe, a folder or a larger
// file is refused with "Unexpected file format."; a system failure gives its reason with
// the file's name. On failure returns false with the text in *error.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error,
                   std::size_t limit = kMaxDocumentFileSize);

// Saves through a temporary file renamed over the target. A symbolic link is saved
// through to the file it names; the old file's permissions are kept; a read-only file is
// refused. Temporary files of earlier saves of the same file that were cut short are
// removed. On failure returns false with a text that names the file, and the old file is
// as it was.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error);

// The recognisable name prefix of a save's temporary file: "<name>.~tolvane-<pid>-".
std::string TemporarySavePrefix(const std::string& path, long pid);
