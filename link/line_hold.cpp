/*
 * Keeps a table of line holds guarded by one mutex. A LineHold adds to its owner's count on a line
 * when it is built and takes that count back when it is destroyed. The queries read the table for
 * any owner other than the one asking. Two links share a line only when their keys are equal
 * strings.
 */
#include "link/line_hold.h"

#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Holds per line and owner; a line with no holds has no entry.
std::mutex g_holdsMutex;
std::map<std::string, std::map<const void*, int>>& Holds() {
  static std::map<std::string, std::map<const void*, int>> holds;
  return holds;
}

}  // namespace

std::string SerialLineKey(const std::string& devicePath) {
  // realpath allocates the resolved path, which free releases; when resolving fails, the path as
  // given is kept.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(devicePath.c_str(), nullptr), &std::free);
  return "serial:" + std::string(resolved ? resolved.get() : devicePath.c_str());
}

std::string TcpLineKey(const std::string& host, int port) { return "tcp:" + host + ":" + std::to_string(port); }

LineHold::LineHold(std::string key, const void* owner) : key_(std::move(key)), owner_(owner) {
  if (key_.empty()) return;
  std::lock_guard<std::mutex> lock(g_holdsMutex);
  // A second hold by the same owner raises its count to 2, and only the last destructor frees the
  // line.
  ++Holds()[key_][owner_];
}

LineHold::~LineHold() {
  if (key_.empty()) return;
  std::lock_guard<std::mutex> lock(g_holdsMutex);
  auto line = Holds().find(key_);
  if (line == Holds().end()) return;
  auto held = line->second.find(owner_);
  if (held != line->second.end() && --held->second == 0) line->second.erase(held);
  if (line->second.empty()) Holds().erase(line);
}

bool LineHeldByOther(const std::string& key, const void* owner) { return OtherLineHolder(key, owner) != nullptr; }

const void* OtherLineHolder(const std::string& key, const void* owner) {
  if (key.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(g_holdsMutex);
  auto line = Holds().find(key);
  if (line == Holds().end()) return nullptr;
  // With several other holders, the first in pointer order is returned.
  for (const auto& [holder, count] : line->second)
    if (holder != owner && count > 0) return holder;
  return nullptr;
}

std::string LineBusyText(const std::string& holder) {
  return holder.empty() ? std::string(kLineBusyMessage) : std::string(kLineBusyMessage) + " of " + holder;
}
