// Shapes and colours of the program's own small pictures (toolbar, folder tree, code
// list), drawn with QPainter on 16x16 pixmaps: the same on every desktop, and nothing to
// look up or decode at start-up.
#pragma once

#include <functional>
#include <initializer_list>

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace drawn {

inline const QColor kInk(40, 40, 40);
inline const QColor kPaper(255, 255, 255);
inline const QColor kFolder(230, 190, 80);
inline const QColor kDisk(60, 90, 160);
inline const QColor kArrow(40, 140, 60);
inline const QColor kInfo(40, 80, 190);
inline const QColor kMetal(190, 190, 195);
inline const QColor kCaution(240, 200, 40);

// A sheet with its top right corner turned down.
void Page(QPainter& p, int x, int y, int w, int h);
// A folder lying open, its front flap tilted forward.
void OpenFolder(QPainter& p);
// A filled circle with a white "i" in it.
void InfoMark(QPainter& p, const QRectF& circle);

// A 16x16 picture on a transparent ground, drawn with antialiasing by `draw`.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw);
// The same picture at each of `sizes`, `draw` working on a `grid` x `grid` square.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw, int grid, std::initializer_list<int> sizes);

}  // namespace drawn
