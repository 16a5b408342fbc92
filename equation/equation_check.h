// The check of one equation line: what the list shows for it, or why it cannot be used.
#pragma once

#include <string>

#include "equation/equation.h"

struct EquationCheck {
  bool valid = false;
  std::string expression;  // the expression as the parser reads it back (valid lines)
  std::string result;      // the line as listed, or "Error n - ..."
};

// Parses `expression` into `line` (callers pass a copy when the line must survive a failure)
// and describes the result. A comment line gets its ";  " mark and its display text here.
// A register or temporary target numbered outside 1 to its maximum fails, as does a user
// alarm line whose leading number names an alarm above 5 (a real by its whole part, as
// written out in full). A line with IFF says in its result that the controller runs it as
// IF, the code it is sent with.
EquationCheck CheckEquationLine(CEquation& line, const std::string& expression, const EquationLineFinder& find);

// The check of a line as it is stored (the list, a dump, a line opened for editing): its
// own expression text, which must also read back to the operands and operators the line
// holds, else "Error 5 - SYNTAX ERROR". `line` becomes the line as the check reads it.
EquationCheck CheckStoredEquationLine(CEquation& line, const EquationLineFinder& find);

// "Error %d - %s" of an error code of EquationErrorTable.
std::string EquationErrorText(int code);
