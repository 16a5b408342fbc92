/*
 * Builds the document's records from the catalogue and reads and writes their values in the value
 * image. The constructor runs BuildRecords, which gathers each folder group's definitions sorted
 * by code number and makes one record per definition and instance in a single vector linked as a
 * chain. It then runs BuildValueStarts, which gathers every value and security offset so that
 * ValueRoom can bound a text. The getters and SetValueFromText reach m_Image through each record's
 * offsets.
 */
#include "config/config_document.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/archive.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "config/value_text.h"
#include "dictionary/c_locale.h"
#include "dictionary/value_bytes.h"

namespace {

// The configuration definitions of one folder group, sorted by code number; equal
// numbers keep the catalogue's order.
std::vector<const DataItemDef*> CollectFolderGroup(int slot) {
  // A definition belongs to this slot's group when its folder key lies in the inclusive range of
  // the slot's FolderKeyRanges pair.
  const auto from = static_cast<int32_t>(FolderKeyRanges[slot][0]);
  const auto to = static_cast<int32_t>(FolderKeyRanges[slot][1]);
  std::vector<const DataItemDef*> defs;
  for (int dir = 0; dir < kDirectoryCount; ++dir) {
    if (DirectoryAttributes[dir] != 0) continue;
    for (int type = 0; type < kDataTypeCount; ++type) {
      const DirectoryEntry* runs = DataTypeTable[type];
      if (!runs || !runs[dir].first) continue;
      for (int i = 0; i < runs[dir].count; ++i) {
        // The three level access codes open the security directory and get no record.
        if (dir == 4 && i < 3) continue;
        const DataItemDef& def = runs[dir].first[i];
        const auto key = static_cast<int32_t>(def.folder_key);
        if (key < from || key > to) continue;
        const int code = ParseCodeNumber(def.long_name);
        // Inserting before the first greater number keeps the list sorted and puts an equal number
        // after those already there: with 5, 7, 7, a new 7 goes last and a new 6 goes between 5
        // and 7.
        const auto at = std::find_if(defs.begin(), defs.end(),
                                     [code](const DataItemDef* d) { return ParseCodeNumber(d->long_name) > code; });
        defs.insert(at, &def);
      }
    }
  }
  return defs;
}

uint32_t FlagsFromLongName(const char* name) {
  uint32_t flags = 0;
  // Each "{" is looked at, so "Name{O}{U}" sets both the read-only flag and kFlagU; a null name or
  // one without braces gives 0.
  for (const char* p = name ? std::strchr(name, '{') : nullptr; p; p = std::strchr(p + 1, '{')) {
    if (p[1] == 'O') flags |= DBParam::kFlagReadOnly;
    if (p[1] == 'U') flags |= DBParam::kFlagU;
  }
  return flags;
}

}  // namespace

std::string GetCommandPrefix(const DBParam& param) {
  if (param.m_nFolder >= 0 && param.m_nFolder <= 4) return "CF";
  if (param.m_nFolder >= 5 && param.m_nFolder <= 12) return "SY";
  // The instance number in at least two digits; the two-digit ones without a format.
  const int number = param.m_nInstance + 1;
  // Instance 4 gives number 5 and "05"; only numbers outside 0 to 99 go through FormatC.
  if (number >= 0 && number <= 99) return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  return FormatC("%.2d", number);
}

ConfigDocument::ConfigDocument() {
  std::fill(std::begin(m_pFolderHead), std::end(m_pFolderHead), nullptr);
  BuildRecords();
  BuildValueStarts();
}

ConfigDocument::~ConfigDocument() = default;

void ConfigDocument::BuildRecords() {
  struct Group {
    int slot;
    int instances;
    std::vector<const DataItemDef*> defs;
  };
  std::vector<Group> groups;
  std::size_t total = 0;
  // Each group starts at slot g and takes FolderInstanceCount[g] consecutive slots, clamped to at
  // least one and never past kFolderCount; a count of 3 gives slots g to g + 2 the same
  // definitions as instances 0 to 2.
  for (int g = 0; g < kFirstRecipeFolder + 1;) {
    const int instances = std::clamp(FolderInstanceCount[g], 1, kFolderCount - g);
    groups.push_back({g, instances, CollectFolderGroup(g)});
    total += groups.back().defs.size() * static_cast<std::size_t>(instances);
    g += instances;
  }
  // Every record is made before any is linked: the chain points into the vector.
  records_.reserve(total);
  for (const Group& group : groups) {
    const int count = static_cast<int>(group.defs.size());
    for (int i = 0; i < group.instances; ++i) {
      for (int p = 0; p < count; ++p) {
        DBParam& r = records_.emplace_back(*group.defs[p]);
        r.m_nFolder = group.slot;
        r.m_nIndex = p;
        r.m_nInstance = i;
        r.m_nCount = count;
        r.m_nFlags = FlagsFromLongName(group.defs[p]->long_name);
        // The first record of each instance becomes the head of slot + instance, so each of those
        // slots starts at its own copy of the list.
        if (p == 0) m_pFolderHead[group.slot + i] = &r;
      }
    }
  }
  for (std::size_t i = 0; i + 1 < records_.size(); ++i) records_[i].m_pNext = &records_[i + 1];
  m_nParamCount = static_cast<int>(records_.size());
  m_pFolderHead[0] = nullptr;
  m_pFolderHead[kFolderCount] = nullptr;
}

void ConfigDocument::BuildValueStarts() {
  for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
    const DataItemDef& def = DataItemDefs[i];
    if (const auto at = ImageOffsetOf(def.value_location)) {
      const std::size_t instances = std::max<std::size_t>(1, def.instance_count);
      // Each instance gets its own start: offset 100 with stride 30 and 3 instances adds 100, 130
      // and 160; a count of 0 is taken as one instance.
      for (std::size_t k = 0; k < instances; ++k) value_starts_.push_back(*at + k * def.instance_stride);
    }
    if (const auto at = ImageOffsetOf(def.security_location)) value_starts_.push_back(*at);
  }
  std::sort(value_starts_.begin(), value_starts_.end());
  value_starts_.erase(std::unique(value_starts_.begin(), value_starts_.end()), value_starts_.end());
}

std::size_t ConfigDocument::ValueRoom(const DBParam& param) const {
  const auto at = param.ValueOffset();
  if (!at) return 0;
  // The first start strictly after this value ends its room: with starts 100, 125 and 150, a value
  // at 100 has 25 bytes, and a value after the last start runs to the image's end.
  const auto next = std::upper_bound(value_starts_.begin(), value_starts_.end(), *at);
  const std::size_t end = next == value_starts_.end() ? kValueImageSize : std::min(*next, kValueImageSize);
  return end - *at;
}

void ConfigDocument::NewDocument() {
  ResetToNew();
  CheckConnection(false);
}

void ConfigDocument::ResetToNew() {
  m_Image.fill(0);
  m_nSelectedFolder = -1;
  for (DBParam& r : records_) r.m_bValid = 0;
  m_dwAddress = 1;
  m_nCommPort = 1;
  OnValuesChanged();
}

uint8_t ConfigDocument::GetSecurityLevel(const DBParam& param) const {
  const auto at = param.SecurityOffset();
  return at ? m_Image[*at] : 0;
}

void ConfigDocument::SetSecurityLevel(const DBParam& param, uint8_t level) {
  if (const auto at = param.SecurityOffset()) m_Image[*at] = level;
}

uint8_t ConfigDocument::GetByteValue(const DBParam& param) const {
  const auto at = param.ValueOffset();
  return at ? m_Image[*at] : 0;
}

bool ConfigDocument::SetValueFromText(const DBParam& param, std::string_view text) {
  const uint8_t type = param.m_pDef->type;
  if (type >= kDataTypeCount) return false;
  const auto at = param.ValueOffset();
  if (!at) return false;
  uint8_t* p = m_Image.data() + *at;
  const std::size_t room = kValueImageSize - *at;
  text = text.substr(0, text.find('\0'));

  if (type == kTypeText) {
    // At most the item's maximum characters, with the terminator before the next value.
    const double maximum = param.m_pDef->maximum;
    // With 25 bytes of room, a maximum of 20 and 30 characters given, n is first 24, then 20, and
    // the terminator goes at byte 20; a negative or NaN maximum stores an empty text.
    std::size_t n = std::min(text.size(), ValueRoom(param) - 1);
    if (!(maximum >= 0)) n = 0;
    else if (maximum < static_cast<double>(n)) n = static_cast<std::size_t>(maximum);
    if (n > 0) std::memcpy(p, text.data(), n);
    p[n] = 0;
    return true;
  }
  const std::size_t size = DataTypeSize(type);
  // A number whose bytes would pass the image's end is refused, and the image stays as it was.
  if (size > room) return false;
  switch (type) {
    case 1: case 6: case 9: case 2: case 7:
      StoreLittleEndian(p, static_cast<uint32_t>(ValueTextToInt(text)), size);
      break;
    case 3: case 8:
      StoreLittleEndian(p, ValueTextToUnsigned(text), size);
      break;
    case kTypeFloat:
      StoreFloatValue(p, type, NarrowToFloat(ValueTextToDouble(text)));
      break;
    case kTypeDouble:
      StoreFloatValue(p, type, ValueTextToDouble(text));
      break;
  }
  return true;
}

int ConfigDocument::GetFolderCategory(const DBParam& param) {
  if (param.m_nFolder >= 0 && param.m_nFolder <= 4) return 0;
  if (param.m_nFolder >= 5 && param.m_nFolder <= 12) return 1;
  return 5;
}

int ConfigDocument::CheckConnection(bool) { return ConnectionState; }

bool ConfigDocument::SendLoCommand() { return false; }

void ConfigDocument::OnDataFileLoaded() {
  // The protocol goes first so that the next connection check builds the link from the loaded port
  // and address.
  DeleteProtocol();
  CheckLoadedLink();
}

