// Print, Print Direct and Print Preview as every list view runs them: the print dialog
// with a page range and the selection choice, then the view's body drawn on the chosen
// printer (or into the preview), pages outside the range left out (PrintPages). All of them, and Print Setup, use the one
// application printer, so that what the user set up once is what every print uses.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class QPainter;
class QPrinter;
class QWidget;
struct CmdUI;

// Draws every page on `printer` with `painter` (begun on it), starting new pages itself.
using PrintBody = std::function<void(QPainter& painter, QPrinter& printer)>;

// The application's printer, made on first use with the system's default printer and
// kept until the program ends (or until ResetApplicationPrinter).
QPrinter& ApplicationPrinter();
// Forgets every setting of the application printer; the next use makes a fresh one.
void ResetApplicationPrinter();
// Makes the installed printer `name` the application printer's; shows why and returns
// false when no printer of that name is installed.
bool SelectApplicationPrinter(const std::string& name);

// For one job on a printer named by the shell: on leaving the scope the application
// printer goes back to the printer (or file) it had before, as the user set it up.
class ApplicationPrinterScope {
 public:
  ApplicationPrinterScope();
  ~ApplicationPrinterScope();
  ApplicationPrinterScope(const ApplicationPrinterScope&) = delete;
  ApplicationPrinterScope& operator=(const ApplicationPrinterScope&) = delete;

 private:
  int format_;
  std::string printer_;
  std::string file_;
};

// The print dialog as every list view sets it up: a page range, which PrintPages honours,
// and the selection choice. True when the user chose to print.
bool PreparePrinting(QPrinter& printer, QWidget* parent);
// Begins a painter on `printer` and draws the body; false when the printer did not start,
// after showing why. With a page range chosen, the body is first run on a device that
// measures as the printer and draws nothing, to count its pages: a range that holds none
// of them is told and the printer is never opened (no file, no job).
bool PrintWithBody(QPrinter& printer, const PrintBody& body);
// Print jobs that could not start since the program began, for those who must tell a
// caller that printing failed (printing from the command line ends with an error code).
unsigned FailedPrintJobs();

// Whether page `page` (counted from 1) of a job is to be printed: the printer's page
// range when one was chosen, else every page. A body that lays out its pages in advance
// draws only these.
bool PageInRange(const QPrinter& printer, int page);

// Draws a job laid out in advance in `page_count` pages: `draw_page(p)` (p counted from 0)
// for each page in the printer's range, with a new page started only between pages that
// are drawn. Whatever belongs to a page (the heading of the first) is drawn by its
// draw_page, so it comes out only with that page. Returns the pages drawn (while the job
// is only measured, the pages it would draw, and nothing is drawn).
int PrintPages(QPrinter& printer, std::size_t page_count, const std::function<void(std::size_t page)>& draw_page);

// Print (57607), Print Direct (57608) or Print Preview (57609).
bool IsPrintCommand(int id);
// Runs the print command `id` (Print, Print Direct or Print Preview) on the application
// printer; false for any other. The range chosen in the print dialog serves its job alone.
bool RunPrintCommand(int id, QWidget* parent, const PrintBody& body);
// Enables the three print commands; false for any other.
bool UpdatePrintCommand(CmdUI& ui);
