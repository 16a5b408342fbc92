// Whole-file reads and writes. A write goes to a temporary file in the same folder that
// is renamed over the target, so a failed save leaves the old file as it was; a file
// written piece by piece does the same through ReplacingFile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// On failure returns false and puts the system's reason in *error.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error);

// A file written in pieces that takes the place of its target only when committed. The
// pieces go to a temporary file in the target's folder; destroying the object before
// Commit removes it and leaves the target as it was.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file; on failure the system's reason goes to *error.
  bool Open(const std::string& path, std::string* error);
  // A failed write is remembered and reported by Commit.
  void Write(std::span<const uint8_t> bytes);
  // Renames the written file over the target. False, with the reason, when any step failed;
  // the target is then unchanged.
  bool Commit(std::string* error);
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Discard();

  std::string path_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;  // the first failed write's errno
};
