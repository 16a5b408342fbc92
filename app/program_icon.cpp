/*
 * Paints the program icon with QPainter on a 64-unit grid: a blue rounded square, a white bar with
 * a stem below it, and a yellow dot. The painting function is handed to drawn::DrawnIcon together
 * with that grid and six sizes from 16 to 128.
 */
#include "app/program_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/drawn_images.h"

namespace {

// Drawn on res/tolvane.svg's 64 x 64 grid; keep the two alike.
void DrawProgramIcon(QPainter& p) {
  p.setPen(Qt::NoPen);
  QPainterPath ground;
  ground.addRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
  p.fillPath(ground, QColor(0x2c, 0x5a, 0xa0));
  QPainterPath arm;
  arm.addRoundedRect(QRectF(14, 15, 36, 9), 2, 2);
  p.fillPath(arm, Qt::white);
  p.fillRect(QRectF(27.5, 24, 9, 20), Qt::white);
  p.setBrush(QColor(0xf0, 0xc8, 0x28));
  p.drawEllipse(QPointF(32, 51), 5, 5);
}

}  // namespace

QIcon ProgramIcon() { return drawn::DrawnIcon(DrawProgramIcon, 64, {16, 24, 32, 48, 64, 128}); }
