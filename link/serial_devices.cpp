/*
 * Lists device paths by reading directory entries. NamesIn filters one folder by prefix, and
 * NumberOrder sorts names that end in a number numerically. ListSerialDevices puts the by-id names
 * first in plain text order, then the ttyUSB, ttyACM and ttyS names, each kind sorted by number.
 */
#include "link/serial_devices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Names of `folder` that are not folders themselves, and begin with `prefix`.
std::vector<std::string> NamesIn(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code form never throws: an unreadable folder, or a failed step, ends the loop with
  // the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code type_ec;
    // An entry whose type cannot be read counts as not a folder and is kept.
    if (it->is_directory(type_ec)) continue;
    names.push_back(name);
  }
  return names;
}

// "ttyUSB10" after "ttyUSB9": a number in the name counts as a number.
bool NumberOrder(const std::string& a, const std::string& b) {
  const auto split = [](const std::string& s) {
    std::size_t digits = s.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
    return std::make_pair(s.substr(0, digits), s.substr(digits));
  };
  const auto [stem_a, num_a] = split(a);
  const auto [stem_b, num_b] = split(b);
  if (stem_a != stem_b) return stem_a < stem_b;
  // With the same stem a shorter number sorts first, so "ttyUSB9" (one digit) precedes "ttyUSB10"
  // (two); numbers of equal length compare as text.
  if (num_a.size() != num_b.size()) return num_a.size() < num_b.size();
  return num_a < num_b;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& device_folder) {
  const fs::path root(device_folder);
  std::vector<std::string> devices;
  // An empty prefix takes every entry that is not a folder.
  std::vector<std::string> by_id = NamesIn(root / "serial" / "by-id", "");
  std::sort(by_id.begin(), by_id.end());
  for (const std::string& name : by_id) devices.push_back((root / "serial" / "by-id" / name).string());
  for (const char* kind : {"ttyUSB", "ttyACM", "ttyS"}) {
    std::vector<std::string> names = NamesIn(root, kind);
    // "ttyS" must not take "ttySAC0" and the like: only the kind and a number.
    std::erase_if(names, [kind](const std::string& n) {
      const std::string_view rest = std::string_view(n).substr(std::char_traits<char>::length(kind));
      // A bare kind name with no number, such as "ttyS" itself, is dropped as well.
      return rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    });
    std::sort(names.begin(), names.end(), NumberOrder);
    for (const std::string& name : names) devices.push_back((root / name).string());
  }
  return devices;
}
