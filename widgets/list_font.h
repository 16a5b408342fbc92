// The small sans-serif face of the code list and the folder tree. The face they were
// drawn for is not installed on this system; the application's own face stands in, so
// no font search runs for a face that cannot be found.
#pragma once

#include <QApplication>
#include <QFont>

inline QFont ListFont(int pixel_height) {
  QFont font = QApplication::font();
  font.setPixelSize(pixel_height);
  return font;
}
