/*
 * Chooses the report editor's face by character set, and maps a display item's font number to a
 * slot of kDisplayFontFaces.
 */
#include "report/report_fonts.h"

#include <algorithm>

#include "widgets/device_fonts.h"

const DisplayFontFace kDisplayFontFaces[kDisplayFontSlots] = {
    {"Impact", 18},
    {"KTV Alternate", 8},
    {"KTV Alternate", 10},
    {"KTV Alt. 866 (DOS Cyrillic)", 8},
    {"KTV Alt. 866 (DOS Cyrillic)", 10},
};

QString ReportEditorFace(int char_set, bool after_options) {
  switch (char_set) {
    case 1: return QStringLiteral("KTV 866 Bold (DOS Cyrillic)");
    case 2: return QStringLiteral("KTV 1251 Bold (Cyrillic)");
    case 3: return QStringLiteral("KTV 1250 Bold (Central Europe)");
    case 4: return QStringLiteral("KTV 1253 Bold (Greek)");
    default: return after_options ? QStringLiteral("KTV Bold") : QStringLiteral("KTV Small");
  }
}

QFont ReportEditorFont(int char_set, bool after_options) {
  return DeviceFont(ReportEditorFace(char_set, after_options));
}

int DisplayFontSlot(int font, int char_set) {
  // Example: font 2 in set 1 gives 2 + 2 = 4; font 7 in set 3 is clamped to 2 and 1, which also
  // gives 4; font 0 is slot 0 in any set.
  font = std::clamp(font, 0, 2);
  if (font == 0) return 0;
  return font + 2 * std::clamp(char_set, 0, 1);
}
