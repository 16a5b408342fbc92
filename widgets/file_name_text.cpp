/*
 * Converts raw name bytes with Qt's decoding of local file-system names.
 */
#include "widgets/file_name_text.h"

#include <QByteArray>
#include <QFile>

QString FileNameText(const std::string& bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
