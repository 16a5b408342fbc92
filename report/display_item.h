// An item of a user display: a report entry with a device font and an attribute, placed
// on the controller's screen in pixels of its 6 x 8 character grid.
#pragma once

#include "report/report_item.h"

enum DisplayFont : int { kFontBigDigits = 0, kFontSystem = 1, kFontMedium = 2 };
inline constexpr int kDisplayFontCount = 3;
inline constexpr int kAttributeNormal = 3;
inline constexpr int kAttributeReverse = 48;
// What the controller shows; the editor makes nothing else.
constexpr bool IsDisplayFont(int font) { return font >= 0 && font < kDisplayFontCount; }
constexpr bool IsDisplayAttribute(int attribute) {
  return attribute == kAttributeNormal || attribute == kAttributeReverse;
}

class DisplayItem : public ReportItem {
 public:
  DisplayItem() = default;
  DisplayItem(int line, int column, std::string text) : ReportItem(line, column, std::move(text)) {}
  // Copies contents, font and attribute of `other`; a report entry gives the defaults.
  DisplayItem(int line, int column, const ReportItem& other);

  std::unique_ptr<ReportItem> CopyAt(int line, int column) const override;
  bool ToDeviceRecord(uint8_t record[kDeviceRecordSize]) override;
  static std::unique_ptr<DisplayItem> FromDeviceRecord(const uint8_t* record);
  std::string UnshowableFault() const override;

  int m_nFont = kFontSystem;
  int m_nAttribute = kAttributeNormal;

 protected:
  void ReadPosition(const uint8_t* record) override;
};

// Fonts are stored in the display file with 0 and 1 exchanged; other values as they are.
constexpr int SwapStoredFont(int font) { return font == 0 ? 1 : font == 1 ? 0 : font; }
