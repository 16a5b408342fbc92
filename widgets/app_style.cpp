/*
 * Adjusts the application's style through a proxy: toolbar extension buttons get drawn chevron
 * icons, toolbars are drawn flat with an etched bottom edge, and header sections are drawn
 * beveled; everything else keeps the base style.
 */
#include "widgets/app_style.h"

#include <QPainter>
#include <QStyleOption>

#include "widgets/bevel.h"
#include "widgets/drawn_images.h"

namespace {

// Two arrowheads side by side (pointing right) or one above the other (pointing down).
QIcon Chevron(bool horizontal) {
  return drawn::DrawnIcon([horizontal](QPainter& p) {
    p.setPen(QPen(drawn::kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
      // The two arrowheads start at 4 and 9, three pixels deep and eight long.
      const int s = 4 + 5 * i;
      if (horizontal) p.drawPolyline(QPolygon({QPoint(s, 4), QPoint(s + 3, 8), QPoint(s, 12)}));
      else p.drawPolyline(QPolygon({QPoint(4, s), QPoint(8, s + 3), QPoint(12, s)}));
    }
  });
}

}  // namespace

CAppStyle::CAppStyle() : QProxyStyle(nullptr) {}

QIcon CAppStyle::standardIcon(StandardPixmap standard_icon, const QStyleOption* option, const QWidget* widget) const {
  switch (standard_icon) {
    case SP_ToolBarHorizontalExtensionButton: {
      // The static builds each icon once, on first use, and every later call returns that same
      // icon.
      static const QIcon icon = Chevron(true);
      return icon;
    }
    case SP_ToolBarVerticalExtensionButton: {
      static const QIcon icon = Chevron(false);
      return icon;
    }
    default:
      return QProxyStyle::standardIcon(standard_icon, option, widget);
  }
}

void CAppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  const QRect r = option->rect;
  switch (element) {
    case CE_ToolBar:
      // Flat, with an etched line along the bottom edge.
      painter->fillRect(r, option->palette.window());
      // The mid line sits one pixel above the light line on the bottom row, which gives the etched
      // look.
      painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), option->palette.mid());
      painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), option->palette.light());
      return;
    case CE_HeaderSection:
      // Each header section is drawn with the palette's light and dark colours around its button
      // fill, whatever state the section is in.
      DrawBeveledRect(*painter, r, option->palette.button(), option->palette.light(), option->palette.dark());
      return;
    default:
      QProxyStyle::drawControl(element, option, painter, widget);
  }
}
