// One entry of a report page, and the item of a user display built on it: where it sits,
// what it prints (a data value, a data item's description, a fixed text or an option
// text), its print format and its print condition. The editor's window for an entry is
// the view's; this is the data alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Stored texts hold 23 characters and a NUL.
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
  // A new entry from one record (50 bytes).
  static std::unique_ptr<ReportItem> FromDeviceRecord(const uint8_t* record);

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
  // ReadPosition.
  void ReadDeviceRecord(const uint8_t* record);
  virtual void ReadPosition(const uint8_t* record);
};

// The instance offset of an id counted from 0, as images store it: one less when the item
// has instances and the offset is not 0.
DataItemId DeviceDataItemId(const DataItemDef& def, DataItemId id);
