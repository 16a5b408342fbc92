// The byte port's last status, as an index into PortStatusText, and the baud rate names
// that a serial port's description shows.
#pragma once

namespace port_status {
inline constexpr int kOk = 0;
inline constexpr int kCannotOpen = 1;
inline constexpr int kTransmission = 2;
inline constexpr int kParity = 3;
inline constexpr int kFraming = 4;
inline constexpr int kOverrun = 5;
inline constexpr int kReceive = 6;
inline constexpr int kTimeout = 7;
inline constexpr int kRejected = 8;
inline constexpr int kProtocol = 9;
inline constexpr int kCount = 10;
}  // namespace port_status

// The text of a port status; a value outside the table gets a text of its own.
const char* PortStatusText(int status);

// Rate names by baud index 0-6 (600 ... 19200, and 38400 for any other rate).
inline constexpr int kBaudIndexCount = 7;
const char* BaudRateText(int baudIndex);
