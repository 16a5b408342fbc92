/*
 * Builds command links and reports their errors: each constructor opens a serial or TCP port and
 * hands it to one shared constructor, and BrenmoorProtocol reports a rejection with the device's
 * error text before falling back to the port's own report.
 */
#include "link/com_protocol.h"

#include "link/device_errors.h"
#include "link/port_status.h"
#include "link/serial_port.h"
#include "link/tcp_port.h"

const char* const PROTOCOL_NAMES[3] = {"Terminal  (CR)", "Minicomputer (LRC)", "Brenmoor over IP"};

namespace {

// An out-of-range type, such as -1 or 3, gets an empty label instead of reading past the table.
const char* LabelOf(int type) { return type >= 0 && type < 3 ? PROTOCOL_NAMES[type] : ""; }

}  // namespace

// For "AB", 0x41 XOR 0x42 gives 0x03; an empty string gives 0.
std::uint8_t ComputeLrc(std::string_view bytes) {
  std::uint8_t lrc = 0;
  for (char c : bytes) lrc ^= static_cast<std::uint8_t>(c);
  return lrc;
}

// Only the low byte of the address is kept, so 300 becomes 44.
ComProtocol::ComProtocol(std::unique_ptr<ComStream> stream, int type, int address)
    : m_pszLabel(LabelOf(type)), m_nAddress(address & 0xFF), m_nType(type), m_pStream(std::move(stream)) {}

ComProtocol::ComProtocol(int comNumber, const LineSettings& settings, int type, int address)
    : ComProtocol(std::make_unique<SerialPort>(comNumber, settings), type, address) {}

ComProtocol::ComProtocol(const std::string& host, int port, int type, int address)
    : ComProtocol(std::make_unique<TCPPort>(host, port), type, address) {}

ComProtocol::~ComProtocol() = default;

std::string ComProtocol::DeviceErrorText() const { return ::DeviceErrorText(m_nDeviceError); }

// The base is built with address 1, and the given address is stored after it, masked the same way.
BrenmoorProtocol::BrenmoorProtocol(int comNumber, const LineSettings& settings, int type, int address)
    : ComProtocol(comNumber, settings, type, 1) {
  m_nAddress = address & 0xFF;
}

BrenmoorProtocol::BrenmoorProtocol(const std::string& host, int port, int type, int address)
    : ComProtocol(host, port, type, 1) {
  m_nAddress = address & 0xFF;
}

BrenmoorProtocol::BrenmoorProtocol(std::unique_ptr<ComStream> stream, int type, int address)
    : ComProtocol(std::move(stream), type, 1) {
  m_nAddress = address & 0xFF;
}

MsgResult BrenmoorProtocol::ReportError(std::optional<std::string_view> prefix, MsgButtons buttons, MsgIcon icon) {
  if (m_pStream->m_nStatus == port_status::kRejected) {
    return ShowMessage(JoinErrorText(prefix ? *prefix : "Command Rejected - ", DeviceErrorText()), buttons, icon);
  }
  return m_pStream->ReportError(prefix, buttons, icon);
}
