/*
 * Tests for the data item picker helpers. BuildDataItemTree groups the item catalogue into one
 * node per directory, and its flag keeps or drops text items. OffsetFieldFor sets the label, text
 * and enabled state of the offset box from an item's instance count. PickedDataItemId puts the
 * chosen offset into the low byte of the item's id. CheckIntegerField either returns a refusal
 * message or writes the parsed value.
 */
#include "views/data_item_tree.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "support/catalogue_lookup.h"
#include "views/dialog_checks.h"

namespace {

// Checks that the directory names come out in the expected picker order, that the children of each
// node are sorted and belong to that node, and that the total number of items is 635.
TEST(DataItemTree, DirectoriesInPickerOrderWithEveryItem) {
  const std::vector<DataItemTreeNode> tree = BuildDataItemTree(false);
  const std::vector<std::string> expected = {
      "System Run Data", "Transaction Data", "Batch Data", "Product Run Data", "Injector Data",
      "Analog I/O Values", "Recipe Run Data", "Meter Run Data", "Digital I/O Status", "System Alarms",
      "Injector Alarms", "System Configuration", "Prompt Configuration", "Load Arm Configuration",
      "Product Configuration", "Recipe Configuration", "Analog I/O Configuration", "Injector Configuration",
      "Meter Configuration", "User Data", "Digital I/O Configuration", "Alarm Configuration",
      "User Alarm Configuration", "Communications Configuration"};
  std::vector<std::string> names;
  std::size_t items = 0;
  for (const DataItemTreeNode& node : tree) {
    names.push_back(node.name);
    // Items are summed over every node, so no item can be missing or listed twice without changing
    // the total of 635.
    items += node.items.size();
    // Children in name order, case not counted.
    for (std::size_t i = 1; i < node.items.size(); ++i)
      EXPECT_LE(strcasecmp(node.items[i - 1]->long_name, node.items[i]->long_name), 0)
          << node.name << ": " << node.items[i]->long_name;
    // Each item's own directory field must match the node it was placed under.
    for (const DataItemDef* def : node.items) EXPECT_EQ(def->directory, node.directory);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(items, 635u);
}

// With the flag set, every directory node is still returned. Only items typed kTypeText are
// removed.
TEST(DataItemTree, NumericOnlyDropsTextItemsButKeepsEveryDirectory) {
  const std::vector<DataItemTreeNode> all = BuildDataItemTree(false);
  const std::vector<DataItemTreeNode> numeric = BuildDataItemTree(true);
  ASSERT_EQ(numeric.size(), all.size());
  std::size_t text_items = 0, kept = 0;
  for (const DataItemTreeNode& node : all)
    for (const DataItemDef* def : node.items) text_items += def->type == kTypeText;
  for (const DataItemTreeNode& node : numeric)
    for (const DataItemDef* def : node.items) {
      EXPECT_NE(def->type, kTypeText) << def->long_name;
      ++kept;
    }
  EXPECT_GT(text_items, 0u);
  // Non-text items kept plus text items dropped must equal the full 635. The numeric tree
  // therefore loses exactly the text items and nothing else.
  EXPECT_EQ(kept + text_items, 635u);
}

// Three cases are covered: more than one instance (a range label and an editable box), exactly one
// instance (fixed at "1"), and zero instances or a null item ("No Offset Used", fixed at "0").
TEST(DataItemTree, OffsetFieldByInstanceCount) {
  const DataItemDef* fifty = FindDefByName("Gross Volume (GV)", 16);
  const DataItemDef* four = FindDefByName("AC: Additive Communications");
  ASSERT_TRUE(fifty && four);
  ASSERT_EQ(fifty->instance_count, 50);
  const OffsetFieldState many = OffsetFieldFor(fifty);
  EXPECT_EQ(many.label, "Offset: (1 - 50)");
  EXPECT_TRUE(many.enabled);
  // With a range shown, the text is left empty so that what the user typed is not overwritten.
  EXPECT_EQ(many.text, "");  // what the user typed stays

  DataItemDef one = *fifty;
  one.instance_count = 1;
  const OffsetFieldState single = OffsetFieldFor(&one);
  EXPECT_EQ(single.label, "Offset:");
  EXPECT_EQ(single.text, "1");
  EXPECT_FALSE(single.enabled);

  DataItemDef none = *fifty;
  none.instance_count = 0;
  // A null item and an item with zero instances must give the same state.
  for (const DataItemDef* def : {static_cast<const DataItemDef*>(nullptr), static_cast<const DataItemDef*>(&none)}) {
    const OffsetFieldState s = OffsetFieldFor(def);
    EXPECT_EQ(s.label, "No Offset Used");
    EXPECT_EQ(s.text, "0");
    EXPECT_FALSE(s.enabled);
  }

  // The caller's id: 0 counts as 1 for an item with instances; none without.
  EXPECT_EQ(PickedDataItemId(*four, 0) & 0xFF, 1u);
  // The offset goes into the low byte unchanged: offset 3 gives low byte 3.
  EXPECT_EQ(PickedDataItemId(*four, 3) & 0xFF, 3u);
  EXPECT_EQ(PickedDataItemId(none, 7) & 0xFF, 0u);
  // The bits above the low byte equal MakeDataItemId with offset 0, so the offset changes only the
  // low byte.
  EXPECT_EQ(PickedDataItemId(*four, 3) & ~0xFFu, MakeDataItemId(*four, 0));
}

// Each case gives a text, the allowed range and the expected result. A null refusal means the text
// is accepted with the given value.
TEST(DialogChecks, IntegerFields) {
  struct Case {
    const char* text;
    long lo, hi;
    const char* refusal;  // null: accepted
    int value;
  } cases[] = {
      {"50", 0, 50, nullptr, 50},  {" 0 ", 0, 50, nullptr, 0},  {"51", 0, 50, "Enter an integer between 0 and 50.", 0},
      {"-1", 0, 50, "Enter an integer between 0 and 50.", 0},  {"", 0, 50, "Please enter an integer.", 0},
      {"4x", 1, 9, "Please enter an integer.", 0},  {"99999999999999999999", 0, 50, "Please enter an integer.", 0},
  };
  for (const Case& c : cases) {
    // The output starts at -7 so the test can show that a refused text never writes it.
    int v = -7;
    const auto refusal = CheckIntegerField(c.text, c.lo, c.hi, &v);
    if (c.refusal) {
      ASSERT_TRUE(refusal.has_value()) << c.text;
      EXPECT_EQ(*refusal, c.refusal) << c.text;
      EXPECT_EQ(v, -7);
    } else {
      EXPECT_FALSE(refusal.has_value()) << c.text;
      EXPECT_EQ(v, c.value);
    }
  }
}

}  // namespace
