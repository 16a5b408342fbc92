// The application printer: one printer for every print, a job that cannot start says why,
// a printer named for one job is given back, and a chosen page range.
#include "widgets/print_commands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

#include <string>
#include <vector>

#include "foundation/commands.h"
#include "support/modal_dialogs.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace {

class ApplicationPrinting : public ::testing::Test {
 protected:
  ~ApplicationPrinting() override { ResetApplicationPrinter(); }
  ScriptedMessages messages;
  TempDir dir;
};

TEST_F(ApplicationPrinting, OnePrinterUntilReset) {
  QPrinter* first = &ApplicationPrinter();
  first->setOutputFileName(QString::fromStdString(dir.File("a.pdf")));
  EXPECT_EQ(&ApplicationPrinter(), first);
  EXPECT_EQ(ApplicationPrinter().outputFileName().toStdString(), dir.File("a.pdf"));
  ResetApplicationPrinter();
  EXPECT_TRUE(ApplicationPrinter().outputFileName().isEmpty());
}

TEST_F(ApplicationPrinting, APrinterNamedForOneJobIsGivenBack) {
  const QString users = QString::fromStdString(dir.File("users.pdf"));
  ApplicationPrinter().setOutputFileName(users);
  {
    ApplicationPrinterScope scope;
    ApplicationPrinter().setOutputFileName(QString::fromStdString(dir.File("job.pdf")));
    EXPECT_FALSE(SelectApplicationPrinter("No Such Printer"));
  }
  EXPECT_EQ(ApplicationPrinter().outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(ApplicationPrinter().outputFileName(), users);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Unable to print: the printer \"No Such Printer\" is not installed."});
}

TEST_F(ApplicationPrinting, AJobThatCannotStartSaysWhy) {
  const unsigned failed = FailedPrintJobs();
  int drawn = 0;
  const PrintBody body = [&drawn](QPainter&, QPrinter&) { ++drawn; };
  ApplicationPrinter().setOutputFileName(QString::fromStdString(dir.File("ok.pdf")));
  EXPECT_TRUE(PrintWithBody(ApplicationPrinter(), body));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(FailedPrintJobs(), failed);

  // A file in a folder that does not exist.
  ApplicationPrinter().setOutputFileName(QString::fromStdString(dir.File("no/such/folder.pdf")));
  EXPECT_FALSE(PrintWithBody(ApplicationPrinter(), body));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(FailedPrintJobs(), failed + 1);
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_EQ(messages.texts()[0], "Unable to print to the file \"" + dir.File("no/such/folder.pdf") + "\".");

  // No printer installed at all (only where that is so: a test never prints on paper).
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
  ResetApplicationPrinter();
  EXPECT_FALSE(PrintWithBody(ApplicationPrinter(), body));
  EXPECT_EQ(messages.texts().back(), "Unable to print: no printer is installed.");
  EXPECT_EQ(FailedPrintJobs(), failed + 2);
}

TEST_F(ApplicationPrinting, PageRange) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_TRUE(PageInRange(printer, 1));
  EXPECT_TRUE(PageInRange(printer, 40));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  const bool expected[] = {false, true, true, false};
  for (int page = 1; page <= 4; ++page) EXPECT_EQ(PageInRange(printer, page), expected[page - 1]) << page;
  printer.setPrintRange(QPrinter::Selection);
  EXPECT_TRUE(PageInRange(printer, 4));
}

// The shared page loop: pages outside the range are skipped and no page is left blank
// for them; a range past the last page prints nothing, says so and makes no file.
TEST_F(ApplicationPrinting, PrintPagesDrawsTheRangeAlone) {
  struct Case {
    int from, to;  // 0: no range
    std::vector<std::size_t> drawn;
  };
  const Case cases[] = {{0, 0, {0, 1, 2, 3}}, {1, 1, {0}}, {2, 3, {1, 2}}, {4, 9, {3}}, {5, 9, {}}};
  for (const Case& c : cases) {
    messages.Clear();
    const std::string pdf = dir.File("pages" + std::to_string(c.from) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    std::vector<std::size_t> drawn;
    ASSERT_TRUE(PrintWithBody(printer, [&](QPainter& painter, QPrinter& target) {
      EXPECT_EQ(PrintPages(target, 4, [&](std::size_t page) {
                  drawn.push_back(page);
                  painter.drawText(QPoint(100, 100), QStringLiteral("page %1").arg(page + 1));
                }),
                static_cast<int>(c.drawn.size()));
    }));
    EXPECT_EQ(drawn, c.drawn) << c.from;
    if (c.drawn.empty()) {
      EXPECT_EQ(messages.texts(),
                std::vector<std::string>{"Nothing was printed on the pages chosen: this printout has 4 pages."});
      EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));  // the printer was never opened
      continue;
    }
    EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(c.drawn.size())) << c.from;
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("page %1").arg(c.drawn[0] + 1))) << c.from;
    EXPECT_TRUE(messages.shown().empty()) << c.from;
  }
}

// File Print as the user runs it: the print dialog offers a page range, and pages 1 to 2
// of a nine-page printout give a two-page file. The range was that job's: Print Direct
// then prints every page.
TEST_F(ApplicationPrinting, ThePrintDialogsPageRangeIsPrinted) {
  const std::string pdf = dir.File("range.pdf");
  ApplicationPrinter().setOutputFormat(QPrinter::PdfFormat);
  ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf));
  bool offered = false;
  OnNextDialog([&offered](QDialog& dialog) {
    // The options shown, as the user opens them; the range choice and its boxes as the
    // dialog names them.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
      if (button->text().contains(QStringLiteral("Options")) && button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    auto* range = dialog.findChild<QAbstractButton*>(QStringLiteral("printRange"));
    auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    offered = range != nullptr && range->isVisibleTo(&dialog) && range->isEnabled() && from && to;
    if (!offered) {
      dialog.reject();
      return;
    }
    QTest::mouseClick(range, Qt::LeftButton);
    for (auto [box, text] : {std::pair{from, "1"}, std::pair{to, "2"}}) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, QString::fromLatin1(text));
    }
    QTest::keyClick(to, Qt::Key_Return);  // the dialog's default button prints
  });
  std::vector<std::size_t> drawn;
  const PrintBody nine_pages = [&drawn](QPainter& painter, QPrinter& printer) {
    PrintPages(printer, 9, [&](std::size_t page) {
      drawn.push_back(page);
      painter.drawText(QPoint(100, 100), QStringLiteral("page %1").arg(page + 1));
    });
  };
  ASSERT_TRUE(RunPrintCommand(cmd::kFilePrint, nullptr, nine_pages));
  ASSERT_TRUE(offered) << "the print dialog offers no page range";
  EXPECT_EQ(drawn, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_TRUE(PdfPageText(pdf, 2).contains(QStringLiteral("page 2")));

  drawn.clear();
  ASSERT_TRUE(RunPrintCommand(cmd::kFilePrintDirect, nullptr, nine_pages));
  EXPECT_EQ(drawn.size(), 9u);
  EXPECT_EQ(PdfPageCount(pdf), 9);
  EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
