// The per-port serial settings the communications set-up keeps in the profile (section
// "Comm"), and the rows of the port settings dialog's lists as pure mappings, so that
// the dialog and the link read and write them the same way.
#pragma once

#include <string>

#include "link/line_settings.h"

class Profile;

inline constexpr char kCommSection[] = "Comm";
// What a port without a profile entry uses.
inline constexpr char kDefaultLineSettings[] = "38400,N,8,1";
// 0 terminal framing, 1 minicomputer framing.
inline constexpr int kDefaultProtocolChoice = 1;

// "COM<n>": the key of the port's line settings text; the protocol key adds "_Protocol".
std::string CommPortKey(int comNumber);
std::string CommProtocolKey(int comNumber);
// "COM<n>_Device": the serial device chosen for the port; empty or absent, the default.
std::string CommDeviceKey(int comNumber);

// The device a port uses when none is chosen: /dev/ttyS<n-1>.
std::string DefaultSerialDevice(int comNumber);
// The chosen device of the port, else its default.
std::string ReadPortDevice(Profile& profile, int comNumber);
void WritePortDevice(Profile& profile, int comNumber, const std::string& device);

// The port's line settings: the profile's text over the defaults; a text the parser
// refuses leaves the defaults.
LineSettings ReadPortLineSettings(Profile& profile, int comNumber);
int ReadPortProtocol(Profile& profile, int comNumber);
// Writes the settings as "%d,%c,%d,%d" and the protocol row.
void WritePortSettings(Profile& profile, int comNumber, const LineSettings& settings, int protocol);

// The lists of the port settings dialog.
inline constexpr int kBaudRowCount = 6;
inline constexpr int kDataParityRowCount = 7;
inline constexpr int kProtocolRowCount = 2;
extern const char* const kBaudRowTexts[kBaudRowCount];
extern const char* const kDataParityRowTexts[kDataParityRowCount];
extern const char* const kProtocolRowTexts[kProtocolRowCount];

struct PortSettingsRows {
  int baud = 5;
  int dataParity = 3;
};

// Rows that show a record: a rate the list lacks shows as 38400; mark and space show as
// no parity; seven data bits with two stop bits show as the 7-bit row of the parity.
PortSettingsRows RowsFromLineSettings(const LineSettings& settings);
// Writes the rows' rate, data bits, parity and stop bits into the record; rows outside
// the lists count as their last row.
void ApplyPortSettingsRows(const PortSettingsRows& rows, LineSettings& settings);
