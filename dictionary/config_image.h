// The configuration that the item checks read: the configuration area, each setting at its
// item's value location, and the few counts and settings the controller keeps outside the
// catalogue. Like the controller's configuration window, the area holds the settings of one
// load arm (whatever arm index a check is given), its one meter and product, and the twelve
// recipes; a value it does not hold reads as unset (zero or empty).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dictionary/data_item.h"

// The controller's own counts and settings that are not catalogue items.
struct ControllerSettings {
  int load_arms = 0;
  int additive_injectors = 0;
  int meters_per_arm = 0;         // 0: the arm has no meter list of its own
  int security_levels = 0;        // the number of levels, which is also the highest level
  bool security_by_input = false;
  int security_input_level = 0;   // the level that the security input grants
  bool time_24_hour = false;
};

struct ConfigImage {
  std::array<uint8_t, kConfigWindowSize> area{};
  ControllerSettings controller;

  // Whether the area holds the item's value for these indexes: a recipe item's instance is
  // the first index (0 to 11), a meter or product item's the second (only 0 is held); other
  // items have one value whatever the indexes.
  bool Holds(const DataItemDef& def, int first = 0, int second = 0) const;

  // The value read by the item's type: whole numbers and flags, floats, or the text (at
  // most the item's maximum characters). Unset when the area does not hold it.
  uint32_t Whole(const DataItemDef& def, int first = 0, int second = 0) const;
  double Real(const DataItemDef& def, int first = 0, int second = 0) const;
  std::string_view Text(const DataItemDef& def, int first = 0, int second = 0) const;
  // The item's security level byte, 0 for an item without one.
  int SecurityLevel(const DataItemDef& def) const;

  // Writes a value in the item's type (numbers of any type, texts cut to the item's
  // maximum); nothing when the area does not hold it.
  void Set(const DataItemDef& def, double value, int first = 0, int second = 0);
  void SetText(const DataItemDef& def, std::string_view text, int first = 0, int second = 0);
  void SetSecurityLevel(const DataItemDef& def, int level);

  // The same by the item's long name.
  uint32_t Whole(std::string_view item, int first = 0, int second = 0) const;
  double Real(std::string_view item, int first = 0, int second = 0) const;
  void Set(std::string_view item, double value, int first = 0, int second = 0);
};

// The catalogue record with this long name. A name the catalogue does not hold gives a
// record without a value location, which every image reads as unset.
const DataItemDef& CatalogueItem(std::string_view long_name);
