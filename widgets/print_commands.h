// Print, Print Direct and Print Preview as every list view runs them: the print dialog
// without a page range and with the selection choice, then the view's body drawn on the
// chosen printer (or into the preview).
#pragma once

#include <functional>

class QPainter;
class QPrinter;
class QWidget;
struct CmdUI;

// Draws every page on `printer` with `painter` (begun on it), starting new pages itself.
using PrintBody = std::function<void(QPainter& painter, QPrinter& printer)>;

// The print dialog as every list view sets it up. True when the user chose to print.
bool PreparePrinting(QPrinter& printer, QWidget* parent);
// Begins a painter on `printer` and draws the body; false when the printer did not start.
bool PrintWithBody(QPrinter& printer, const PrintBody& body);

// Print (57607), Print Direct (57608) or Print Preview (57609).
bool IsPrintCommand(int id);
// Runs the print command `id` (Print, Print Direct or Print Preview); false for any other.
bool RunPrintCommand(int id, QWidget* parent, const PrintBody& body);
// Enables the three print commands; false for any other.
bool UpdatePrintCommand(CmdUI& ui);
