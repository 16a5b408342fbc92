// The line editor's result text: the line as listed, or its error. A comment is one word
// for all a label knows, so the text wraps between words and, where one word is wider
// than the label, anywhere inside it; the label never asks for more width than a line of
// ordinary text, and takes the height its text needs at the width it is given.
#pragma once

#include <QLabel>

class EquationResultLabel : public QLabel {
  Q_OBJECT
 public:
  explicit EquationResultLabel(QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize Border() const;
};
