#include "terminal/path_case.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "terminal/macro_keyword.h"

namespace {

enum class Kind { Folder, File };

bool Is(const std::string& path, Kind kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return kind == Kind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// `folder` and `name` joined; an empty folder is the current one.
std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

// The entry of `folder` of that kind named `name` as written, or else the first (by name)
// whose name differs only in case; empty when there is none.
std::string MatchEntry(const std::string& folder, std::string_view name, Kind kind) {
  const std::string exact = Join(folder, name);
  if (Is(exact, kind)) return exact;
  std::vector<std::string> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (candidate.size() == name.size() && StartsWithNoCase(candidate, name) && Is(Join(folder, candidate), kind))
      matches.push_back(candidate);
  }
  if (matches.empty()) return {};
  return Join(folder, *std::min_element(matches.begin(), matches.end()));
}

}  // namespace

std::string MatchFolderCase(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  // The folders one by one from the root (or the current folder).
  std::string folder = path.front() == '/' ? "/" : "";
  std::size_t start = path.front() == '/' ? 1 : 0;
  bool matching = true;
  while (start <= slash) {
    const std::size_t end = path.find('/', start);
    const std::string_view name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;  // a doubled slash
    std::string next;
    if (matching && name != "." && name != "..") next = MatchEntry(folder, name, Kind::Folder);
    // Past a folder that has no match nothing can match: the rest stays as written.
    if (next.empty()) {
      matching = matching && (name == "." || name == "..");
      next = Join(folder, name);
    }
    folder = std::move(next);
  }
  return Join(folder, path.substr(slash + 1));
}

std::string MatchFileCase(std::string_view path) {
  const std::string asWritten(path);
  if (Is(asWritten, Kind::File)) return asWritten;
  const std::string matched = MatchFolderCase(path);
  const std::size_t slash = matched.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : matched.substr(0, slash + 1);
  const std::string_view name = std::string_view(matched).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty()) return {};
  return MatchEntry(folder, name, Kind::File);
}
