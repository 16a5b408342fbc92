/*
 * Turns the program's arguments into a CommandLineInfo, and a shell command string into a
 * ShellCommand. SwitchOf classifies one argument with the case-blind EqualsNoCase.
 * ParseCommandLine lets each switch set the shell command, with the last one winning, and hands
 * the remaining arguments out by position. ParseDdeCommand matches one of three fixed prefixes and
 * cuts out the quoted parts in turn.
 */
#include "foundation/command_line.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  std::string lb(b);
  if (a.size() != lb.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Both sides go through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(lb[i]))) return false;
  }
  return true;
}

enum class Switch { None, Print, PrintTo, Dde, Embedding, Automation, Register, Unregister };

Switch SwitchOf(const std::string& arg) {
  // A lone "/" or "-", and anything that starts with neither, is no switch.
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return Switch::None;
  std::string s = arg.substr(1);
  if (EqualsNoCase(s, "p")) return Switch::Print;
  if (EqualsNoCase(s, "pt")) return Switch::PrintTo;
  if (EqualsNoCase(s, "dde")) return Switch::Dde;
  if (EqualsNoCase(s, "Embedding")) return Switch::Embedding;
  if (EqualsNoCase(s, "Automation")) return Switch::Automation;
  if (EqualsNoCase(s, "Register") || EqualsNoCase(s, "Regserver") || EqualsNoCase(s, "RegserverPerUser"))
    return Switch::Register;
  if (EqualsNoCase(s, "Unregister") || EqualsNoCase(s, "Unregserver") || EqualsNoCase(s, "UnregserverPerUser"))
    return Switch::Unregister;
  return Switch::None;
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
  using Shell = CommandLineInfo::Shell;
  CommandLineInfo info;
  int plain_seen = 0;  // plain arguments after a file name feed the printto names
  for (const std::string& arg : args) {
    Switch sw = SwitchOf(arg);
    switch (sw) {
      case Switch::Print: info.shell_command = Shell::FilePrint; continue;
      case Switch::PrintTo: info.shell_command = Shell::FilePrintTo; continue;
      case Switch::Dde: info.shell_command = Shell::FileDDE; continue;
      case Switch::Embedding:
        info.run_embedded = true;
        info.shell_command = Shell::FileNothing;
        continue;
      case Switch::Automation:
        info.run_automated = true;
        info.shell_command = Shell::FileNothing;
        continue;
      case Switch::Register: info.shell_command = Shell::AppRegister; continue;
      case Switch::Unregister: info.shell_command = Shell::AppUnregister; continue;
      case Switch::None: break;
    }
    // A plain argument (or an unknown "-x" switch, which is ignored).
    if (arg.size() > 1 && arg[0] == '-') continue;
    if (plain_seen == 0) {
      info.file_name = arg;
      // A file name turns the default FileNew into FileOpen only when no switch has chosen a
      // command yet.
      if (info.shell_command == Shell::FileNew) info.shell_command = Shell::FileOpen;
    } else if (info.shell_command == Shell::FilePrintTo) {
      if (plain_seen == 1) info.printer_name = arg;
      else if (plain_seen == 2) info.driver_name = arg;
      else if (plain_seen == 3) info.port_name = arg;
    }
    ++plain_seen;
  }
  return info;
}

std::optional<ShellCommand> ParseDdeCommand(const std::string& command) {
  static constexpr struct {
    const char* prefix;
    ShellCommand::Verb verb;
  } kVerbs[] = {{"[open(\"", ShellCommand::Verb::Open},
                {"[print(\"", ShellCommand::Verb::Print},
                {"[printto(\"", ShellCommand::Verb::PrintTo}};
  ShellCommand out;
  std::size_t pos = std::string::npos;
  for (const auto& v : kVerbs) {
    std::string p(v.prefix);
    if (command.compare(0, p.size(), p) == 0) {
      out.verb = v.verb;
      pos = p.size();
      break;
    }
  }
  // No known prefix, or nothing after the prefix, yields nothing.
  if (pos == std::string::npos || pos >= command.size()) return std::nullopt;
  std::size_t close = command.find('"', pos);
  if (close == std::string::npos) return std::nullopt;
  out.file_name = command.substr(pos, close - pos);
  if (out.verb != ShellCommand::Verb::PrintTo) return out;

  // Printer, driver and port: each introduced by "," (quote, comma, quote) where the
  // quote closing the previous part is the first of the three.
  std::string* parts[] = {&out.printer_name, &out.driver_name, &out.port_name};
  for (std::string* part : parts) {
    // For [printto("a","P","D","L")], close first sits on the quote after a, then on the quotes
    // after P and D. Each time quote, comma, quote must start there.
    if (command.compare(close, 3, "\",\"") != 0) return std::nullopt;
    std::size_t start = close + 3;
    if (start >= command.size()) return std::nullopt;
    std::size_t end = command.find('"', start);
    if (end == std::string::npos) return std::nullopt;
    *part = command.substr(start, end - start);
    close = end;
  }
  return out;
}
