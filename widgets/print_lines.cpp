/*
 * Derives a line pitch from the printer's page height and sizes the font to it.
 */
#include "widgets/print_lines.h"

#include <algorithm>

#include <QPainter>
#include <QPrinter>

int SetListPageFont(QPainter& painter, const QPrinter& printer, QFont font) {
  const int page_height = static_cast<int>(printer.pageRect(QPrinter::DevicePixel).height());
  // A page 3300 pixels high gives 57-pixel lines and a 42-pixel font.
  const int h = std::max(1, page_height / 57);
  font.setPixelSize(std::max(1, h * 3 / 4));
  painter.setFont(font);
  return h;
}
