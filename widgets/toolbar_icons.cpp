#include "widgets/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include "foundation/commands.h"

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 80);
const QColor kDisk(60, 90, 160);
const QColor kArrow(40, 140, 60);
const QColor kInfo(40, 80, 190);

void Page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  QPolygon page;
  page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
  p.drawPolygon(page);
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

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
      p.setPen(kInk);
      p.setBrush(kFolder.darker(115));
      p.drawRect(1, 3, 12, 10);
      p.setBrush(kFolder);
      p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(15, 6), QPoint(13, 13), QPoint(1, 13)}));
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
    case cmd::kAppAbout: {
      p.setPen(kInfo);
      p.setBrush(kInfo);
      p.drawEllipse(1, 1, 13, 13);
      p.setPen(QPen(kPaper, 2));
      p.drawPoint(QPointF(7.5, 4.5));
      p.drawLine(QPointF(7.5, 7), QPointF(7.5, 11.5));
      break;
    }
    default:
      break;
  }
}

}  // namespace

QIcon ToolbarIcon(int command_id) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, command_id);
  }
  return QIcon(pixmap);
}
