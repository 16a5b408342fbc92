// The fonts of the report and display editors, by the document's character set.
#pragma once

#include <QFont>
#include <QString>

// The report editor's face: the table's first column at the view's initial update, its
// second after the options dialog has changed the set (they differ for the default set).
QString ReportEditorFace(int char_set, bool after_options = false);
QFont ReportEditorFont(int char_set, bool after_options = false);

// The display view's five device fonts: 0 big digits, 1 and 2 the 6 x 8 and 8 x 10 fonts of
// the default set, 3 and 4 those of the PC-866 set.
inline constexpr int kDisplayFontSlots = 5;
struct DisplayFontFace {
  const char* face;
  int points;
};
extern const DisplayFontFace kDisplayFontFaces[kDisplayFontSlots];
// The slot of an item's font in a character set; fonts and sets outside the table are
// taken as the nearest that is in it, so that no stored value reaches past the table.
int DisplayFontSlot(int font, int char_set);
