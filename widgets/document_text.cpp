#include "widgets/document_text.h"

#include <QTextDocument>

QString DocumentText(const QTextDocument& document) {
  QString text = document.toRawText();
  for (QChar& c : text) {
    switch (c.unicode()) {
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
      case 0xFDD0:  // a frame's start and end marks, read as breaks as toPlainText reads them
      case 0xFDD1:
        c = QLatin1Char('\n');
        break;
      default:
        break;
    }
  }
  return text;
}
