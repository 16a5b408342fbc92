// The printed code list as pages of text lines, free of any device: a heading with the
// document's name and the time of printing, then folder by folder a heading and one line
// per code with its long name, its value and optionally its security level. The printer
// rendering draws line n of a page at n times the line height.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class ConfigDocument;
class DBParam;

struct CodeListPrintOptions {
  bool show_security_level = false;  // ParamPrint/ShowSecLvl
  int suppress_below_level = 0;      // ParamPrint/SuppressBelowLvl: print only levels above it; 0 all
};

struct PrintedLine {
  int line;  // position on the page in line heights from the top
  std::string text;
  // Folder headings and code lines: bytes of the controller's code page (a text code's
  // letters); the document heading holds the file's name instead.
  bool code_page_text = false;
};
using PrintedPage = std::vector<PrintedLine>;

// "%B %d, %Y %H:%M" with English month names whatever the process locale.
std::string FormatPrintTime(const std::tm& local_time);
// "<name> - Printed <time> " (with the trailing blank).
std::string CodeListHeading(const std::string& document_name, const std::tm& local_time);

// The value column of a code: a blank without a value; "%d %s" of the byte and the
// option text for an option code (the number alone above the item's maximum); else the
// formatted value.
std::string PrintValueText(const ConfigDocument& doc, const DBParam& param);
// "%-40.40s %-32.32s" of long name and value, then "    %d" of the level or "    N/A".
std::string CodeLineText(const ConfigDocument& doc, const DBParam& param, const CodeListPrintOptions& options);

// The folder slots that a print covers: with `selection_only` the selected folder, its
// children for "Configuration" and "Recipe", none when no folder is selected; else
// slots 1 to 12 and 14 to 25.
std::vector<int> FoldersToPrint(int selected_folder, bool selection_only);

// Lays out the whole listing on pages of `page_lines` lines (the drawing height divided
// by the line height). A page holds at least one line; a last page left empty by a break
// after the last code is not returned.
std::vector<PrintedPage> LayOutCodeList(const ConfigDocument& doc, const std::string& heading,
                                        int page_lines, const CodeListPrintOptions& options,
                                        bool selection_only);
