// A controller link over a serial line (COM1 to COM99), a termios device in raw mode.
// Every port on one device (its canonical path, whatever COM numbers name it) shares the
// device that the first one opened, with the line settings that the first one gave; the
// last one to go closes it. A device that fails under a read or write is given up: its
// ports close, and the next port on that path opens it afresh. So is one found hung up
// before a connection check; a port whose path has come to name another device, or
// nothing, leaves its line before the check. A read takes what the line holds into the
// line's input buffer and hands the protocol its bytes from there; the purge empties the
// buffer with the line's input queue.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "link/com_stream.h"
#include "link/line_settings.h"

inline constexpr int kMaxComPort = 99;

// Baud index 0-6 of a rate: 600, 1200, 2400, 4800, 9600, 19200, and 6 for any other.
int BaudIndexOf(int baudRate);

// The wait for each byte of a reply at a baud index: 1000 / (index + 1) + 2000 ms.
std::chrono::milliseconds SerialByteTimeout(int baudIndex);

// The device of COMn: the profile's "Comm"/"COM<n>_Device" when set, else /dev/ttyS<n-1>.
std::string SerialDevicePath(int comNumber);

// The line options that Describe shows.
struct s_com_opts {
  int m_nBaudIndex = 6;
  std::uint8_t m_nParity = 0;
  std::uint8_t m_nDataBits = 8;
  std::uint8_t m_nStopBits = 1;
};

struct SerialLine;
class InputBuffer;

class SerialPort : public ComStream, public s_com_opts {
 public:
  // A COM number outside 1-99 gives a port that is not open, status 1.
  SerialPort(int comNumber, const LineSettings& settings);
  ~SerialPort() override;

  int Write(std::string_view data) override;
  int Read(char* buffer, int length, int terminator) override;
  void Flush() override;
  void PurgeInput() override;
  void CloseIfHungUp() override;
  std::string Describe(int address) const override;
  bool IsNetwork() const override { return false; }
  std::string LineKey() const override { return lineKey_; }
  std::chrono::milliseconds ReadTimeout() const override { return byteTimeout_; }
  void SetReadTimeout(std::chrono::milliseconds timeout) override { byteTimeout_ = timeout; }
  std::chrono::milliseconds ReplyTimeout() const override;
  LineStep& Step() override;
  bool InUse() const override;

  int m_hPort = -1;  // the shared device's descriptor while open

 private:
  // On failure the port keeps the device and the reason in m_strOpenFailure.
  bool OpenDevice(const std::string& device, const LineSettings& settings);
  bool OpenFailed(const std::string& device, const std::string& reason, int fd = -1);
  // Reads what the line holds into its input buffer, waiting up to the byte time-out for
  // the first byte: 1 when bytes came, 0 when none came in time (or the wait was stopped),
  // -1 on a failure (errno set).
  int Fill(InputBuffer& input);
  // The device failed under a read or write (hung up, pulled out): the line is marked
  // gone and this port closes, as every other port on it does at its next use.
  void HangUp(int error);
  // Leaves the line; the last port on it closes the device.
  void Release();

  std::chrono::milliseconds byteTimeout_;
  std::shared_ptr<SerialLine> line_;  // the shared device while open
  std::string lineKey_;
  std::string devicePath_;  // as the profile names it, links and all
};
