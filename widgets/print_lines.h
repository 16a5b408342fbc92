// The lines of a printed list page: 56 lines of text fill a page (the 57th part of its
// height is left as margin), in a font sized to three quarters of a line.
#pragma once

#include <QFont>

class QPainter;
class QPrinter;

// Sizes `font` to the printer's page, sets it on the painter and returns the line pitch
// in device pixels (at least 1).
int SetListPageFont(QPainter& painter, const QPrinter& printer, QFont font);
