/*
 * Paints toolbar pictures by hand: ToolbarIcon passes DrawnIcon a callback that draws one
 * command's picture with the drawn namespace's colours and helpers, in coordinates from 0 to 15.
 * An unknown command draws nothing.
 */
#include "widgets/toolbar_icons.h"

#include <QPainter>
#include <QPolygon>

#include "foundation/commands.h"
#include "widgets/drawn_images.h"

namespace {

using namespace drawn;

// A seven-point outline of shaft and head, mirrored top to bottom; there is no pen, so only the
// kArrow fill shows.
void Arrow(QPainter& p, bool down) {
  p.setPen(Qt::NoPen);
  p.setBrush(kArrow);
  QPolygon a;
  if (down) a << QPoint(5, 1) << QPoint(10, 1) << QPoint(10, 7) << QPoint(14, 7) << QPoint(7, 14) << QPoint(1, 7) << QPoint(5, 7);
  else a << QPoint(5, 14) << QPoint(10, 14) << QPoint(10, 8) << QPoint(14, 8) << QPoint(7, 1) << QPoint(1, 8) << QPoint(5, 8);
  p.drawPolygon(a);
}

void Draw(QPainter& p, int id) {
  switch (id) {
    case cmd::kFileNew:
      Page(p, 2, 0, 11, 15);
      break;
    case cmd::kFileOpen:
      OpenFolder(p);
      break;
    case cmd::kFileSave:
      p.setPen(kInk);
      p.setBrush(kDisk);
      p.drawRect(1, 1, 13, 13);
      p.setBrush(kPaper);
      p.drawRect(4, 1, 7, 5);
      p.drawRect(3, 9, 9, 5);
      break;
    case cmd::kEditCut:
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawLine(4, 1, 10, 10);
      p.drawLine(11, 1, 5, 10);
      p.drawEllipse(QPointF(4, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(11, 12), 2.5, 2.5);
      break;
    // The second page, 4 right and 4 down, is drawn later and covers the first.
    case cmd::kEditCopy:
      Page(p, 1, 0, 9, 11);
      Page(p, 5, 4, 9, 11);
      break;
    case cmd::kEditPaste:
      p.setPen(kInk);
      p.setBrush(kFolder);
      p.drawRect(1, 2, 11, 13);
      p.setBrush(kInk);
      p.drawRect(4, 1, 5, 2);
      Page(p, 6, 6, 8, 9);
      break;
    // Reading all points down, dumping all points up.
    case cmd::kReadAll:
      Arrow(p, true);
      break;
    case cmd::kDumpAll:
      Arrow(p, false);
      break;
    case cmd::kFilePrint:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(4, 1, 7, 5);
      p.setBrush(QColor(180, 180, 180));
      p.drawRect(1, 6, 13, 6);
      p.setBrush(kPaper);
      p.drawRect(4, 10, 7, 4);
      break;
    case cmd::kAppAbout:
      InfoMark(p, QRectF(1, 1, 13, 13));
      break;
    default:
      break;
  }
}

}  // namespace

// The id is copied into the callback, so it outlives this call's argument.
QIcon ToolbarIcon(int command_id) {
  return DrawnIcon([command_id](QPainter& p) { Draw(p, command_id); });
}
