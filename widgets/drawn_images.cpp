/*
 * Small painting helpers share the header's palette, and DrawnIcon turns any drawing function into
 * a QIcon holding one antialiased pixmap per size.
 */
#include "widgets/drawn_images.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace drawn {

void Page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  QPolygon page;
  // Five points cut a 4-pixel corner off the top right; the two lines below draw its fold.
  page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
  p.drawPolygon(page);
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void OpenFolder(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kFolder.darker(115));
  p.drawRect(1, 3, 12, 10);
  p.setBrush(kFolder);
  p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(15, 6), QPoint(13, 13), QPoint(1, 13)}));
}

void InfoMark(QPainter& p, const QRectF& circle) {
  // Laid out on a 13-pixel circle and scaled to the one asked for.
  const qreal s = circle.width() / 13.0;
  const qreal x = circle.center().x();
  p.setPen(kInfo);
  p.setBrush(kInfo);
  p.drawEllipse(circle);
  // On a 9-pixel circle s is about 0.69, so the dot and stem are about 1.4 pixels wide.
  p.setPen(QPen(kPaper, 2 * s));
  p.drawPoint(QPointF(x, circle.top() + 3.5 * s));
  p.drawLine(QPointF(x, circle.top() + 6 * s), QPointF(x, circle.top() + 10.5 * s));
}

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw) { return DrawnIcon(draw, 16, {16}); }

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw, int grid, std::initializer_list<int> sizes) {
  QIcon icon;
  for (int size : sizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      // With grid 16, a 32-pixel size scales by 2, so the drawing fills it.
      if (size != grid) p.scale(size / static_cast<double>(grid), size / static_cast<double>(grid));
      draw(p);
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace drawn
