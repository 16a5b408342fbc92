// One entry of a report page, and the item of a user display built on it: where it sits,
// what it prints (a data value, a data item's description, a fixed text or an option
// text), its print format and its print condition. The editor's window for an entry is
// the view's; this is the data alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/data_item.h"

// ReportItemType.
enum ReportItemType : int {
  kItemDataValue = 0,
  kItemDataDescription = 1,
  kItemUserText = 2,
  kItemOptionText = 3,
};
inline constexpr int kReportItemTypeCount = 4;
// The types the item dialog lists; an option text shows as a data value there.
extern const char* const ReportItemTypeNames[3];

inline constexpr int kReportPrintConditionCount = 7;
extern const char* const ReportPrintCondition[kReportPrintConditionCount];

// The file's text field holds 23 characters and a NUL, and a user-defined text is typed
// to that length; the item itself keeps any text whole (a description shows its item's
// long name, however long), and only the file's field cuts it.
inline constexpr std::size_t kItemTextSize = 24;
inline constexpr std::size_t kItemTextLimit = kItemTextSize - 1;

inline constexpr const char kNewItemText[] = "New Item";

// One record of a controller image: 50 bytes.
inline constexpr std::size_t kDeviceRecordSize = 50;

// DeviceItemKind.
enum DeviceItemKind : uint32_t {
  kKindEnd = 0,
  kKindOffsetValue = 0xFFF2,
  kKindRunValue = 0xFFF3,
  kKindOptionText = 0xFFF7,
  kKindText = 0xFFF8,
  kKindDescription = 0xFFF9,
  kKindValue = 0xFFFC,
};

class ReportItem {
 public:
  // For loading and the image reader: a description "New Item" at the origin.
  ReportItem();
  // A user-defined text.
  ReportItem(int line, int column, std::string text);
  // A copy of `other`'s contents at another cell.
  ReportItem(int line, int column, const ReportItem& other);
  virtual ~ReportItem() = default;

  // A copy of the same kind (report entry or display item) at the cell.
  virtual std::unique_ptr<ReportItem> CopyAt(int line, int column) const;

  std::string Format() const { return m_szFormat; }
  // Keeps the first 13 characters.
  void SetFormat(std::string_view format);

  // The record of this entry in a controller image; sets m_pDef from the register. The
  // text index of a text entry is the caller's to write. Returns false, leaving the
  // record's kind 0, for an entry that needs a data item the catalogue does not have.
  virtual bool ToDeviceRecord(uint8_t record[kDeviceRecordSize]);
  // A new entry from one record (50 bytes); null for a record that would not read back
  // as what was sent: a kind the program does not know, or an instance offset beyond
  // its item's instances.
  static std::unique_ptr<ReportItem> FromDeviceRecord(const uint8_t* record);
  // Whether the position in `record`, written by ToDeviceRecord, reads back as this
  // item's cell (a record holds it in 16 bits).
  bool HoldsPosition(const uint8_t record[kDeviceRecordSize]) const;
  // What the item holds that the controller cannot show, in words that follow "has";
  // empty when it holds nothing of the kind. Only a damaged file or image gets one.
  virtual std::string UnshowableFault() const { return {}; }

  int m_nLine = 0;
  int m_nColumn = 0;
  int m_nType = kItemDataDescription;
  DataItemId m_nRegister = 0;
  const DataItemDef* m_pDef = nullptr;
  char m_szFormat[14] = "%s";
  std::string m_strText = kNewItemText;
  DataItemId m_nReference = 0;
  int m_nRestriction = 0;
  int m_bOffset = 0;

 protected:
  // Reads every field from a record; the item's own position rules come from
  // ReadPosition. False for a record FromDeviceRecord refuses.
  bool ReadDeviceRecord(const uint8_t* record);
  virtual void ReadPosition(const uint8_t* record);
};

// How a message names an entry's text: the text is bytes in its document's code page, a
// message is UTF-8. Without one the bytes go in as they are.
using EntryTextShown = std::function<std::string(std::string_view)>;

// The text an entry sends and its file keeps: up to its first NUL.
std::string SentText(const ReportItem& item);
// An entry as a message names it: its text and its cell counted from 1, "\"ABC\" at line 1,
// column 1".
std::string EntryLabel(const ReportItem& item, const EntryTextShown& shown);

// How a refused file or image names the item at fault, counted from 1 in the order they
// are stored: "item 3, at line 3, column 1, has font 7; ...".
std::string NumberedItemFault(std::size_t number, const ReportItem& item, std::string_view fault);

// Whether an entry of this type (as the item dialog lists it, or as stored) for this item
// prints an option text: the image's kind for that cannot carry an offset.
inline bool PrintsOptionText(int type, const DataItemDef* def) {
  return type == kItemOptionText || (type == kItemDataValue && def != nullptr && def->first_option != nullptr);
}

// The instance offset of an id counted from 0, as images store it: one less when the item
// has instances and the offset is not 0.
DataItemId DeviceDataItemId(const DataItemDef& def, DataItemId id);
// The id an image's `device_id` stands for, by the inverse rule: one more when the item has
// instances. Null for an offset at or beyond the item's instance count, which would carry
// into the item's index.
std::optional<DataItemId> ProgramDataItemId(const DataItemDef& def, DataItemId device_id);
