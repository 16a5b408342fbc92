// The program's style: the desktop's own, with two things drawn here instead. The
// toolbar's background is one flat fill: the style's blended background was filled in
// slices on helper threads, and starting those threads was a noticeable part of the
// first paint. The "more" button of a toolbar or menu bar too narrow for its commands
// shows a chevron drawn here: the style's picture is an image file whose reading loads
// every image format plug-in at start-up.
#pragma once

#include <QProxyStyle>

class CAppStyle : public QProxyStyle {
 public:
  CAppStyle();  // over the desktop's default style

  QIcon standardIcon(StandardPixmap standard_icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};
