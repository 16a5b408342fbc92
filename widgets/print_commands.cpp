#include "widgets/print_commands.h"

#include <memory>

#include <QCoreApplication>
#include <QPainter>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/commands.h"
#include "foundation/document.h"
#include "foundation/message_service.h"
#include "widgets/printer_measure.h"

namespace {

std::unique_ptr<QPrinter>& PrinterSlot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

unsigned g_failed_jobs = 0;

// The pages of the job that runs, as PrintPages saw them: laid out (-1 while its body has
// not used PrintPages) and drawn, or while the job is only measured, those it would draw.
struct JobPages {
  int laid_out = -1;
  int drawn = 0;
};
JobPages g_job;
// While a job is laid out to count its pages, PrintPages draws nothing.
bool g_measuring = false;

// The printer belongs to the printing system, which goes with the application object:
// it must not outlive it.
void DropPrinterAtExit() { PrinterSlot().reset(); }

// Why `printer` cannot start: no printer at all (Qt then falls back to a file without a
// name), or the printer refused.
std::string WhyNotPrinting(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
    return "Unable to print: no printer is installed.";
  if (printer.outputFormat() == QPrinter::PdfFormat)
    return "Unable to print to the file \"" + printer.outputFileName().toLocal8Bit().toStdString() + "\".";
  return "Unable to print: the printer \"" + printer.printerName().toLocal8Bit().toStdString() +
         "\" could not be started.";
}

}  // namespace

QPrinter& ApplicationPrinter() {
  std::unique_ptr<QPrinter>& printer = PrinterSlot();
  if (!printer) {
    static bool registered = false;
    if (!registered) {
      qAddPostRoutine(DropPrinterAtExit);
      registered = true;
    }
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  }
  return *printer;
}

void ResetApplicationPrinter() { PrinterSlot().reset(); }

bool SelectApplicationPrinter(const std::string& name) {
  const QString qname = QString::fromLocal8Bit(name.c_str());
  if (QPrinterInfo::printerInfo(qname).isNull()) {
    ShowMessage("Unable to print: the printer \"" + name + "\" is not installed.", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  QPrinter& printer = ApplicationPrinter();
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(qname);
  return true;
}

ApplicationPrinterScope::ApplicationPrinterScope() {
  const QPrinter& printer = ApplicationPrinter();
  format_ = static_cast<int>(printer.outputFormat());
  printer_ = printer.printerName().toLocal8Bit().toStdString();
  file_ = printer.outputFileName().toLocal8Bit().toStdString();
}

ApplicationPrinterScope::~ApplicationPrinterScope() {
  QPrinter& printer = ApplicationPrinter();
  if (static_cast<QPrinter::OutputFormat>(format_) == QPrinter::NativeFormat) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QString::fromLocal8Bit(printer_.c_str()));
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(file_.c_str()));
  }
}

bool PreparePrinting(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // The range is ours to honour (PrintPages): left to the print system, some platforms offer
  // it and then print every page to a file.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

bool HasPageRange(const QPrinter& printer) {
  return printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
}

// The job's pages as PrintPages lays them out for `printer`, from a run of the body on a
// device that measures as the printer does and draws nothing.
JobPages MeasureJob(QPrinter& printer, const PrintBody& body) {
  PrinterMeasure measure(printer);
  QPainter painter;
  if (!painter.begin(&measure)) return JobPages{};
  g_job = JobPages{};
  g_measuring = true;
  body(painter, printer);
  g_measuring = false;
  painter.end();
  return g_job;
}

// `to_device`: the job goes to the printer or a file (not into the preview, which draws
// on the same printer object whatever device it names).
bool RunBody(QPrinter& printer, const PrintBody& body, bool to_device) {
  // Asked first, so that a missing printer is told to the user, not to the terminal.
  const bool no_printer =
      to_device && printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  if (!no_printer && to_device && HasPageRange(printer)) {
    // A range past the last page would leave the job empty, and an opened printer still
    // gives a blank page (a file, a job): the pages are counted before it is opened.
    const JobPages job = MeasureJob(printer, body);
    if (job.laid_out > 0 && job.drawn == 0) {
      ShowMessage("Nothing was printed on the pages chosen: this printout has " + std::to_string(job.laid_out) +
                      (job.laid_out == 1 ? " page." : " pages."),
                  MsgButtons::Ok, MsgIcon::Warning);
      return true;
    }
  }
  QPainter painter;
  if (no_printer || !painter.begin(&printer)) {
    ++g_failed_jobs;
    ShowMessage(WhyNotPrinting(printer), MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  g_job = JobPages{};
  body(painter, printer);
  return painter.end();
}

// The range and the selection chosen in a print dialog are that job's: the next print,
// direct or through the dialog, starts from every page again.
void ForgetJobRange(QPrinter& printer) {
  printer.setPrintRange(QPrinter::AllPages);
  printer.setPageRanges(QPageRanges());
}

}  // namespace

bool PrintWithBody(QPrinter& printer, const PrintBody& body) { return RunBody(printer, body, true); }

unsigned FailedPrintJobs() { return g_failed_jobs; }

bool PageInRange(const QPrinter& printer, int page) {
  if (printer.printRange() != QPrinter::PageRange) return true;
  const QPageRanges ranges = printer.pageRanges();
  return ranges.isEmpty() || ranges.contains(page);
}

int PrintPages(QPrinter& printer, std::size_t page_count, const std::function<void(std::size_t page)>& draw_page) {
  int drawn = 0;
  for (std::size_t p = 0; p < page_count; ++p) {
    if (!PageInRange(printer, static_cast<int>(p) + 1)) continue;
    if (g_measuring) {
      ++drawn;
      continue;
    }
    if (drawn++ > 0) printer.newPage();
    draw_page(p);
  }
  g_job = JobPages{static_cast<int>(page_count), drawn};
  return drawn;
}

bool IsPrintCommand(int id) {
  return id == cmd::kFilePrint || id == cmd::kFilePrintDirect || id == cmd::kFilePrintPreview;
}

bool RunPrintCommand(int id, QWidget* parent, const PrintBody& body) {
  QPrinter& printer = ApplicationPrinter();
  switch (id) {
    case cmd::kFilePrint:
      if (PreparePrinting(printer, parent)) {
        PrintWithBody(printer, body);
        ForgetJobRange(printer);
      }
      return true;
    case cmd::kFilePrintDirect:
      PrintWithBody(printer, body);
      return true;
    case cmd::kFilePrintPreview: {
      QPrintPreviewDialog preview(&printer, parent);
      QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                       [&body](QPrinter* target) { RunBody(*target, body, false); });
      preview.exec();
      ForgetJobRange(printer);  // the preview's own print dialog may have chosen one
      return true;
    }
    default:
      return false;
  }
}

bool UpdatePrintCommand(CmdUI& ui) {
  if (!IsPrintCommand(ui.id)) return false;
  ui.Enable();
  return true;
}
