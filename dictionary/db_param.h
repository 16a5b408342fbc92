// The value record of a configuration document: one per folder slot, configuration item
// and instance. It ties the item's constant definition to the document's value image and
// turns the stored value into the text that lists, dialogs, commands and printouts show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "dictionary/data_item.h"

// A document's copy of the controller's two memory windows: the configuration area,
// then at once the run-data area.
inline constexpr std::size_t kConfigAreaSize = kConfigWindowSize;
inline constexpr std::size_t kRunDataAreaSize = kRunDataWindowSize;
inline constexpr std::size_t kValueImageSize = kConfigAreaSize + kRunDataAreaSize;
using ValueImage = std::array<uint8_t, kValueImageSize>;

// Where a location in either window lies in the value image, or nothing when it lies in
// neither.
std::optional<std::size_t> ImageOffsetOf(uint32_t location);

class DBParam {
 public:
  // Marks taken from the long name.
  static constexpr uint32_t kFlagReadOnly = 0x02;  // "{O}"
  static constexpr uint32_t kFlagU = 0x40;         // "{U"

  explicit DBParam(const DataItemDef& def);

  // The item's first value in `image`, or null when its location lies in neither window.
  uint8_t* GetValueAddress(ValueImage& image) const;
  const uint8_t* GetValueAddress(const ValueImage& image) const;

  // Image offset of the value of this record's instance: the first value plus stride
  // times instance. Nothing when the item has no value or the instance starts past the
  // image.
  std::optional<std::size_t> ValueOffset() const;

  // Image offset of the item's security byte (shared by its instances), or nothing.
  std::optional<std::size_t> SecurityOffset() const;

  // The value of this record's instance as text: numbers padded with zeros to their width,
  // text left-aligned in its width. Empty when the record has no value.
  std::string FormatValue(const ValueImage& image) const;

  // What the user may enter: the text length, the option list, or the range.
  std::string GetRangePrompt() const;

  // "Read Only" for a code whose long name holds "{O}", else one blank.
  std::string GetReadOnlyText() const;

  int m_nFolder = 0;    // first folder slot of the record's group: 1 to 12, or 14 for recipes
  int m_nIndex = 0;     // position in the folder list, from 0
  int m_nInstance = 0;  // instance shown, from 0
  int m_nCount = 0;     // records in the folder list
  uint8_t m_bValid = 0; // the value came from the controller or a data file
  uint32_t m_nFlags = 0;
  const DataItemDef* m_pDef;
  int m_nCode;          // program code number from the long name
  DBParam* m_pNext = nullptr;
};
