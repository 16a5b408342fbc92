// An equation set printed: the rows on a page, and Print Direct on the application's
// printer with its page range.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "equation_view_fixture.h"
#include "foundation/commands.h"
#include "foundation/local_time.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "widgets/print_commands.h"

namespace {

TEST_F(EquationView, PrintingPutsFiftyTwoRowsOnTheFirstPage) {
  TempDir dir;
  for (int lines : {52, 53, 60}) {
    w.doc->m_lines.clear();
    for (int i = 0; i < lines; ++i) AddComment(*w.doc, "row");
    w.doc->UpdateAllViews(nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QString::fromStdString(dir.File("print" + std::to_string(lines) + ".pdf"));
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    w.view->OnPrint(painter, printer);
    painter.end();
    EXPECT_EQ(PdfPageCount(path.toStdString()), lines <= 52 ? 1 : 2) << lines;
  }
}

// Print Direct prints on the application printer (the one Print Setup sets up), only the
// pages of a chosen range, the heading with page 1 alone.
TEST_F(EquationView, PrintDirectUsesTheApplicationPrinterAndItsRange) {
  for (int i = 1; i <= 60; ++i) AddComment(*w.doc, "row " + std::to_string(i));
  w.doc->UpdateAllViews(nullptr);
  TempDir dir;
  QPrinter& printer = ApplicationPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString year = QStringLiteral(", %1 ").arg(LocalNow().tm_year + 1900);

  const std::string whole = dir.File("whole.pdf");
  printer.setOutputFileName(QString::fromStdString(whole));
  Menu(cmd::kFilePrintDirect);
  EXPECT_EQ(PdfPageCount(whole), 2);
  EXPECT_TRUE(PdfPageText(whole, 1).contains(year));
  EXPECT_TRUE(PdfPageText(whole, 2).contains(QStringLiteral("row 60")));

  const std::string second = dir.File("second.pdf");
  printer.setOutputFileName(QString::fromStdString(second));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 2);
  Menu(cmd::kFilePrintDirect);
  EXPECT_EQ(PdfPageCount(second), 1);
  const QString page = PdfPageText(second, 1);
  EXPECT_FALSE(page.contains(year)) << page.left(80).toStdString();
  EXPECT_TRUE(page.trimmed().startsWith(QStringLiteral("; row 53"))) << page.left(80).toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("row 60")));
  EXPECT_TRUE(messages.texts().empty());
  ResetApplicationPrinter();
}

}  // namespace
