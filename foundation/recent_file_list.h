// The recent-file list of the File menu, newest first, kept in the user's settings
// under "Recent File List" as File1, File2, ...
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Profile;

class RecentFileList {
 public:
  explicit RecentFileList(std::size_t size = 8) : size_(size) {}
  void Load(Profile& profile);
  void Save(Profile& profile) const;
  // Puts `path` at the top; an entry already there moves up, the oldest drops off.
  void Add(const std::string& path);
  void Remove(std::size_t index);
  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_;
  std::vector<std::string> entries_;
};
