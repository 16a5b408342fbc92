/*
 * Loads macro files and hands out their lines one at a time. A CMacro reads a file or takes
 * ready-made lines, and splits them. GetNextCommand then walks m_nLineIndex: it carries out GOTO
 * and SHELL itself, skips IF, LET and ENDIF, and returns any other line for the caller to run.
 * Logging and shell commands go through a MacroEnvironment, and DefaultMacroEnvironment supplies
 * the one for the system. Failures set m_nError, which GetErrorText turns into words.
 */
#include "terminal/macro.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "terminal/macro_keyword.h"
#include "terminal/path_case.h"
#include "terminal/shell_command.h"
#include "terminal/terminal_log.h"

// Indexed by the macro error code; GetErrorText uses the entry at kMacroLastError for any code
// outside the table.
const char* const MacroErrorText[10] = {
    "No error",       "Out of memory",          "Command argument out of range",
    "Cannot perform operation while macro running", "Cannot perform operation while recording",
    "File not found", "Unable to create file",  "Label not defined",
    "End of file",    "LAST ERROR",
};

namespace {

class SystemMacroEnvironment : public MacroEnvironment {
 public:
  bool LogOpen() override { return IsTerminalLogOpen(); }
  void WriteLog(std::string_view bytes) override { WriteTerminalLog(bytes); }
  bool RunShell(const std::string& command) override {
    // A false return marks the macro's shell as stopped (shellStopped_), which ends the current
    // GetNextCommand call without a line.
    return RunShellCommand(command, {}, std::chrono::milliseconds(50)) != ShellEnd::Stopped;
  }
};

enum class ReadResult { Ok, Missing, TooLarge };

// Reads in 64 KiB chunks and stops with TooLarge as soon as the total would pass
// kMaxMacroFileSize, so a file exactly at the limit still reads. A read error is reported as
// Missing.
ReadResult ReadMacroFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ReadResult::Missing;
  bytes.clear();
  char chunk[65536];
  std::size_t n;
  ReadResult result = ReadResult::Ok;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > kMaxMacroFileSize) {
      result = ReadResult::TooLarge;
      break;
    }
    bytes.append(chunk, n);
  }
  if (result == ReadResult::Ok && std::ferror(f)) result = ReadResult::Missing;
  std::fclose(f);
  return result;
}

// Whether the file name of a path has an extension: a dot in a folder's name ("./RUN",
// "../macros/RUN") is none.
bool HasExtension(std::string_view path) {
  // Only the part after the last slash counts: "RUN.MAC" has an extension, while "dir.v2/RUN" has
  // none.
  const std::size_t slash = path.rfind('/');
  return path.substr(slash == std::string_view::npos ? 0 : slash + 1).find('.') != std::string_view::npos;
}

// The text after the first `count` characters of a line.
std::string After(const std::string& line, std::size_t count) {
  // For example, After("GOTO LOOP", 5) gives "LOOP"; a line no longer than `count` gives an empty
  // string.
  return line.size() > count ? line.substr(count) : std::string();
}

}  // namespace

MacroEnvironment& DefaultMacroEnvironment() {
  static SystemMacroEnvironment env;
  return env;
}

// Splits on LF and drops one CR before it. "A\r\nB\n" gives {"A","B"} with no empty last line,
// "A\n\nB" keeps the empty middle line, and empty input gives no lines.
std::vector<std::string> SplitMacroLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

CMacro::CMacro(const std::string& fileName, CMacro* parent, MacroEnvironment& env)
    : m_pParent(parent), env_(env) {
  std::string path = MatchFileCase(fileName);
  // MatchFileCase returns an empty path when no file matches; a name without an extension is then
  // tried once more with ".MAC" added.
  if (path.empty() && !HasExtension(fileName)) path = MatchFileCase(fileName + ".MAC");
  if (path.empty()) {
    m_nError = kMacroFileNotFound;
    return;
  }
  std::string bytes;
  switch (ReadMacroFile(path, bytes)) {
    case ReadResult::Missing: m_nError = kMacroFileNotFound; return;
    // A file over the size limit is reported as out of memory, and the macro stays unloaded.
    case ReadResult::TooLarge: m_nError = kMacroOutOfMemory; return;
    case ReadResult::Ok: break;
  }
  m_strFileName = path;
  m_arrLines = SplitMacroLines(bytes);
  m_nState = kMacroLoaded;
  Start();
}

CMacro::CMacro(std::vector<std::string> lines, CMacro* parent, MacroEnvironment& env)
    : m_pParent(parent), m_arrLines(std::move(lines)), env_(env) {
  m_nState = kMacroLoaded;
  Start();
}

CMacro::~CMacro() = default;

// Returns whether the macro now runs: a loaded or running macro is set to running with its error
// cleared, and any other state is refused with an error code.
bool CMacro::Start() {
  switch (m_nState) {
    case kMacroLoaded:
    case kMacroRunning:
      m_nState = kMacroRunning;
      m_nError = kMacroNoError;
      return true;
    case kMacroNotLoaded: m_nError = kMacroFileNotFound; return false;
    case kMacroRecording: m_nError = kMacroBusyRecording; return false;
    default: m_nError = kMacroEndOfFile; return false;
  }
}

// Returns a line to send, an empty string when the macro has ended (end of lines or an undefined
// label), or std::nullopt after a GOTO or a stopped SHELL. The index advances before the line is
// carried out, so a GOTO can overwrite it.
std::optional<std::string> CMacro::GetNextCommand() {
  while (m_nLineIndex >= 0 && static_cast<std::size_t>(m_nLineIndex) < m_arrLines.size()) {
    const std::string& line = m_arrLines[static_cast<std::size_t>(m_nLineIndex++)];
    const bool jump = StartsWithNoCase(line, "GOTO");
    switch (ExecuteInternalCommand(line)) {
      case 0: return line;
      case -1: return std::string();
      default:
        // std::exchange tests and clears the shell-stopped flag in one step, so it yields only one
        // nullopt.
        if (jump || std::exchange(shellStopped_, false)) return std::nullopt;
        break;
    }
  }
  m_nError = kMacroEndOfFile;
  m_nState = kMacroEnded;
  return std::string();
}

// Returns 1 for a line handled here, 0 for a line the caller must run, and -1 when a GOTO's label
// is missing, which also ends the macro.
int CMacro::ExecuteInternalCommand(const std::string& line) {
  if (StartsWithNoCase(line, "GOTO")) {
    // One separator after GOTO, then the label.
    m_nLineIndex = FindLabel(After(line, 5) + ":");
    if (m_nLineIndex == -1) {
      m_nError = kMacroLabelNotDefined;
      m_nState = kMacroEnded;
      return -1;
    }
    return 1;
  }
  if (StartsWithNoCase(line, "SHELL")) {
    // The SHELL line goes into an open log, ended with CR LF.
    if (env_.LogOpen()) {
      env_.WriteLog(line);
      env_.WriteLog("\r\n");
    }
    if (!env_.RunShell(After(line, 6))) shellStopped_ = true;
    return 1;
  }
  if (StartsWithNoCase(line, "IF") || StartsWithNoCase(line, "LET") || StartsWithNoCase(line, "ENDIF")) return 1;
  return 0;
}

int CMacro::FindLabel(const std::string& label) {
  const int count = static_cast<int>(m_arrLines.size());
  const int start = m_nLineIndex;
  int found = -1;
  for (int i = start; i < count && found < 0; ++i) {
    if (m_arrLines[static_cast<std::size_t>(i)] != label) continue;
    if (i == count - 1) break;  // nothing follows a label on the last line
    found = i + 1;
  }
  for (int i = 0; i < start && i < count && found < 0; ++i) {
    if (m_arrLines[static_cast<std::size_t>(i)] == label && i + 1 < count) found = i + 1;
  }
  m_nLineIndex = found;
  return found;
}

// A negative or too-large code gives the table's last entry instead of reading outside it.
std::string CMacro::GetErrorText() const {
  if (m_nError < 0 || m_nError >= kMacroLastError) return MacroErrorText[kMacroLastError];
  return MacroErrorText[m_nError];
}
