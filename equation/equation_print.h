// The printed list of an equation set: a heading at the top of the first page, the rows
// from the fourth line on, 52 rows on the first page and 56 on each further one.
#pragma once

#include <ctime>
#include <string>
#include <vector>

struct EquationPrintRow {
  int line;  // in line heights from the top of the page
  std::string text;
};
using EquationPrintPage = std::vector<EquationPrintRow>;

inline constexpr int kEquationFirstPrintLine = 4;
inline constexpr int kEquationLastPrintLine = 55;

// "<title> - Printed <Month dd, yyyy hh:mm> ".
std::string EquationPrintHeading(const std::string& title, const std::tm& when);

// The rows on their pages; a page is started only for a row that needs it.
std::vector<EquationPrintPage> LayOutEquationPages(const std::vector<std::string>& rows);
