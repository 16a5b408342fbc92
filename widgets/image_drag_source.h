// Drags data with an image that follows the cursor over the whole screen, not only over
// the window where the drag began.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <Qt>

class QMimeData;
class QObject;

class CImageDragSource {
 public:
  CImageDragSource(QPixmap image, QPoint hotspot) : image_(std::move(image)), hotspot_(hotspot) {}
  // Runs the drag (taking `data`) and returns what the drop did.
  Qt::DropAction DoDragDrop(QObject* source, QMimeData* data, Qt::DropActions actions,
                            Qt::DropAction default_action = Qt::MoveAction);

 private:
  QPixmap image_;
  QPoint hotspot_;
};
