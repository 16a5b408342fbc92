/*
 * Converts a report or display entry to and from the 50-byte record of a controller image, and
 * names entries in messages. ToDeviceRecord writes the cell counted from 1, the format, a kind
 * chosen from the entry's type and data item, the item and reference ids in the image's instance
 * numbering, and the restriction. ReadDeviceRecord undoes each of those steps and refuses a record
 * it could not write back the same. DeviceDataItemId and ProgramDataItemId move an instance offset
 * between the two numberings. SwapFields runs on both sides for an offset value, so the item and
 * reference fields trade places only inside the record.
 */
#include "report/report_item.h"

#include <algorithm>
#include <cstring>

#include "config/code_text.h"
#include "dictionary/c_locale.h"
#include "foundation/byte_order.h"
#include "report/format_check.h"

// Indexed by ReportItemType for the three types the dialog offers; kItemOptionText has no name
// here.
const char* const ReportItemTypeNames[3] = {
    "Run/Program Data Value",
    "Run/Program Data Description",
    "User-defined Text",
};

// Indexed by restriction number: conditions 1, 3 and 5 test the entry's own item, and 2, 4 and 6
// test its reference.
const char* const ReportPrintCondition[kReportPrintConditionCount] = {
    "Always print this entry",
    "Print if value is nonzero",
    "Print if reference value is nonzero",
    "Print if indicated batch was delivered",
    "Print if reference register's batch was delivered",
    "Print if this recipe was delivered",
    "Print if reference register's recipe was delivered",
};

namespace {
// Offsets within a DeviceItemRecord.
constexpr std::size_t kRecLine = 0, kRecColumn = 2, kRecFont = 4, kRecAttribute = 5, kRecFormat = 6,
                      kRecFormatSize = 24, kRecKind = 30, kRecItem = 34, kRecReference = 38, kRecRestriction = 42;

// Swaps the 4-byte item and reference fields in place. It runs after writing and before reading an
// offset value, so the two swaps cancel each other.
void SwapFields(uint8_t* record) {
  uint8_t tmp[4];
  std::memcpy(tmp, record + kRecItem, 4);
  std::memmove(record + kRecItem, record + kRecReference, 4);
  std::memcpy(record + kRecReference, tmp, 4);
}

// The caption of an entry that names a data item the catalogue does not have.
constexpr const char kNoItemText[] = "<none>";
}  // namespace

ReportItem::ReportItem() = default;

ReportItem::ReportItem(int line, int column, std::string text)
    : m_nLine(line), m_nColumn(column), m_nType(kItemUserText), m_strText(std::move(text)) {}

// Copies every content field but the cell; the format is an array, so it is copied byte for byte.
ReportItem::ReportItem(int line, int column, const ReportItem& other)
    : m_nLine(line),
      m_nColumn(column),
      m_nType(other.m_nType),
      m_nRegister(other.m_nRegister),
      m_pDef(other.m_pDef),
      m_strText(other.m_strText),
      m_nReference(other.m_nReference),
      m_nRestriction(other.m_nRestriction),
      m_bOffset(other.m_bOffset) {
  std::memcpy(m_szFormat, other.m_szFormat, sizeof m_szFormat);
}

std::unique_ptr<ReportItem> ReportItem::CopyAt(int line, int column) const {
  return std::make_unique<ReportItem>(line, column, *this);
}

// Zero-filling first keeps the format NUL-terminated. The text is cut at its first NUL and at 13
// characters, so a 20-character format keeps its first 13.
void ReportItem::SetFormat(std::string_view format) {
  std::memset(m_szFormat, 0, sizeof m_szFormat);
  format = format.substr(0, std::min(format.find('\0'), sizeof m_szFormat - 1));
  std::memcpy(m_szFormat, format.data(), format.size());
}

std::string SentText(const ReportItem& item) { return item.m_strText.substr(0, item.m_strText.find('\0')); }

std::string EntryLabel(const ReportItem& item, const EntryTextShown& shown) {
  const std::string text = shown ? shown(SentText(item)) : SentText(item);
  return FormatC("\"%s\" at line %d, column %d", text.c_str(), item.m_nLine + 1, item.m_nColumn + 1);
}

std::string NumberedItemFault(std::size_t number, const ReportItem& item, std::string_view fault) {
  return FormatC("item %zu, at line %d, column %d, has ", number, item.m_nLine + 1, item.m_nColumn + 1) +
         std::string(fault);
}

// Example: for an item with instances, id low byte 3 is written as 2, and offset 0 stays 0, so
// offsets 0 and 1 both write as 0. An item without instances keeps its id.
DataItemId DeviceDataItemId(const DataItemDef& def, DataItemId id) {
  if (def.instance_count != 0 && (id & 0xFF) != 0) return id - 1;
  return id;
}

// Example: device low byte 2 on an item of 4 instances reads back as 3, and low byte 4 or more is
// refused. An item without instances passes its id unchanged.
std::optional<DataItemId> ProgramDataItemId(const DataItemDef& def, DataItemId device_id) {
  if (def.instance_count == 0) return device_id;
  if ((device_id & 0xFF) >= def.instance_count) return std::nullopt;
  return device_id + 1;
}

bool ReportItem::ToDeviceRecord(uint8_t* record) {
  // Zeroing leaves the font byte 0 and the kind 0, which is the end record, if the item lookup
  // below fails.
  std::memset(record, 0, kDeviceRecordSize);
  // Cells count from 0 in the item and from 1 in the record. Values beyond 16 bits are cut, and
  // HoldsPosition detects the cut.
  StoreBigEndian16(record + kRecLine, static_cast<uint16_t>(m_nLine + 1));
  StoreBigEndian16(record + kRecColumn, static_cast<uint16_t>(m_nColumn + 1));
  record[kRecAttribute] = 3;
  // At most 13 bytes go into the 24-byte field, so a zero always follows them.
  std::memcpy(record + kRecFormat, m_szFormat, strnlen(m_szFormat, sizeof m_szFormat));

  // A description keeps this text kind and writes no item id; only a data value or an option text
  // carries its item.
  uint32_t kind = kKindText;
  if (m_nType != kItemUserText) {
    // m_pDef is looked up again on each write of a non-text entry, so the kind follows the current
    // register.
    m_pDef = FindDataItemDef(m_nRegister);
    if (m_pDef == nullptr) return false;
    const DataItemId item = DeviceDataItemId(*m_pDef, m_nRegister);
    if (m_nType == kItemDataValue) {
      // Items of directories 15 to 18 are sent as run values; an offset turns any data value into
      // an offset value.
      kind = m_pDef->directory >= 15 && m_pDef->directory <= 18 ? kKindRunValue : kKindValue;
      if (m_bOffset) kind = kKindOffsetValue;
      StoreBigEndian32(record + kRecItem, item);
    } else if (m_nType == kItemOptionText) {
      kind = kKindOptionText;
      StoreBigEndian32(record + kRecItem, item);
    }
  }
  StoreBigEndian32(record + kRecKind, kind);
  // An unknown reference leaves the field 0.
  if (const DataItemDef* ref = FindDataItemDef(m_nReference))
    StoreBigEndian32(record + kRecReference, DeviceDataItemId(*ref, m_nReference));
  StoreBigEndian16(record + kRecRestriction, static_cast<uint16_t>(m_nRestriction));
  // The swap comes last, so it moves the finished item and reference fields.
  if (kind == kKindOffsetValue) SwapFields(record);
  return true;
}

std::unique_ptr<ReportItem> ReportItem::FromDeviceRecord(const uint8_t* record) {
  auto item = std::make_unique<ReportItem>();
  if (!item->ReadDeviceRecord(record)) return nullptr;
  return item;
}

bool ReportItem::HoldsPosition(const uint8_t* record) const {
  const std::unique_ptr<ReportItem> probe = CopyAt(0, 0);
  probe->ReadPosition(record);
  return probe->m_nLine == m_nLine && probe->m_nColumn == m_nColumn;
}

void ReportItem::ReadPosition(const uint8_t* record) {
  // The fields are read as signed 16 bits, so a stored 40000 becomes negative.
  m_nLine = static_cast<int16_t>(LoadBigEndian16(record + kRecLine)) - 1;
  m_nColumn = static_cast<int16_t>(LoadBigEndian16(record + kRecColumn)) - 1;
}

bool ReportItem::ReadDeviceRecord(const uint8_t* in) {
  uint8_t record[kDeviceRecordSize];
  // Works on a copy because SwapFields rewrites bytes; the caller's image stays as received.
  std::memcpy(record, in, sizeof record);
  const uint32_t kind = LoadBigEndian32(record + kRecKind);
  switch (kind) {
    case kKindOffsetValue:
    case kKindRunValue:
    case kKindValue:
    case kKindOptionText:
    case kKindText:
    case kKindDescription:
      break;
    default:
      return false;  // read as some entry, it would take another entry's text
  }
  ReadPosition(record);
  const char* format = reinterpret_cast<const char*>(record + kRecFormat);
  const std::size_t format_length = strnlen(format, kRecFormatSize);
  if (format_length >= sizeof m_szFormat) return false;  // the entry could not send it whole again
  SetFormat(std::string_view(format, format_length));
  // Undone before the ids are loaded, so m_nRegister gets the item field as it was before
  // ToDeviceRecord swapped it.
  if (kind == kKindOffsetValue) SwapFields(record);
  m_nRegister = LoadBigEndian32(record + kRecItem);
  m_nRestriction = static_cast<int16_t>(LoadBigEndian16(record + kRecRestriction));
  m_nReference = LoadBigEndian32(record + kRecReference);
  // The reference comes back by the rule it was written with, also for an item of one instance.
  if (const DataItemDef* ref = FindDataItemDef(m_nReference)) {
    // An unknown reference is kept raw. A known one whose offset is at or past its instance count
    // refuses the whole record.
    const std::optional<DataItemId> id = ProgramDataItemId(*ref, m_nReference);
    if (!id) return false;
    m_nReference = *id;
  }

  switch (kind) {
    case kKindOffsetValue:
      // From here on it is handled as a data value.
      m_bOffset = 1;
      [[fallthrough]];
    case kKindRunValue:
    case kKindValue:
    case kKindOptionText: {
      m_nType = kind == kKindOptionText ? kItemOptionText : kItemDataValue;
      m_pDef = FindDataItemDef(m_nRegister);
      if (m_pDef == nullptr) {
        // The register stays the raw record value, unmapped, and no sample can be built.
        m_strText = kNoItemText;
        break;
      }
      const std::optional<DataItemId> id = ProgramDataItemId(*m_pDef, m_nRegister);
      if (!id) return false;
      m_nRegister = *id;
      if (m_nType == kItemDataValue) {
        // The caption is a sample of the item printed with the record's format.
        m_strText = ItemSampleText(*m_pDef, m_szFormat);
      } else {
        // There is no value at hand to pick the option by: the first option stands for it.
        const char* option = OptionText(*m_pDef, 0);
        m_strText = option ? option : kNoItemText;
      }
      break;
    }
    case kKindText:
      // The record carries no text, so m_strText keeps its default here.
      m_nType = kItemUserText;
      break;
    case kKindDescription:
      m_nType = kItemDataDescription;
      // The register is not mapped through ProgramDataItemId for a description.
      m_pDef = FindDataItemDef(m_nRegister);
      m_strText = m_pDef ? m_pDef->long_name : kNoItemText;
      break;
  }
  return true;
}
