// The program's command line and the shell's open, print and printto commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLineInfo {
  enum class Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing };
  Shell shell_command = Shell::FileNew;
  std::string file_name;
  std::string printer_name;
  std::string driver_name;
  std::string port_name;
  bool run_embedded = false;
  bool run_automated = false;
};

// Switches begin with "/" or "-" and are matched without regard to case: "p" file,
// "pt" file printer driver port, "dde", "Embedding", "Automation", "Register",
// "Regserver", "RegserverPerUser", "Unregister", "Unregserver", "UnregserverPerUser".
// An argument that begins with "/" but names no switch is a file path, so absolute
// paths work. `args` excludes the program's own name.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// One shell command string: [open("file")], [print("file")] or
// [printto("file","printer","driver","port")]. Anything else yields nothing.
struct ShellCommand {
  enum class Verb { Open, Print, PrintTo };
  Verb verb = Verb::Open;
  std::string file_name;
  std::string printer_name;
  std::string driver_name;
  std::string port_name;
};
std::optional<ShellCommand> ParseDdeCommand(const std::string& command);
