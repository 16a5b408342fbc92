#include "widgets/print_commands.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "foundation/commands.h"
#include "foundation/document.h"

bool PreparePrinting(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  return dialog.exec() == QDialog::Accepted;
}

bool PrintWithBody(QPrinter& printer, const PrintBody& body) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  body(painter, printer);
  return painter.end();
}

bool IsPrintCommand(int id) {
  return id == cmd::kFilePrint || id == cmd::kFilePrintDirect || id == cmd::kFilePrintPreview;
}

bool RunPrintCommand(int id, QWidget* parent, const PrintBody& body) {
  switch (id) {
    case cmd::kFilePrint: {
      QPrinter printer(QPrinter::HighResolution);
      if (PreparePrinting(printer, parent)) PrintWithBody(printer, body);
      return true;
    }
    case cmd::kFilePrintDirect: {
      QPrinter printer(QPrinter::HighResolution);
      PrintWithBody(printer, body);
      return true;
    }
    case cmd::kFilePrintPreview: {
      QPrinter printer(QPrinter::HighResolution);
      QPrintPreviewDialog preview(&printer, parent);
      QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                       [&body](QPrinter* target) { PrintWithBody(*target, body); });
      preview.exec();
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
