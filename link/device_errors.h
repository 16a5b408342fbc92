// The controller's rejection texts, by the number that follows "NO" in a rejected reply.
#pragma once

#include <string>

struct DeviceErrorRow {
  unsigned number;
  const char* text;
};

// 110 rows in four runs of consecutive numbers (0-42, 90-100, 0x8000-0x802F,
// 0xC000-0xC007); each run ends in a marker row.
extern const DeviceErrorRow DeviceErrorTable[110];

// The text of a device error number. The run is chosen by the number compared unsigned,
// so a negative number is a large one; a number that has no row in its run gets a text
// that names the number.
std::string DeviceErrorText(int number);
