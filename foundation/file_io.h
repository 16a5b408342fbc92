// Whole-file reads and writes. A write goes to a temporary file in the same folder that
// is renamed over the target, so a failed save leaves the old file as it was; a file
// written piece by piece does the same through ReplacingFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The largest document file any of the program's formats holds.
inline constexpr std::size_t kMaxDocumentFileSize = 16u << 20;

// A file that could not be used, as the program's messages name it:
// Unable to <verb> "<path>": <the system's reason>.
std::string FileErrorMessage(const char* verb, const std::string& path, int err);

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
//
// kReplaceLink is for files of fixed names in a shared folder: a symbolic link found
// there (planted by someone else) is replaced by the new file, never written through.
enum class LinkPolicy { kFollow, kReplaceLink };
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                         LinkPolicy links = LinkPolicy::kFollow);

// A file written in pieces that takes its target's place only when committed, with the
// same care as WriteFileAtomically. The pieces go to a temporary file beside the target;
// destroying the object before Commit removes it and leaves the target as it was.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Checks the target and creates the temporary file. On failure returns false with a
  // text that names the file in *error.
  bool Open(const std::string& path, std::string* error, LinkPolicy links = LinkPolicy::kFollow);
  // A failed write is remembered and reported by Commit.
  void Write(std::span<const uint8_t> bytes);
  // Renames the written file over the target. False, with the text, when any step failed;
  // the target is then as it was.
  bool Commit(std::string* error);
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Discard();

  std::string path_;    // as given, for messages
  std::string target_;  // where it goes, through symbolic links
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
  bool existed_ = false;
  unsigned old_mode_ = 0;
  unsigned old_uid_ = 0, old_gid_ = 0;
};

// The recognisable name prefix of a save's temporary file: "<name>.~tolvane-<pid>-".
std::string TemporarySavePrefix(const std::string& path, long pid);
