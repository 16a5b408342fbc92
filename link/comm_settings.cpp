/*
 * Reads and writes a COM port's keys, serial device and line settings text in the profile. It also
 * converts line settings to and from the port settings dialog's list rows, by index into parallel
 * tables.
 */
#include "link/comm_settings.h"

#include <algorithm>

#include "foundation/profile.h"

namespace {

// Indexed like kBaudRowTexts, so a row number is both the list row and its rate.
constexpr int kBaudRates[kBaudRowCount] = {1200, 2400, 4800, 9600, 19200, 38400};
// Rows 0-2 are the seven-bit rows and rows 3-5 the eight-bit ones, each in the order none, odd,
// even; row 6 is eight bits, no parity, two stop bits.
constexpr int kRowEightNone = 3;
constexpr int kRowEightNoneTwoStop = 6;

}  // namespace

const char* const kBaudRowTexts[kBaudRowCount] = {"1200", "2400", "4800", "9600", "19200", "38400"};
const char* const kDataParityRowTexts[kDataParityRowCount] = {"7/None", "7/Odd",  "7/Even",       "8/None",
                                                              "8/Odd",  "8/Even", "8/None/2 Stop"};
const char* const kProtocolRowTexts[kProtocolRowCount] = {"Terminal", "Minicomputer"};

// Port 3 gives "COM3", with protocol key "COM3_Protocol" and device key "COM3_Device".
std::string CommPortKey(int comNumber) { return "COM" + std::to_string(comNumber); }

std::string CommProtocolKey(int comNumber) { return CommPortKey(comNumber) + "_Protocol"; }

std::string CommDeviceKey(int comNumber) { return CommPortKey(comNumber) + "_Device"; }

// Wide, so that any port number a file holds names a path.
std::string DefaultSerialDevice(int comNumber) { return "/dev/ttyS" + std::to_string(comNumber - 1LL); }

std::string ReadPortDevice(Profile& profile, int comNumber) {
  std::string device = profile.GetString(kCommSection, CommDeviceKey(comNumber), "");
  // A stored empty text counts as no choice.
  return device.empty() ? DefaultSerialDevice(comNumber) : device;
}

void WritePortDevice(Profile& profile, int comNumber, const std::string& device) {
  profile.WriteString(kCommSection, CommDeviceKey(comNumber), device);
}

LineSettings ReadPortLineSettings(Profile& profile, int comNumber) {
  LineSettings settings;
  BuildLineSettings(profile.GetString(kCommSection, CommPortKey(comNumber), kDefaultLineSettings), settings);
  return settings;
}

int ReadPortProtocol(Profile& profile, int comNumber) {
  return profile.GetInt(kCommSection, CommProtocolKey(comNumber), kDefaultProtocolChoice);
}

void WritePortSettings(Profile& profile, int comNumber, const LineSettings& settings, int protocol) {
  // The settings text and the protocol row are written within one ProfileBatch.
  ProfileBatch batch(profile);
  profile.WriteString(kCommSection, CommPortKey(comNumber), FormatLineSettings(settings));
  profile.WriteInt(kCommSection, CommProtocolKey(comNumber), protocol);
}

PortSettingsRows RowsFromLineSettings(const LineSettings& settings) {
  PortSettingsRows rows;
  const int* rate = std::find(kBaudRates, kBaudRates + kBaudRowCount - 1, settings.BaudRate);
  rows.baud = static_cast<int>(rate - kBaudRates);  // not found: the last row, 38400
  // Eight data bits start at row 3 and any other size at row 0; odd adds 1 and even adds 2. So
  // eight bits with even parity gives row 5, and seven bits with odd parity gives row 1.
  rows.dataParity = settings.ByteSize == 8 ? kRowEightNone : 0;
  if (settings.Parity == kParityOdd) rows.dataParity += 1;
  else if (settings.Parity == kParityEven) rows.dataParity += 2;
  // Two stop bits change only the eight-bit, no-parity row.
  if (rows.dataParity == kRowEightNone && settings.StopBits == kTwoStopBits) rows.dataParity = kRowEightNoneTwoStop;
  return rows;
}

void ApplyPortSettingsRows(const PortSettingsRows& rows, LineSettings& settings) {
  // Clamping also makes a negative row count as row 0.
  const int baud = std::clamp(rows.baud, 0, kBaudRowCount - 1);
  const int dp = std::clamp(rows.dataParity, 0, kDataParityRowCount - 1);
  settings.BaudRate = kBaudRates[baud];
  // Row 4, for example, gives eight data bits, odd parity and one stop bit.
  settings.ByteSize = dp < kRowEightNone ? 7 : 8;
  settings.Parity = (dp == 1 || dp == 4) ? kParityOdd : (dp == 2 || dp == 5) ? kParityEven : kParityNone;
  settings.StopBits = dp == kRowEightNoneTwoStop ? kTwoStopBits : kOneStopBit;
}
