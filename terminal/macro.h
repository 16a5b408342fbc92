// Macro files: a text file (default extension ".MAC") whose lines the terminal runs one by
// one as if typed. The macro itself carries out the lines that only steer it (GOTO,
// SHELL) and skips IF, LET and ENDIF; every other line goes back to the terminal, LOG
// included: the terminal's LOG serves typed and macro lines alike, and says why a log
// cannot open instead of sending the controller an empty command. A macro played from
// inside a macro is a new CMacro linked to the one that played it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum MacroState { kMacroNotLoaded = 0, kMacroLoaded = 1, kMacroRunning = 2, kMacroRecording = 3, kMacroEnded = 4 };

enum MacroError {
  kMacroNoError = 0,
  kMacroOutOfMemory = 1,
  kMacroArgumentOutOfRange = 2,
  kMacroBusyRunning = 3,
  kMacroBusyRecording = 4,
  kMacroFileNotFound = 5,
  kMacroCannotCreateFile = 6,
  kMacroLabelNotDefined = 7,
  kMacroEndOfFile = 8,
  kMacroLastError = 9,
};

// Indexed by MacroError; the last row is the end marker.
extern const char* const MacroErrorText[10];

// A macro file larger than this is refused as "Out of memory".
inline constexpr std::size_t kMaxMacroFileSize = 16u << 20;

// What a macro's own lines reach outside it: the terminal log (SHELL writes its line
// there) and the system's command interpreter. The program uses the real ones; a test or
// a fuzzer puts in its own.
class MacroEnvironment {
 public:
  virtual ~MacroEnvironment() = default;
  virtual bool LogOpen() = 0;
  virtual void WriteLog(std::string_view bytes) = 0;
  // Runs the command line as given through /bin/sh and waits for it to end; false when
  // the user stopped it meanwhile, and with it the run: the macro then hands out no
  // further line until the terminal asks again.
  virtual bool RunShell(const std::string& command) = 0;
};

// The terminal log and /bin/sh.
MacroEnvironment& DefaultMacroEnvironment();

// The lines of a macro file: each without its line end (LF, or CR LF as a file written
// on another system has it); a last line without an end still counts.
std::vector<std::string> SplitMacroLines(std::string_view bytes);

class CMacro {
 public:
  // Loads the file. A name that does not exist is tried with ".MAC" appended when it has
  // no '.'; a missing file leaves the macro not loaded with error 5. When no file has
  // the exact path, each folder and then the file name is matched without regard to
  // case. A loaded macro starts running at once.
  CMacro(const std::string& fileName, CMacro* parent, MacroEnvironment& env = DefaultMacroEnvironment());
  // A macro of these lines, running.
  CMacro(std::vector<std::string> lines, CMacro* parent, MacroEnvironment& env = DefaultMacroEnvironment());
  virtual ~CMacro();
  CMacro(const CMacro&) = delete;
  CMacro& operator=(const CMacro&) = delete;

  // Loaded → running; running stays so. False (with the error) in any other state.
  bool Start();

  // The next line the terminal must run: a line that is not one of the macro's own, or
  // the empty text when the macro ended (state 4).
  // Nothing after a GOTO was taken: the terminal comes back for the next line in its
  // next step, so that a loop made only of the macro's own lines still lets the program
  // breathe and can be cancelled. Nothing either after a SHELL line that the user
  // stopped: the terminal then ends the run.
  virtual std::optional<std::string> GetNextCommand();
  // 1 handled here, -1 failed, 0 not one of the macro's own lines.
  virtual int ExecuteInternalCommand(const std::string& line);
  // The index of the line after the label line (compared exactly, whole line), searched
  // from the current line to the end and then from the top; -1 when not found. A label
  // on the last line is never found.
  int FindLabel(const std::string& label);
  virtual std::string GetErrorText() const;

  const std::vector<std::string>& Lines() const { return m_arrLines; }
  const std::string& FileName() const { return m_strFileName; }

  CMacro* m_pParent;
  int m_nState = kMacroNotLoaded;
  int m_nError = kMacroNoError;
  int m_nLineIndex = 0;

 private:
  std::vector<std::string> m_arrLines;
  std::string m_strFileName;
  MacroEnvironment& env_;
  bool shellStopped_ = false;  // a SHELL line was stopped: hand out nothing more now
};
