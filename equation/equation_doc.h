// The equation set document: its lines in the order the controller evaluates them, the
// set's name and the flag that disables every line when the controller first loads it.
// Saved as an ".EQT" file; sent to the controller as its equation image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "equation/equation.h"
#include "foundation/document.h"

class Archive;

// The lines the controller takes; Insert and Paste stop there and a dump refuses more.
inline constexpr std::size_t kMaxEquationLines = 50;
inline constexpr std::size_t kEquationNameLength = 42;  // characters of the name kept in the file
inline constexpr char kEquationFileTitle[] = "TOLVANE EquationSet(.EQT)";

class CEquationDoc : public Document {
 public:
  CEquationDoc() = default;

  // The ".EQT" file. A load reads every line before anything is taken over; a bad file
  // throws ArchiveException and leaves the set as it was. A fault within a line's record
  // names the line (BadEquationLineMessage of "Unexpected file format") as its refusal.
  void Serialize(Archive& ar);
  bool OnOpenDocument(const std::string& path, std::string* error) override;
  bool OnSaveDocument(const std::string& path, std::string* error) override;

  // The position (from 1, among the lines that are not comments) of the first line with
  // this target; 0 when there is none.
  int FindEquationLine(int type, int number) const;
  // The same as a function for the parser and the compiler.
  EquationLineFinder Finder() const;

  std::vector<std::unique_ptr<CEquation>> m_lines;
  std::string m_strName;
  int32_t m_bDisableAll = 0;
};

// The text a line shows until the list checks it.
std::string ProvisionalLineText(const CEquation& line);

// The refusal of a set, from a file or the controller, that names the line (from 1) whose
// record no line compiles to: "<refusal> (the layout of line <n> is wrong). Nothing was
// loaded."
std::string BadEquationLineMessage(std::string_view refusal, int line);
