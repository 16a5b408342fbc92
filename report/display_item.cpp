/*
 * DisplayItem adds a font and an attribute to the report item, and converts its grid position to
 * and from the controller's pixel coordinates in device records.
 */
#include "report/display_item.h"

#include "dictionary/c_locale.h"
#include "foundation/byte_order.h"

DisplayItem::DisplayItem(int line, int column, const ReportItem& other) : ReportItem(line, column, other) {
  if (const auto* d = dynamic_cast<const DisplayItem*>(&other)) {
    m_nFont = d->m_nFont;
    m_nAttribute = d->m_nAttribute;
  }
}

std::unique_ptr<ReportItem> DisplayItem::CopyAt(int line, int column) const {
  return std::make_unique<DisplayItem>(line, column, *this);
}

bool DisplayItem::ToDeviceRecord(uint8_t* record) {
  const bool ok = ReportItem::ToDeviceRecord(record);
  // Pixels of the controller's 6 x 8 grid: the field's bottom line and left edge.
  StoreBigEndian16(record + 2, static_cast<uint16_t>(m_nColumn * 6));
  StoreBigEndian16(record + 0, static_cast<uint16_t>((m_nLine + 1) * 8));
  record[4] = static_cast<uint8_t>(m_nFont);
  record[5] = static_cast<uint8_t>(m_nAttribute);
  return ok;
}

std::unique_ptr<DisplayItem> DisplayItem::FromDeviceRecord(const uint8_t* record) {
  auto item = std::make_unique<DisplayItem>();
  if (!item->ReadDeviceRecord(record)) return nullptr;
  return item;
}

std::string DisplayItem::UnshowableFault() const {
  // An empty string means the controller can show the item. The font is checked first, so an item
  // with both values wrong reports only its font.
  if (!IsDisplayFont(m_nFont)) return FormatC("font %d; a display item's font is 0, 1 or 2", m_nFont);
  if (!IsDisplayAttribute(m_nAttribute))
    return FormatC("attribute %d; a display item's attribute is %d (normal) or %d (reverse video)", m_nAttribute,
                   kAttributeNormal, kAttributeReverse);
  return {};
}

void DisplayItem::ReadPosition(const uint8_t* record) {
  m_nLine = static_cast<int16_t>(LoadBigEndian16(record + 0)) / 8 - 1;
  m_nColumn = static_cast<int16_t>(LoadBigEndian16(record + 2)) / 6;
  m_nFont = record[4];
  m_nAttribute = record[5];
}
