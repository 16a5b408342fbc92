// The catalogue as the data item picker shows it: one node per directory with its items
// sorted by long name, run-data directories first. Free of widgets so tests can walk it.
#pragma once

#include <string>
#include <vector>

#include "dictionary/data_item.h"

struct DataItemTreeNode {
  int directory;
  const char* name;  // the directory's name
  std::vector<const DataItemDef*> items;
};

// Every directory that holds items, but the security directory and the command
// directories. Run-data directories come first and configuration directories after them,
// each in the order their first item appears going through the data types and directories.
// Within a node the items are sorted by long name without regard to case. Text items are
// left out when `numeric_only`.
std::vector<DataItemTreeNode> BuildDataItemTree(bool numeric_only);

// What the picker's offset field shows for a selection (null for a directory or nothing).
struct OffsetFieldState {
  std::string label;
  std::string text;  // the text to put in the field, or empty to leave what is there
  bool enabled;
};
OffsetFieldState OffsetFieldFor(const DataItemDef* def);

// The id a caller makes from the picker's answer: offset 0 for an item without instances,
// else the offset with 0 counting as 1.
DataItemId PickedDataItemId(const DataItemDef& def, int offset);
