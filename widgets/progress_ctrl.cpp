#include "widgets/progress_ctrl.h"

#include <algorithm>

#include <QPainter>
#include <QPalette>

#include "widgets/bevel.h"

namespace {

constexpr int kEdge = 2;  // the sunken edge on each side

}  // namespace

CProgressCtrl::CProgressCtrl(QWidget* parent, bool smooth) : QWidget(parent), smooth_(smooth) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is drawn: nothing behind needs painting
}

void CProgressCtrl::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  setValue(value_);
  update();
}

void CProgressCtrl::setValue(int value) {
  value_ = std::clamp(value, minimum_, maximum_);
  if (FilledWidth() != drawn_width_) update();
}

int CProgressCtrl::FilledWidthOf(int value) const {
  const int inner = std::max(0, width() - 2 * kEdge);
  if (maximum_ <= minimum_) return 0;
  const long long done = static_cast<long long>(value - minimum_) * inner / (static_cast<long long>(maximum_) - minimum_);
  return static_cast<int>(done);
}

int CProgressCtrl::FilledWidth() const { return FilledWidthOf(value_); }

void CProgressCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

void CProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect all = rect();
  DrawBeveledRect(p, all, pal.base(), pal.dark(), pal.light());  // a sunken well

  const QRect inner = all.adjusted(kEdge, kEdge, -kEdge, -kEdge);
  drawn_width_ = FilledWidth();
  if (drawn_width_ <= 0 || inner.isEmpty()) return;
  const QColor fill = pal.color(QPalette::Highlight);
  if (smooth_) {
    p.fillRect(QRect(inner.left(), inner.top(), drawn_width_, inner.height()), fill);
    return;
  }
  // Blocks about two thirds as wide as the bar is high, one pixel apart; the last
  // may be cut at the filled width.
  const int block = std::max(2, inner.height() * 2 / 3);
  for (int x = 0; x < drawn_width_; x += block + 1)
    p.fillRect(QRect(inner.left() + x, inner.top(), std::min(block, drawn_width_ - x), inner.height()), fill);
}
