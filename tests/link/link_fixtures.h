// Small helpers shared by the link tests.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/profile.h"
#include "link/com_protocol.h"
#include "link/link_timeouts.h"
#include "link/mini_protocol.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"

using namespace std::chrono_literals;

// A fresh in-memory profile for one test, mapping COM numbers to devices.
class ScopedProfile {
 public:
  ScopedProfile() { SetProfile(&profile_); }
  ~ScopedProfile() { SetProfile(nullptr); }
  void MapCom(int com, const std::string& device) {
    profile_.WriteString("Comm", "COM" + std::to_string(com) + "_Device", device);
  }

 private:
  MemoryProfile profile_;
};

// Time-outs short enough that silence costs a tenth of a second.
inline LinkTimeouts ShortTimeouts() {
  LinkTimeouts t;
  t.connect = 300ms;
  t.receive = 150ms;
  t.serialByte = 150ms;
  return t;
}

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
  p->m_nAddress = address;
  return p;
}
