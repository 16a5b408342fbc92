/*
 * Entries map to keys File1..FileN of one section, N being the list's size; Load skips empty keys
 * so gaps close up, and Save writes all N keys in one batch.
 */
#include "foundation/recent_file_list.h"

#include <algorithm>

#include "foundation/profile.h"

namespace {
constexpr char kSection[] = "Recent File List";
std::string Key(std::size_t i) { return "File" + std::to_string(i + 1); }
}  // namespace

void RecentFileList::Load(Profile& profile) {
  entries_.clear();
  for (std::size_t i = 0; i < size_; ++i) {
    std::string path = profile.GetString(kSection, Key(i), "");
    if (!path.empty()) entries_.push_back(path);
  }
}

void RecentFileList::Save(Profile& profile) const {
  ProfileBatch batch(profile);
  // Slots past the last entry are written empty, so paths left from a longer list are cleared.
  for (std::size_t i = 0; i < size_; ++i) profile.WriteString(kSection, Key(i), i < entries_.size() ? entries_[i] : "");
}

void RecentFileList::Add(const std::string& path) {
  auto it = std::find(entries_.begin(), entries_.end(), path);
  if (it != entries_.end()) entries_.erase(it);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > size_) entries_.resize(size_);
}

void RecentFileList::Remove(std::size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}
