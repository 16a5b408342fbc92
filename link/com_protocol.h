// The command link over a byte port: frames a controller command, reads the reply,
// checks it, and keeps the number of the last rejection. Every caller runs the same
// sequence to its end: SendCommand, ReadResponse, and on failure ReportError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/message_service.h"
#include "link/com_stream.h"
#include "link/line_settings.h"

// Protocol names by type index.
inline constexpr int kTerminalProtocolType = 0;
inline constexpr int kMiniProtocolType = 1;
inline constexpr int kBrenmoorProtocolType = 2;
extern const char* const PROTOCOL_NAMES[3];

// Framing bytes.
inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

// The longest command that fits the frame with every framing byte of either framing; a
// longer one is refused, never cut.
inline constexpr int kMaxCommandLength = 1017;
// A unit address is two decimal digits.
inline constexpr int kMaxUnitAddress = 99;
// Bytes of a reply: the start byte, the body and the two bytes after a minicomputer ETX.
inline constexpr int kReplyBufferSize = 4096;
// Bytes skipped while waiting for the start byte before the reply counts as garbage.
inline constexpr int kMaxSkippedBytes = 4096;

// The minicomputer block check: the XOR of the bytes.
std::uint8_t ComputeLrc(std::string_view bytes);

class ComProtocol {
 public:
  virtual ~ComProtocol();
  ComProtocol(const ComProtocol&) = delete;
  ComProtocol& operator=(const ComProtocol&) = delete;

  // Frames the command and writes it. Returns the frame, or nothing when it was not sent:
  // the port is not open or the write failed (the port's status says why), or the unit
  // address or the command does not fit the frame (status 2, nothing written).
  virtual std::optional<std::string> SendCommand(std::string_view command) = 0;

  // Reads and checks the reply. 0: a good reply, its text in reply. 8: the command was
  // rejected (m_nDeviceError holds the number). 9: a malformed reply. After a failed port
  // read: the port's status (6, 7 or 9). The port's m_nStatus holds the same value.
  virtual int ReadResponse(std::string& reply) = 0;

  // The text of the last rejection.
  std::string DeviceErrorText() const;

  ComStream* Stream() const { return m_pStream.get(); }

  const char* m_pszLabel;
  // The unit address of every frame, 0-99; takes effect at the next command, and one out
  // of that range refuses every command.
  int m_nAddress;
  int m_nType;
  std::unique_ptr<ComStream> m_pStream;
  int m_nDeviceError = 0;

 protected:
  ComProtocol(int comNumber, const LineSettings& settings, int type, int address);
  ComProtocol(const std::string& host, int port, int type, int address);
  ComProtocol(std::unique_ptr<ComStream> stream, int type, int address);
};

class BrenmoorProtocol : public ComProtocol {
 public:
  // Shows the last failure: a rejection as prefix (default "Command Rejected - "), a dash
  // and the device error text; anything else through the port's own report.
  virtual MsgResult ReportError(std::optional<std::string_view> prefix, MsgButtons buttons,
                                MsgIcon icon = MsgIcon::None);

 protected:
  BrenmoorProtocol(int comNumber, const LineSettings& settings, int type, int address);
  BrenmoorProtocol(const std::string& host, int port, int type, int address);
  BrenmoorProtocol(std::unique_ptr<ComStream> stream, int type, int address);
};
