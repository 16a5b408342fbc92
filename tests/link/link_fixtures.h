// Small helpers shared by the link tests.
#pragma once

#include <sys/ioctl.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "foundation/profile.h"
#include "link/com_protocol.h"
#include "link/link_timeouts.h"
#include "link/mini_protocol.h"
#include "link/serial_port.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/scoped_profile.h"
#include "support/short_timeouts.h"

using namespace std::chrono_literals;

// Waits until bytes sent to a serial port have reached its input queue, so that a purge
// that follows sees them.
inline bool WaitForSerialInput(ComStream* stream) {
  // dynamic_cast yields null for any stream that is not a SerialPort, such as a TCPPort, so the
  // helper returns false at once instead of polling a descriptor it cannot reach.
  auto* serial = dynamic_cast<SerialPort*>(stream);
  if (!serial) return false;
  // Asks FIONREAD up to 400 times, 5 ms apart, so about 2 s in all; the first poll that finds even
  // one queued byte returns true.
  for (int i = 0; i < 400; ++i) {
    int pending = 0;
    if (ioctl(serial->m_hPort, FIONREAD, &pending) == 0 && pending > 0) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// The protocol takes ownership of the loopback stream; `mini` picks the minicomputer framing,
// otherwise the terminal framing.
inline std::unique_ptr<ComProtocol> MakeTcpProtocol(bool mini, int port, int address = 1) {
  auto stream = std::make_unique<TCPPort>("127.0.0.1", port);
  if (mini) return std::make_unique<MiniProtocol>(std::move(stream), address);
  return std::make_unique<TerminalProtocol>(std::move(stream), kTerminalProtocolType, address);
}

inline std::unique_ptr<ComProtocol> MakeSerialProtocol(bool mini, int com, int address = 1) {
  LineSettings settings;
  std::unique_ptr<TerminalProtocol> p;
  if (mini) p = std::make_unique<MiniProtocol>(com, settings);
  else p = std::make_unique<TerminalProtocol>(com, settings, kTerminalProtocolType);
  // The serial constructors take no address, so it is set afterwards.
  p->m_nAddress = address;
  return p;
}
