// Minicomputer framing: STX, two address digits, the command, ETX, then the block check
// (XOR of everything after STX up to and including ETX), 0x7F and 0x00 in a second write.
// A reply carries the same block check and one more byte.
#pragma once

#include "link/terminal_protocol.h"

class MiniProtocol : public TerminalProtocol {
 public:
  // Serial form: unit address 1 until the owner sets m_nAddress.
  MiniProtocol(int comNumber, const LineSettings& settings);
  // Over a port built by the caller.
  MiniProtocol(std::unique_ptr<ComStream> stream, int address);

  std::optional<std::string> SendCommand(std::string_view command) override;
  int ReadFrame(std::string& reply) override;

 private:
  void SetMiniFraming();
};
