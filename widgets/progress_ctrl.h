// The bar of the progress window: a sunken well filled from the left, either smoothly or
// in blocks. Setting a position only marks the bar for drawing, and only when the filled
// part changes by a pixel or more; the window's pump draws it. (The style's own bar
// repaints at once on every change, with rounded, blended shapes: drawing it cost more
// than the round trips of a fast read.)
#pragma once

#include <QWidget>

class CProgressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CProgressCtrl(QWidget* parent = nullptr, bool smooth = true);

  void setRange(int minimum, int maximum);
  void setValue(int value);  // kept within the range
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  bool Smooth() const { return smooth_; }
  // The width of the filled part at the bar's present size.
  int FilledWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int FilledWidthOf(int value) const;

  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
  int drawn_width_ = 0;
  bool smooth_;
};
