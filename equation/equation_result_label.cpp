#include "equation/equation_result_label.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

constexpr int kHintCharacters = 50;  // the width asked for: a line of ordinary text
constexpr int kMinimumLines = 2;

QTextOption WrapOption() {
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Height of `text` laid out in lines of `width` pixels.
int WrappedHeight(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  layout.setTextOption(WrapOption());
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return static_cast<int>(std::ceil(height));
}

}  // namespace

EquationResultLabel::EquationResultLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int EquationResultLabel::heightForWidth(int width) const {
  const QMargins frame = contentsMargins();
  const int inner = width - frame.left() - frame.right() - 2 * margin();
  const int lines = fontMetrics().height() * kMinimumLines;
  return std::max(lines, WrappedHeight(text(), font(), inner)) + frame.top() + frame.bottom() + 2 * margin();
}

QSize EquationResultLabel::sizeHint() const {
  const QMargins frame = contentsMargins();
  const int width = fontMetrics().averageCharWidth() * kHintCharacters + frame.left() + frame.right() + 2 * margin();
  return {width, heightForWidth(width)};
}

QSize EquationResultLabel::minimumSizeHint() const {
  const QMargins frame = contentsMargins();
  const int width = fontMetrics().averageCharWidth() * 10 + frame.left() + frame.right() + 2 * margin();
  return {width, fontMetrics().height() * kMinimumLines + frame.top() + frame.bottom() + 2 * margin()};
}

void EquationResultLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(QRectF(area), text(), WrapOption());
}
