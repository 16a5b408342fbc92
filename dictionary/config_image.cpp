/*
 * Maps item definitions onto byte offsets in a ConfigImage's area and reads or writes values
 * there. Every access first goes through ValueOffset, which checks three things: the item lies in
 * the configuration window, the instance chosen by the indexes exists, and the value fits. Any
 * rejection makes reads return 0 or an empty view and makes writes do nothing. Numbers are stored
 * little-endian at their type's size or as float values, and texts as terminated strings.
 */
#include "dictionary/config_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "dictionary/value_bytes.h"
#include "foundation/byte_order.h"

namespace {

bool IsFloatType(uint8_t type) { return type == kTypeFloat || type == kTypeDouble; }

// The instance of the item that the indexes select, or -1 when the area cannot hold it.
int InstanceOf(const DataItemDef& def, int first, int second) {
  // Several instances are chosen by first, one per recipe. Otherwise a nonzero stride lets second
  // choose. With instance_count 12, first 12 is out of range and gives -1.
  int instance = 0;
  if (def.instance_count > 1) instance = first;        // recipes
  else if (def.instance_stride != 0) instance = second;  // the arm's meters and products
  const int held = std::max<int>(def.instance_count, 1);
  return instance >= 0 && instance < held ? instance : -1;
}

// Bytes one value takes: a text its maximum characters and the terminator.
std::size_t ValueSize(const DataItemDef& def) {
  if (def.type == kTypeText) return def.maximum >= 0 ? static_cast<std::size_t>(def.maximum) + 1 : 1;
  return DataTypeSize(def.type);
}

// Offset of the selected value in the area, or -1 when it is not there whole.
long ValueOffset(const DataItemDef& def, int first, int second) {
  if (!IsConfigLocation(def.value_location) || ValueSize(def) == 0) return -1;
  const int instance = InstanceOf(def, first, second);
  if (instance < 0) return -1;
  // Instances sit stride bytes apart: location kConfigWindowStart+100 with stride 20 and instance
  // 3 gives offset 160.
  const std::size_t offset = (def.value_location - kConfigWindowStart) +
                             static_cast<std::size_t>(def.instance_stride) * static_cast<std::size_t>(instance);
  // A number must fit wholly in the window, but a text only needs to start inside it; Text and
  // SetText cut it at the window's end.
  if (def.type != kTypeText && offset + ValueSize(def) > kConfigWindowSize) return -1;
  if (offset >= kConfigWindowSize) return -1;
  return static_cast<long>(offset);
}

}  // namespace

bool ConfigImage::Holds(const DataItemDef& def, int first, int second) const {
  return ValueOffset(def, first, second) >= 0;
}

uint32_t ConfigImage::Whole(const DataItemDef& def, int first, int second) const {
  const long at = ValueOffset(def, first, second);
  if (at < 0 || def.type == kTypeText) return 0;
  if (IsFloatType(def.type)) {
    const double v = LoadFloatValue(area.data() + at, def.type);
    // Catches NaN as well as zero and negatives; larger values clamp to the uint32_t maximum, and
    // the rest truncate, so 12.9 reads as 12.
    if (!(v > 0)) return 0;
    return v >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(v);
  }
  return static_cast<uint32_t>(LoadLittleEndian(area.data() + at, DataTypeSize(def.type)));
}

double ConfigImage::Real(const DataItemDef& def, int first, int second) const {
  const long at = ValueOffset(def, first, second);
  if (at < 0 || def.type == kTypeText) return 0;
  if (IsFloatType(def.type)) return LoadFloatValue(area.data() + at, def.type);
  return static_cast<double>(LoadLittleEndian(area.data() + at, DataTypeSize(def.type)));
}

std::string_view ConfigImage::Text(const DataItemDef& def, int first, int second) const {
  const long at = ValueOffset(def, first, second);
  if (at < 0 || def.type != kTypeText) return {};
  // The view stops at the terminator, the maximum length or the window's end, and refers to the
  // area's bytes.
  const std::size_t limit = std::min(ValueSize(def) - 1, kConfigWindowSize - static_cast<std::size_t>(at));
  const char* p = reinterpret_cast<const char*>(area.data() + at);
  return std::string_view(p, strnlen(p, limit));
}

int ConfigImage::SecurityLevel(const DataItemDef& def) const {
  if (!IsConfigLocation(def.security_location)) return 0;
  return area[def.security_location - kConfigWindowStart];
}

void ConfigImage::Set(const DataItemDef& def, double value, int first, int second) {
  const long at = ValueOffset(def, first, second);
  if (at < 0 || def.type == kTypeText) return;
  if (IsFloatType(def.type)) {
    StoreFloatValue(area.data() + at, def.type, value);
    return;
  }
  // Truncates toward zero and keeps a negative as two's complement bits cut to the type's size:
  // -1.7 becomes -1, stored in a two-byte item as 0xFFFF.
  const double whole = std::trunc(value);
  const auto bits = whole < 0 ? static_cast<uint64_t>(static_cast<int64_t>(whole)) : static_cast<uint64_t>(whole);
  StoreLittleEndian(area.data() + at, bits, DataTypeSize(def.type));
}

void ConfigImage::SetText(const DataItemDef& def, std::string_view text, int first, int second) {
  const long at = ValueOffset(def, first, second);
  if (at < 0 || def.type != kTypeText) return;
  // room is at least 1 because the offset is inside the window; with maximum 8, a ten-character
  // text keeps 8 characters and its terminator.
  const std::size_t room = std::min(ValueSize(def), kConfigWindowSize - static_cast<std::size_t>(at));
  const std::size_t n = std::min(text.size(), room - 1);
  std::memcpy(area.data() + at, text.data(), n);
  area[static_cast<std::size_t>(at) + n] = 0;
}

void ConfigImage::SetSecurityLevel(const DataItemDef& def, int level) {
  // The level is cast to one byte, so values outside 0..255 wrap.
  if (IsConfigLocation(def.security_location))
    area[def.security_location - kConfigWindowStart] = static_cast<uint8_t>(level);
}

uint32_t ConfigImage::Whole(std::string_view item, int first, int second) const {
  return Whole(CatalogueItem(item), first, second);
}

double ConfigImage::Real(std::string_view item, int first, int second) const {
  return Real(CatalogueItem(item), first, second);
}

void ConfigImage::Set(std::string_view item, double value, int first, int second) {
  Set(CatalogueItem(item), value, first, second);
}

const DataItemDef& CatalogueItem(std::string_view long_name) {
  // Run-data names may repeat; every configuration name is unique, and the first holder wins.
  static const std::unordered_map<std::string_view, const DataItemDef*> by_name = [] {
    std::unordered_map<std::string_view, const DataItemDef*> map;
    for (std::size_t i = 0; i < kDataItemDefCount; ++i) map.emplace(DataItemDefs[i].long_name, &DataItemDefs[i]);
    return map;
  }();
  static const DataItemDef kNoItem{};
  const auto found = by_name.find(long_name);
  return found == by_name.end() ? kNoItem : *found->second;
}
