// Checks over the whole catalogue that catch a mistyped column: formats against types, values
// against their windows and each other, security bytes, code numbers and option ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/data_item.h"
#include "dictionary/data_item_test_support.h"

namespace {

bool IsOneOf(const char* format, std::initializer_list<const char*> formats) {
  for (const char* f : formats) {
    if (std::strcmp(format, f) == 0) return true;
  }
  return false;
}

bool FormatSuitsType(const char* format, unsigned type) {
  switch (type) {
    case kTypeText:
      return IsOneOf(format, {"%*.*s"});
    case kTypeFloat:
    case kTypeDouble:
      return IsOneOf(format, {"%*.*f", "%*.*e"});
    case kTypeByte:
    case kTypeU16:
    case kTypeFlag:
      return IsOneOf(format, {"%*.*u", "%0*.*u", "%*.*d", "%0*.*d"});
    case kTypeU32:
      return IsOneOf(format, {"%*.*u", "%0*.*u", "%*.*d", "%0*.*d", "%*.*lu", "%0*.*lX"});
    default:
      return false;
  }
}

// Bytes that one value occupies: a text holds up to its maximum characters and the terminator.
uint32_t ValueBytes(const DataItemDef& def) {
  return def.type == kTypeText ? static_cast<uint32_t>(def.maximum) + 1 : DataTypeSize(def.type);
}

int Instances(const DataItemDef& def) { return def.instance_count == 0 ? 1 : def.instance_count; }

// [first, last) byte offsets of every value of every configuration-window record.
struct Span {
  uint32_t first, last;
  const char* name;
};
std::vector<Span> ConfigValueSpans() {
  std::vector<Span> spans;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (!IsConfigLocation(def.value_location)) continue;
    for (int k = 0; k < Instances(def); ++k) {
      const uint32_t first = def.value_location - kConfigWindowStart + k * def.instance_stride;
      spans.push_back({first, first + ValueBytes(def), def.long_name});
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
  return spans;
}

// The folder slot whose key range holds the key (the first of the recipe group), or -1.
int FolderOfKey(uint32_t key) {
  for (int f = 1; f <= kFirstRecipeFolder; ++f) {
    if (f == 13) continue;  // the recipe parent folder holds nothing
    if (key >= FolderKeyRanges[f][0] && key <= FolderKeyRanges[f][1]) return f;
  }
  return -1;
}

TEST(DataItemChecks, FormatsSuitTypes) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    SCOPED_TRACE(def.long_name);
    EXPECT_TRUE(FormatSuitsType(def.format, def.type)) << def.format << " for type " << int(def.type);
    EXPECT_EQ(def.format[sizeof def.format - 1], '\0');
    EXPECT_LE(def.minimum, def.maximum);
    if (def.type == kTypeText) {
      EXPECT_EQ(def.minimum, 0.0f);
      EXPECT_EQ(def.maximum, std::floor(def.maximum));
      EXPECT_GT(def.maximum, 0.0f);
    }
    EXPECT_NE(def.width, 0);
  }
}

// A program code's limits print within its field, so the code list lines up and a typed
// width or limit that disagrees with its neighbour shows.
TEST(DataItemChecks, ConfigurationLimitsFitTheirWidth) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (!IsConfigurationRecord(def)) continue;
    SCOPED_TRACE(def.long_name);
    if (def.type == kTypeText) {
      EXPECT_EQ(def.width, def.precision);
      EXPECT_LE(def.width, def.maximum);
      continue;
    }
    if (std::strcmp(def.format, "%*.*e") == 0) continue;
    const int precision = std::strcmp(def.format, "%*.*f") == 0 ? def.precision : 0;
    for (float limit : {def.minimum, def.maximum}) {
      char text[64];
      const int length = std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(limit));
      EXPECT_LE(length, def.width) << text;
    }
  }
}

TEST(DataItemChecks, InstancesAreConsistent) {
  const std::set<int> counts = {0, 1, 2, 4, 9, 12, 50};
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    SCOPED_TRACE(def.long_name);
    EXPECT_TRUE(counts.count(def.instance_count));
    EXPECT_EQ(def.instance_count == 0, def.instance_stride == 0);
    // A stride leaves room for one value.
    if (def.instance_count > 1) {
      EXPECT_GE(def.instance_stride, ValueBytes(def));
    }
  }
}

TEST(DataItemChecks, EveryValueLiesInsideItsWindow) {
  int outside = 0;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    SCOPED_TRACE(def.long_name);
    uint32_t offset, size;
    if (IsConfigLocation(def.value_location)) {
      offset = def.value_location - kConfigWindowStart;
      size = kConfigWindowSize;
    } else if (IsRunDataLocation(def.value_location)) {
      offset = def.value_location - kRunDataWindowStart;
      size = kRunDataWindowSize;
    } else {
      ++outside;
      EXPECT_STREQ(def.long_name, "Batch Presetting in Progress");
      continue;
    }
    const uint32_t end = offset + (Instances(def) - 1) * def.instance_stride + ValueBytes(def);
    EXPECT_LE(end, size);
  }
  EXPECT_EQ(outside, 1);
}

TEST(DataItemChecks, ConfigurationValuesDoNotOverlap) {
  const std::vector<Span> spans = ConfigValueSpans();
  ASSERT_FALSE(spans.empty());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    EXPECT_LE(spans[i - 1].last, spans[i].first) << spans[i - 1].name << " runs into " << spans[i].name;
  }
}

TEST(DataItemChecks, SecurityBytesAreUniqueAndClearOfValues) {
  const std::vector<Span> spans = ConfigValueSpans();
  std::set<uint32_t> seen;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    SCOPED_TRACE(def.long_name);
    if (def.security_location == 0) {
      // Only the security directory's own codes, and items that are no program code, have none.
      EXPECT_TRUE(def.directory == 4 || !IsConfigurationRecord(def));
      continue;
    }
    EXPECT_TRUE(IsConfigurationRecord(def));
    ASSERT_TRUE(IsConfigLocation(def.security_location));
    EXPECT_TRUE(seen.insert(def.security_location).second) << "shared security byte";
    const uint32_t offset = def.security_location - kConfigWindowStart;
    for (const Span& span : spans) {
      EXPECT_FALSE(offset >= span.first && offset < span.last) << "inside " << span.name;
    }
  }
}

TEST(DataItemChecks, ShortNamesCarryTheCodeNumber) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (!IsConfigurationRecord(def)) continue;
    SCOPED_TRACE(def.long_name);
    const int code = ParseCodeNumber(def.long_name);
    EXPECT_GT(code, 0);
    const bool read_only = std::strstr(def.long_name, "{O}") != nullptr;
    EXPECT_EQ(def.help_text == nullptr, read_only);
    if (def.short_name == nullptr) {
      EXPECT_STREQ(def.long_name, "103 Unit MAC Address{O}");
      continue;
    }
    // The working table may not be filled yet; the slot's factory text is what it will hold.
    const char* text = DefaultLiterals[SlotOf(def.short_name)];
    EXPECT_EQ(ParseCodeNumber(text), code) << text;
  }
}

TEST(DataItemChecks, OptionsStayInsideTheTextTable) {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    for (LiteralRef ref : {def.short_name, def.help_text, def.first_option}) {
      if (ref == nullptr) continue;
      EXPECT_GE(SlotOf(ref), 0) << def.long_name;
      EXPECT_LT(SlotOf(ref), static_cast<int>(kEndMarkerSlot)) << def.long_name;
    }
    if (def.first_option == nullptr) continue;
    SCOPED_TRACE(def.long_name);
    EXPECT_EQ(def.type, kTypeByte);
    EXPECT_EQ(def.minimum, 0.0f);
    EXPECT_EQ(def.maximum, std::floor(def.maximum));
    // The last option is a text of the device, not the end marker or past it.
    EXPECT_LT(SlotOf(def.first_option) + static_cast<int>(def.maximum), static_cast<int>(kEndMarkerSlot));
  }
}

TEST(DataItemChecks, FolderKeysAndCodesAreUnique) {
  std::set<std::pair<std::string, int>> seen;
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    SCOPED_TRACE(def.long_name);
    if (!IsConfigurationRecord(def)) {
      EXPECT_EQ(def.folder_key, 0u);
      continue;
    }
    const int folder = FolderOfKey(def.folder_key);
    ASSERT_GT(folder, 0) << def.folder_key;
    // The folder code the controller's commands use: configuration, system or recipe.
    const std::string folder_code = folder <= 4 ? "CF" : folder <= 12 ? "SY" : "recipe";
    EXPECT_EQ(folder == kFirstRecipeFolder, def.instance_count == 12);
    EXPECT_TRUE(seen.insert({folder_code, ParseCodeNumber(def.long_name)}).second) << "code used twice";
  }
  EXPECT_EQ(seen.size(), 299u);
}

}  // namespace
