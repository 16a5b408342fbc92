// The one-pixel edge of the classic look around a filled rectangle: `top_left` along the
// top and left, `bottom_right` along the bottom and right. Sunken with the dark colour
// first, raised with the light one first. Drawn as filled one-pixel rectangles, the
// cheapest thing a painter draws.
#pragma once

#include <QBrush>
#include <QPainter>
#include <QRect>

inline void DrawBeveledRect(QPainter& p, const QRect& r, const QBrush& face, const QBrush& top_left,
                            const QBrush& bottom_right) {
  p.fillRect(r, face);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), top_left);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), top_left);
  p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottom_right);
  p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottom_right);
}
