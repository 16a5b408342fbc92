// The controller's program-code commands: the two-letter command, the folder code
// (GetCommandPrefix), the code number in three digits and, for writes, the value or level.
#pragma once

#include <string>

std::string ReadValueCommand(const std::string& prefix, int code);                            // "PV ..."
std::string WriteValueCommand(const std::string& prefix, int code, const std::string& value);  // "PC ..."
std::string WriteLevelCommand(const std::string& prefix, int code, int level);                 // "XC ..."

// The box shown when the controller does not take a level: level, folder name, code name.
std::string LevelRefusedText(int level, const char* folder, const std::string& name);
