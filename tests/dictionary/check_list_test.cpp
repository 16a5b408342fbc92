// How a check list is walked, which records carry which lists, and what the lists answer
// on the program's unfilled (all-zero) image.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "dictionary/check_lists.h"
#include "dictionary/check_test_support.h"

namespace {

int Refuses(const ConfigImage&, const ProposedValue&, int, int) { return kCheckConflict; }
int Malformed(const ConfigImage&, const ProposedValue&, int, int) { return kCheckMalformed; }
int NotApplicable(const ConfigImage&, const ProposedValue&, int, int) { return 0; }

const LiteralRef kRangeMessage = &LiteralTable[1094];
const LiteralRef kHourMessage = &LiteralTable[1103];
const LiteralRef kStorageMessage = &LiteralTable[1132];
const LiteralRef kNoEntry = &LiteralTable[kNoEntrySlot];

CheckOutcome Walk(const CheckPair* pairs) {
  const CheckList list{pairs};
  return CheckProposedValue(&list, ConfigImage(), Byte(0), 0, 0);
}

bool Applies(const CheckPair* pairs) {
  const CheckList list{pairs};
  return ItemApplies(&list, ConfigImage(), 0, 0);
}

TEST(CheckListWalk, StopsAtTheFirstPairOfTwoNulls) {
  const CheckPair after_end[] = {{AlwaysAccepted, kRangeMessage}, kEndOfChecks, {Refuses, kHourMessage}, kEndOfChecks};
  EXPECT_EQ(Walk(after_end).result, kCheckAccepted);
  // A pair with only one null does not end the list.
  const CheckPair half_null[] = {{nullptr, kRangeMessage}, {Refuses, kHourMessage}, kEndOfChecks};
  const CheckOutcome outcome = Walk(half_null);
  EXPECT_EQ(outcome.result, kCheckConflict);
  EXPECT_EQ(outcome.message, kHourMessage);
}

TEST(CheckListWalk, EmptyListAcceptsEverything) {
  const ConfigImage image;
  const CheckPair only_end[] = {kEndOfChecks};
  const CheckList empty{only_end};
  for (const ProposedValue& v : {Byte(0), Byte(255), Word(65535), Long(0xFFFFFFFFu), Float(-1e30), Text(""),
                                 Text("anything at all")}) {
    const CheckOutcome outcome = CheckProposedValue(&empty, image, v, 7, 9);
    EXPECT_EQ(outcome.result, kCheckAccepted);
    EXPECT_EQ(outcome.message, nullptr);
    EXPECT_EQ(CheckProposedValue(nullptr, image, v, 0, 0).result, kCheckAccepted);
  }
  EXPECT_TRUE(ItemApplies(&empty, image, 0, 0));
  EXPECT_TRUE(ItemApplies(nullptr, image, 0, 0));
}

TEST(CheckListWalk, RefusalOutranksWarningAndPredicatesOnlyDecideApplicability) {
  const CheckPair warn_then_refuse[] = {{AlwaysWarning, kStorageMessage}, {Malformed, kRangeMessage}, kEndOfChecks};
  CheckOutcome outcome = Walk(warn_then_refuse);
  EXPECT_EQ(outcome.result, kCheckMalformed);
  EXPECT_EQ(outcome.message, kRangeMessage);

  const CheckPair warn_only[] = {{AlwaysAccepted, kRangeMessage}, {AlwaysWarning, kStorageMessage}, kEndOfChecks};
  outcome = Walk(warn_only);
  EXPECT_EQ(outcome.result, kCheckWarning);
  EXPECT_EQ(outcome.message, kStorageMessage);

  const CheckPair with_predicate[] = {{NotApplicable, kNoEntry}, {AlwaysAccepted, kRangeMessage}, kEndOfChecks};
  EXPECT_EQ(Walk(with_predicate).result, kCheckAccepted);
  EXPECT_FALSE(Applies(with_predicate));
}

bool IsRefusal(int result) { return result == kCheckConflict || result == kCheckMalformed; }

// The unfilled image accepts the unset value of every item but these, whose rules refuse
// zero outright.
TEST(CheckLists, AllZeroImageAcceptsMostValues) {
  EnsureLiterals();
  const ConfigImage zero;
  std::set<std::string> refused;
  int accepted = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (def.check_list == nullptr) continue;
    const ProposedValue unset = def.type == kTypeText ? Text("") : def.type == kTypeFloat ? Float(0) : Byte(0);
    const CheckOutcome outcome = CheckProposedValue(def.check_list, zero, unset, 0, 0);
    if (IsRefusal(outcome.result)) refused.insert(def.long_name);
    else ++accepted;
  }
  const std::set<std::string> expected = {
      "001 Recipe Used",           // no recipe would remain in use
      "164 Level for Security Input",  // level 0 is no level
      "201 Valve Type",            // a digital valve needs its solenoids
      "301 K Factor",              "341 Meter Factor 1",
      "418 Ethanol A1 Coefficient", "419 Ethanol A2 Coefficient", "420 Ethanol A3 Coefficient",
      "703 Comm 1 Data/Parity",    // 7/None
  };
  EXPECT_EQ(refused, expected);
  EXPECT_GT(accepted, 150);
}

// Every list of the catalogue and of the controller's entries answers any value and any
// index without reading outside the image.
TEST(CheckLists, AnswerAnyValueAndIndex) {
  EnsureLiterals();
  ConfigImage image;
  for (std::size_t i = 0; i < image.area.size(); ++i) image.area[i] = static_cast<uint8_t>(i * 37 + 11);
  image.controller = {.load_arms = 3, .additive_injectors = 2, .meters_per_arm = 4, .security_levels = 3,
                      .security_by_input = true, .security_input_level = 1};
  std::vector<const CheckList*> lists(kUnattachedCheckLists, kUnattachedCheckLists + kUnattachedCheckListCount);
  for (std::size_t i = 0; i < kDataItemDefCount; ++i)
    if (DataItemDefs[i].check_list) lists.push_back(DataItemDefs[i].check_list);
  const ProposedValue values[] = {Byte(255), Word(40000), Long(0xFFFFFFFFu), Float(-3.5e38), Float(1e-30),
                                  Text("99:99Z"), Text("")};
  for (const CheckList* list : lists) {
    for (const ProposedValue& v : values) {
      for (int first : {-1, 0, 11, 12, 1000}) {
        for (int second : {-1, 0, 1, 1000}) {
          const int result = CheckProposedValue(list, image, v, first, second).result;
          EXPECT_GE(result, kCheckAccepted);
          EXPECT_LE(result, kCheckMalformed);
          ItemApplies(list, image, first, second);
        }
      }
    }
  }
}

// What the attachment gives: records with a list, distinct lists (with the controller's
// own), distinct predicates and the items they serve. Every list sits on a configuration
// item, ends within a few pairs, and refers to texts of the table.
TEST(CheckLists, Counts) {
  std::set<const CheckList*> lists(kUnattachedCheckLists, kUnattachedCheckLists + kUnattachedCheckListCount);
  std::set<ItemCheck> predicates;
  int records = 0, items_with_predicates = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (def.check_list == nullptr) continue;
    ++records;
    EXPECT_EQ(DirectoryAttributes[def.directory], 0) << def.long_name;
    lists.insert(def.check_list);
    bool has_predicate = false;
    for (const CheckPair* p = def.check_list->pairs; p->check || p->message; ++p)
      if (IsApplicabilityPair(*p)) {
        predicates.insert(p->check);
        has_predicate = true;
      }
    if (has_predicate) ++items_with_predicates;
  }
  for (const CheckList* list : lists) {
    int pairs = 0;
    for (const CheckPair* p = list->pairs; p->check || p->message; ++p) {
      ASSERT_LT(++pairs, 16);
      EXPECT_NE(p->check, nullptr);
      ASSERT_NE(p->message, nullptr);
      EXPECT_GE(p->message, &LiteralTable[0]);
      EXPECT_LT(p->message, &LiteralTable[kEndMarkerSlot]);
    }
  }
  EXPECT_EQ(records, 163);
  EXPECT_EQ(lists.size(), 128u);
  EXPECT_EQ(predicates.size(), 43u);
  EXPECT_EQ(items_with_predicates, 111);
}

// Records share a list where their checks are the same: the report settings, the baud
// rate and data/parity of one port, the three level access codes.
TEST(CheckLists, SharedWhereTheChecksAreTheSame) {
  EXPECT_EQ(ListOf("731 Report Select"), ListOf("738 Summary Report Interval"));
  EXPECT_EQ(ListOf("714 Comm 3 Baud Rate"), ListOf("715 Comm 3 Data/Parity"));
  EXPECT_NE(ListOf("702 Comm 1 Baud Rate"), ListOf("703 Comm 1 Data/Parity"));
  EXPECT_EQ(ListOf("161 Level 1 Access Code"), ListOf("163 Level 3 Access Code"));
  EXPECT_NE(ListOf("701 Comm 1 Function"), ListOf("707 Comm 2 Function"));
  EXPECT_EQ(ListOf("101 Date{O}"), nullptr);
  EXPECT_EQ(ListOf("611 Communications Alarm"), nullptr);
}

}  // namespace
