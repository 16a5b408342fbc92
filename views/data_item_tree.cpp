/*
 * Builds the picker's tree from the per-type directory tables, then maps an item's instance count
 * to what the offset field shows and to the id the caller makes. BuildDataItemTree puts each
 * directory's items into one node, in a run-data list or a configuration list, sorts each node and
 * appends the configuration list to the run-data list.
 */
#include "views/data_item_tree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dictionary/c_locale.h"

namespace {
constexpr int kSecurityDirectory = 4;
constexpr int kRunDataClass = 1;
constexpr int kCommandClass = 2;

// Compares the long names character by character after tolower and stops at the first difference
// or the shared terminator, so "abc" against "ABD" stops at c against d and returns true. The cast
// to unsigned char keeps bytes above 127 valid for tolower.
bool LessIgnoringCase(const DataItemDef* a, const DataItemDef* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a->long_name);
  const auto* y = reinterpret_cast<const unsigned char*>(b->long_name);
  for (;; ++x, ++y) {
    const int cx = std::tolower(*x), cy = std::tolower(*y);
    if (cx != cy || cx == 0) return cx < cy;
  }
}
}  // namespace

std::vector<DataItemTreeNode> BuildDataItemTree(bool numeric_only) {
  std::vector<DataItemTreeNode> run_data, configuration;
  // node_of holds each directory's index in its list, so a directory met again under a later data
  // type adds to its existing node instead of making a second one.
  int node_of[kDirectoryCount];
  std::fill(std::begin(node_of), std::end(node_of), -1);
  for (int type = 0; type < kDataTypeCount; ++type) {
    const DirectoryEntry* directories = DataTypeTable[type];
    if (directories == nullptr) continue;
    for (int dir = 0; dir < kDirectoryCount; ++dir) {
      const DirectoryEntry& run = directories[dir];
      if (run.first == nullptr || run.count == 0) continue;
      if (dir == kSecurityDirectory || DirectoryClass[dir] == kCommandClass) continue;
      auto& list = DirectoryClass[dir] == kRunDataClass ? run_data : configuration;
      if (node_of[dir] < 0) {
        node_of[dir] = static_cast<int>(list.size());
        list.push_back({dir, DirectoryNames[dir], {}});
      }
      auto& items = list[static_cast<std::size_t>(node_of[dir])].items;
      for (uint16_t i = 0; i < run.count; ++i) {
        const DataItemDef& def = run.first[i];
        if (numeric_only && def.type == kTypeText) continue;
        items.push_back(&def);
      }
    }
  }
  // stable_sort keeps names that differ only in case in table order.
  for (auto* list : {&run_data, &configuration})
    for (DataItemTreeNode& node : *list)
      std::stable_sort(node.items.begin(), node.items.end(), LessIgnoringCase);
  run_data.insert(run_data.end(), configuration.begin(), configuration.end());
  return run_data;
}

OffsetFieldState OffsetFieldFor(const DataItemDef* def) {
  if (def == nullptr || def->instance_count == 0) return {"No Offset Used", "0", false};
  if (def->instance_count == 1) return {FormatC("%s:", "Offset"), "1", false};
  return {FormatC("%s: (%d - %d)", "Offset", 1, static_cast<int>(def->instance_count)), "", true};
}

DataItemId PickedDataItemId(const DataItemDef& def, int offset) {
  if (def.instance_count == 0) return MakeDataItemId(def, 0);
  return MakeDataItemId(def, static_cast<unsigned>(offset == 0 ? 1 : offset));
}
