// Helpers of the item check tests: a configuration image built by setting items, and the
// answer of one rule of an item's check list, found by its message.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dictionary/config_image.h"
#include "dictionary/item_check.h"
#include "support/catalogue_lookup.h"

struct Setting {
  const char* item;
  double value;
  int first = 0;
  int second = 0;
};

inline ProposedValue Byte(int v) { return static_cast<uint8_t>(v); }
inline ProposedValue Word(int v) { return static_cast<uint16_t>(v); }
inline ProposedValue Long(uint32_t v) { return v; }
inline ProposedValue Float(double v) { return static_cast<float>(v); }
inline ProposedValue Text(const char* v) { return std::string_view(v); }

inline ConfigImage ImageWith(const std::vector<Setting>& settings, const ControllerSettings& controller = {}) {
  ConfigImage image;
  image.controller = controller;
  for (const Setting& s : settings) {
    const DataItemDef& def = CatalogueItem(s.item);
    EXPECT_NE(def.long_name, nullptr) << "no item " << s.item;
    EXPECT_TRUE(image.Holds(def, s.first, s.second)) << s.item;
    image.Set(def, s.value, s.first, s.second);
  }
  return image;
}

// The check list of the record with this long name (null when it has none).
inline const CheckList* ListOf(const char* item) {
  const DataItemDef* def = FindDefByName(item);
  EXPECT_NE(def, nullptr) << "no item " << item;
  return def ? def->check_list : nullptr;
}

// The answer of the rule in `item`'s list whose message reads `message`; -1 (and a failure)
// when the list holds no such rule.
inline int RunRule(const char* item, const char* message, const ConfigImage& image, const ProposedValue& value,
                   int first = 0, int second = 0) {
  EnsureLiterals();
  const CheckList* list = ListOf(item);
  if (list == nullptr) {
    ADD_FAILURE() << item << " has no check list";
    return -1;
  }
  for (const CheckPair* p = list->pairs; p->check || p->message; ++p)
    if (p->check && p->message && std::strcmp(*p->message, message) == 0) return p->check(image, value, first, second);
  ADD_FAILURE() << item << " has no rule \"" << message << "\"";
  return -1;
}

// Whether `item` applies in `image` (its predicates); fails when its list has none.
inline bool AppliesIn(const char* item, const ConfigImage& image, int first = 0, int second = 0) {
  EnsureLiterals();
  const CheckList* list = ListOf(item);
  bool has_predicate = false;
  for (const CheckPair* p = list ? list->pairs : nullptr; p && (p->check || p->message); ++p)
    has_predicate = has_predicate || IsApplicabilityPair(*p);
  EXPECT_TRUE(has_predicate) << item << " has no applicability predicate";
  return ItemApplies(list, image, first, second);
}

// One row of a rule table: the item whose list holds the rule, the image's settings and
// counts, the proposed value with its indexes, and the answer.
struct RuleCase {
  const char* item;
  std::vector<Setting> settings;
  ProposedValue value;
  int expected;
  ControllerSettings controller = {};
  int first = 0;
  int second = 0;
};

inline void ExpectRuleTable(const char* message, const std::vector<RuleCase>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RuleCase& c = cases[i];
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + ", " + c.item);
    const ConfigImage image = ImageWith(c.settings, c.controller);
    EXPECT_EQ(RunRule(c.item, message, image, c.value, c.first, c.second), c.expected);
  }
}
