// The terminal log: one text file for the whole program, open or closed, that receives
// every output line of every terminal view, every SHELL line of a macro and a captured
// report. It is written in binary so the CR LF pairs of the terminal reach it unchanged,
// and flushed after each write so that nothing is lost if the program ends abruptly.
#pragma once

#include <string>
#include <string_view>

inline constexpr char kNoLogNameMessage[] = "Error: Must specify log file name";

// Creates the file named by `text` (leading blanks removed; an existing file is emptied)
// and writes "Log started <local time>" and CR LF. 1 when the log is open, -1 when the
// name is empty or the file cannot be created; *error then says which and why (the file
// and the system's reason). An open log is closed first.
int OpenLogFile(std::string_view text, std::string* error = nullptr);
void CloseLogFile();
bool IsTerminalLogOpen();
// Writes the bytes as they are; nothing when the log is closed.
void WriteTerminalLog(std::string_view bytes);

// The time as "Log started" shows it: "%A, %B %d, %Y %H:%M:%S" in the C locale.
std::string FormatLogTime(long long secondsSinceEpoch);
