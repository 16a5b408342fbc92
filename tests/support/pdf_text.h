// The text of a PDF page as poppler's pdftotext lays it out, for GUI tests that print.
#pragma once

#include <string>

#include <QProcess>
#include <QString>

// Page `page` (counted from 1) of `pdf`; empty past the last page.
inline QString PdfPageText(const std::string& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), QString::fromStdString(pdf),
                                        QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
