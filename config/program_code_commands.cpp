#include "config/program_code_commands.h"

#include "dictionary/c_locale.h"

std::string ReadValueCommand(const std::string& prefix, int code) {
  return FormatC("PV %s %03.3d", prefix.c_str(), code);
}

std::string WriteValueCommand(const std::string& prefix, int code, const std::string& value) {
  return FormatC("PC %s %03.3d %s", prefix.c_str(), code, value.c_str());
}

std::string WriteLevelCommand(const std::string& prefix, int code, int level) {
  return FormatC("XC %s %03.3d %d", prefix.c_str(), code, level);
}

std::string LevelRefusedText(int level, const char* folder, const std::string& name) {
  return FormatC("Unable to set security level %d for %s %s\n", level, folder, name.c_str());
}
