/*
 * Draws a configuration document's code list on a printer. The page count comes from the printable
 * height and the font's line height. LayOutCodeList builds the pages, and each line is painted at
 * its line index times that height. The second PrintParameterList wraps the painter version in
 * PrintWithBody.
 */
#include "views/code_list_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include "foundation/app_options.h"
#include "foundation/local_time.h"
#include "foundation/profile.h"
#include "config/config_document.h"
#include "widgets/char_set_text.h"
#include "widgets/file_name_text.h"
#include "widgets/print_commands.h"

namespace {

// A fixed-pitch face, so that the value column lines up on paper.
QFont ListingFont() {
  // The TypeWriter style hint and fixed pitch let Qt pick another monospaced face if this family
  // is missing.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

}  // namespace

CodeListPrintOptions LoadCodeListPrintOptions() {
  const AppOptions options = LoadAppOptions(GetProfile());
  // A nonzero show-security-level setting becomes true.
  return {options.print_show_sec_lvl != 0, options.print_suppress_below_lvl};
}

int PrintParameterList(QPainter& painter, QPrinter& printer, const CodeListPrintJob& job) {
  if (job.doc == nullptr) return 0;
  painter.setFont(ListingFont());
  const QFontMetrics metrics = painter.fontMetrics();
  const std::string heading = CodeListHeading(job.document_name, LocalNow());
  const int h = metrics.height();
  // Example: a 6000-pixel page with 50-pixel lines holds 120 lines. A zero line height gives 0
  // lines instead of dividing by zero.
  const int page_lines = h > 0 ? static_cast<int>(printer.pageRect(QPrinter::DevicePixel).height()) / h : 0;
  // The selection range is passed to the layout rather than handled here.
  const bool selection_only = printer.printRange() == QPrinter::Selection;
  const std::vector<PrintedPage> pages = LayOutCodeList(*job.doc, heading, page_lines, job.options, selection_only);
  // Only the pages of a range chosen in the print dialog.
  return PrintPages(printer, pages.size(), [&](std::size_t p) {
    for (const PrintedLine& line : pages[p])
      painter.drawText(QPoint(0, line.line * h + metrics.ascent()),
                       line.code_page_text
                           ? CharSetToUnicode(job.text_char_set, line.text)
                           : FileNameText(line.text));  // the heading, with the document's name
  });
}

bool PrintParameterList(QPrinter& printer, const CodeListPrintJob& job) {
  // The page count from the painter version is discarded here.
  return PrintWithBody(printer, [&job](QPainter& painter, QPrinter& target) { PrintParameterList(painter, target, job); });
}
