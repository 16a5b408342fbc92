/*
 * Draws the label's plain text itself with QTextLayout, wrapping at word boundaries or anywhere,
 * and computes its sizes with the same layout routine so the height it asks for matches what
 * paintEvent draws. Border supplies the room around the text for every size calculation.
 */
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

// Lays `text` out in lines of `width` pixels; the height they take.
qreal LayOut(QTextLayout& layout, int width) {
  layout.setTextOption(WrapOption());
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A width at or below the border would come out as zero or less, so one pixel is the floor.
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

int WrappedHeight(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  return static_cast<int>(std::ceil(LayOut(layout, width)));
}

}  // namespace

EquationResultLabel::EquationResultLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setMargin(2);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// The room around the text: the frame, the contents margins and the label's margin.
QSize EquationResultLabel::Border() const {
  const QMargins m = contentsMargins();
  // Frame and margin count on each side: with margin 2 and no frame, that is 4 pixels across and 4
  // down.
  const int around = 2 * (frameWidth() + margin());
  return {m.left() + m.right() + around, m.top() + m.bottom() + around};
}

int EquationResultLabel::heightForWidth(int width) const {
  const QSize border = Border();
  const int lines = fontMetrics().height() * kMinimumLines;
  // The height is never less than two lines of the font, even for empty text.
  return std::max(lines, WrappedHeight(text(), font(), width - border.width())) + border.height();
}

QSize EquationResultLabel::sizeHint() const {
  const int width = fontMetrics().averageCharWidth() * kHintCharacters + Border().width();
  return {width, heightForWidth(width)};
}

QSize EquationResultLabel::minimumSizeHint() const {
  const QSize border = Border();
  // Ten average characters across and two lines high, so the label can shrink well below its
  // fifty-character hint.
  return {fontMetrics().averageCharWidth() * 10 + border.width(), fontMetrics().height() * kMinimumLines + border.height()};
}

void EquationResultLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QSize border = Border();
  QTextLayout layout(text(), font());
  // The text is laid out at the current width minus the border, the same width heightForWidth is
  // given.
  LayOut(layout, width() - border.width());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QMargins m = contentsMargins();
  const int around = frameWidth() + margin();
  // The offset is one side's frame and margin, half of what Border adds across.
  layout.draw(&painter, QPointF(m.left() + around, m.top() + around));
}
