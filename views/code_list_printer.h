// Printing of a configuration document's code list: the page model drawn on a printer.
#pragma once

#include <string>

#include "config/code_list_print.h"

class ConfigDocument;
class QPainter;
class QPrinter;

struct CodeListPrintJob {
  const ConfigDocument* doc = nullptr;
  std::string document_name;  // path name, or the title of a document without file
  CodeListPrintOptions options;
  int text_char_set = 0;  // the code page of text codes (the options' choice)
};

// The print options of section "ParamPrint" of the settings.
CodeListPrintOptions LoadCodeListPrintOptions();

// Draws every page on `printer` with `painter` (begun on it), starting new pages itself.
// The selection choice of the printer's range limits it to the selected folder; a page
// range leaves the other pages out. Returns the number of pages drawn.
int PrintParameterList(QPainter& painter, QPrinter& printer, const CodeListPrintJob& job);
// Begins a painter on `printer` and prints; false when the printer could not start.
bool PrintParameterList(QPrinter& printer, const CodeListPrintJob& job);
