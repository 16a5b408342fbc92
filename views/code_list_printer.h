// Printing of a configuration document's code list: the page model drawn on a printer,
// and the print, print-direct and print-preview commands that the folder tree and the
// code list share.
#pragma once

#include <string>

#include "config/code_list_print.h"

class ConfigDocument;
class QPainter;
class QPrinter;
class QWidget;

struct CodeListPrintJob {
  const ConfigDocument* doc = nullptr;
  std::string document_name;  // path name, or the title of a document without file
  CodeListPrintOptions options;
};

// The print options of section "ParamPrint" of the settings.
CodeListPrintOptions LoadCodeListPrintOptions();

// Draws every page on `printer` with `painter` (begun on it), starting new pages itself.
// The selection choice of the printer's range limits it to the selected folder. Returns
// the number of pages drawn.
int PrintParameterList(QPainter& painter, QPrinter& printer, const CodeListPrintJob& job);
// Begins a painter on `printer` and prints; false when the printer could not start.
bool PrintParameterList(QPrinter& printer, const CodeListPrintJob& job);

// The print dialog as every list view sets it up: no page range, the selection choice
// offered. Returns true when the user chose to print.
bool PreparePrinting(QPrinter& printer, QWidget* parent);

// The three print commands of a view of the document.
void OnFilePrint(const CodeListPrintJob& job, QWidget* parent);
void OnFilePrintDirect(const CodeListPrintJob& job);
void OnFilePrintPreview(const CodeListPrintJob& job, QWidget* parent);
