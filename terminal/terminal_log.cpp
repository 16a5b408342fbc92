/*
 * Keeps one program-wide log file in g_log. OpenLogFile closes any open log, creates or truncates
 * the named file and writes a timestamped start line; it returns 1, or -1 with the reason in
 * error. WriteTerminalLog writes only while a log is open, and CloseLogFile ends it.
 */
#include "terminal/terminal_log.h"

#include <locale.h>
#include <time.h>

#include <cerrno>
#include <cstdio>

#include "foundation/file_io.h"
#include "terminal/macro_keyword.h"
#include "terminal/path_case.h"

namespace {

std::FILE* g_log = nullptr;

}  // namespace

std::string FormatLogTime(long long secondsSinceEpoch) {
  // Made once: the C locale keeps day and month names the same whatever the user's locale. If it
  // cannot be made, strftime uses the current locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const time_t t = static_cast<time_t>(secondsSinceEpoch);
  struct tm local{};
  // A time that cannot be converted gives an empty string.
  if (!localtime_r(&t, &local)) return std::string();
  char text[128];
  const std::size_t n = c ? strftime_l(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local, c)
                          : strftime(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local);
  return std::string(text, n);
}

int OpenLogFile(std::string_view text, std::string* error) {
  CloseLogFile();
  const std::string name(TrimLeadingBlanks(text));
  if (name.empty()) {
    if (error) *error = kNoLogNameMessage;
    return -1;
  }
  // The folders of a name typed into the terminal may have lost their case.
  g_log = std::fopen(MatchFolderCase(name).c_str(), "wb");
  if (!g_log) {
    if (error) *error = FileErrorMessage("create the log file", name, errno);
    return -1;
  }
  WriteTerminalLog("Log started " + FormatLogTime(static_cast<long long>(time(nullptr))) + "\r\n");
  return 1;
}

void CloseLogFile() {
  if (g_log) std::fclose(g_log);
  g_log = nullptr;
}

bool IsTerminalLogOpen() { return g_log != nullptr; }

void WriteTerminalLog(std::string_view bytes) {
  if (!g_log || bytes.empty()) return;
  std::fwrite(bytes.data(), 1, bytes.size(), g_log);
  // Flushing after each write puts every line in the file even if the program ends without closing
  // the log.
  std::fflush(g_log);
}
