/*
 * Each tree image is a plain drawing function on the 16-pixel grid. kFolderDrawings lists them in
 * index order, and FolderImage renders all ten into icons on its first call, keeping them in a
 * function-local static that later calls return by reference.
 */
#include "widgets/folder_images.h"

#include <array>

#include <QPainter>
#include <QPolygonF>

#include "widgets/drawn_images.h"

namespace {

using namespace drawn;

void ClosedFolder(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kFolder.darker(115));
  p.drawRect(1, 2, 6, 3);
  p.setBrush(kFolder);
  p.drawRect(1, 4, 14, 10);
}

void InfoPage(QPainter& p) {
  Page(p, 1, 0, 11, 15);
  InfoMark(p, QRectF(6.5, 6.5, 9, 9));
}

void Play(QPainter& p) {
  p.setPen(kArrow.darker(130));
  p.setBrush(kArrow);
  p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
}

// Rows of a small square and a line of text, as a list in its detailed form.
void DetailedList(QPainter& p) {
  // Four rows, at y 1, 5, 9 and 13.
  for (int y = 1; y <= 13; y += 4) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInfo);
    p.drawRect(1, y, 3, 3);
    p.setPen(QPen(kInk, 1));
    // Half-pixel y values centre the one-pixel pen on a single row, keeping the lines sharp under
    // antialiasing.
    p.drawLine(QPointF(6, y + 1.5), QPointF(9, y + 1.5));
    p.drawLine(QPointF(11, y + 1.5), QPointF(15, y + 1.5));
  }
}

void Drive(QPainter& p, int top) {
  p.setPen(kInk);
  p.setBrush(kMetal);
  p.drawRoundedRect(QRectF(1.5, top + 0.5, 13, 6), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kArrow);
  p.drawRect(11, top + 3, 2, 2);
  p.setPen(kInk.lighter(200));
  p.drawLine(3, top + 4, 8, top + 4);
}

void Reload(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kArrow, 2, Qt::SolidLine, Qt::FlatCap));
  const QRectF ring(3, 3, 10, 10);
  // Angles are in sixteenths of a degree: starting at 60 degrees and spanning 300 leaves the arc
  // from 0 to 60 open.
  p.drawArc(ring, 60 * 16, 300 * 16);  // an open ring, a gap at the top right
  p.setPen(Qt::NoPen);
  p.setBrush(kArrow);
  p.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(14.5, 3.5), QPointF(9.5, 7)}));
}

void Warning(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kCaution);
  p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
  p.setPen(QPen(kInk, 2));
  p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
  p.drawPoint(QPointF(8, 12.5));
}

void NetworkDrive(QPainter& p) {
  // The drive sits at the top, with a cable down to a bar and a blue connector under it.
  Drive(p, 1);
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(8, 8), QPointF(8, 12.5));
  p.drawLine(QPointF(1, 12.5), QPointF(15, 12.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kDisk);
  p.drawRect(6, 11, 4, 3);
}

// A page of lines of text.
void ContentsPage(QPainter& p) {
  Page(p, 2, 0, 12, 15);
  p.setPen(QPen(kInfo, 1));
  // Lines at y 4, 7, 10 and 13; the first ends at x 9, shorter than the rest.
  for (int y = 4; y <= 13; y += 3) p.drawLine(QPointF(4, y + 0.5), QPointF(y == 4 ? 9 : 12, y + 0.5));
}

using Drawing = void (*)(QPainter&);
// A drawing's position here is the image number FolderImage takes; the captureless lambda converts
// to a plain function pointer and draws the drive lower, at top 5.
constexpr std::array<Drawing, kFolderImageCount> kFolderDrawings = {
    ClosedFolder, InfoPage, Play, DetailedList, [](QPainter& p) { Drive(p, 5); },
    Reload,       Warning,  NetworkDrive, ContentsPage, OpenFolder};

}  // namespace

const QIcon& FolderImage(int image) {
  static const std::array<QIcon, kFolderImageCount> images = [] {
    std::array<QIcon, kFolderImageCount> made;
    for (int i = 0; i < kFolderImageCount; ++i) made[i] = DrawnIcon(kFolderDrawings[i]);
    return made;
  }();
  return images[image >= 0 && image < kFolderImageCount ? image : 0];
}

const QIcon& RecordImage() {
  static const QIcon image = DrawnIcon([](QPainter& p) { Page(p, 2, 0, 11, 15); });
  return image;
}
