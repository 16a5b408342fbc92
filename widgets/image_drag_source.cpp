#include "widgets/image_drag_source.h"

#include <QDrag>

Qt::DropAction CImageDragSource::DoDragDrop(QObject* source, QMimeData* data, Qt::DropActions actions,
                                            Qt::DropAction default_action) {
  // The drag owns its pixmap window, which the platform moves over the whole desktop.
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->setPixmap(image_);
  drag->setHotSpot(hotspot_);
  return drag->exec(actions, default_action);
}
