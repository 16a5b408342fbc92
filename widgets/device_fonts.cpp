/*
 * Registers the controller's font files with Qt's font database and keeps each returned id, so
 * that Remove unregisters exactly those. Lookups fall back to the system's fixed font when a face
 * is not installed.
 */
#include "widgets/device_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

int DeviceFonts::Add(const QString& folder) {
  int added = 0;
  for (const char* name : kDeviceFontFiles) {
    QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!QFileInfo::exists(path)) continue;
    int id = QFontDatabase::addApplicationFont(path);
    // A file that exists but that Qt cannot load gives a negative id and is skipped without a
    // message.
    if (id < 0) continue;
    ids_.push_back(id);
    ++added;
  }
  return added;
}

void DeviceFonts::Remove() {
  for (int id : ids_) QFontDatabase::removeApplicationFont(id);
  ids_.clear();
}

QFont DeviceFont(const QString& face, int point_size) {
  QFont font;
  if (QFontDatabase::families().contains(face)) {
    font = QFont(face);
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  // A size of 0 or less keeps the chosen font's own size.
  if (point_size > 0) font.setPointSize(point_size);
  return font;
}

const char* DeviceFontFace(int char_set) {
  switch (char_set) {
    case 1: return "KTV 866 Bold (DOS Cyrillic)";
    case 2: return "KTV 1251 Bold (Cyrillic)";
    case 3: return "KTV 1250 Bold (Central Europe)";
    case 4: return "KTV 1253 Bold (Greek)";
    default: return "KTV Bold";
  }
}
