#include "link/mini_protocol.h"

#include "link/port_status.h"

MiniProtocol::MiniProtocol(int comNumber, const LineSettings& settings)
    : TerminalProtocol(comNumber, settings, kMiniProtocolType) {
  SetMiniFraming();
}

MiniProtocol::MiniProtocol(std::unique_ptr<ComStream> stream, int address)
    : TerminalProtocol(std::move(stream), kMiniProtocolType, address) {
  SetMiniFraming();
}

void MiniProtocol::SetMiniFraming() {
  m_strStart = std::string(1, kStx);
  m_strEnd = std::string(1, kEtx);
  m_chTerminator = kEtx;
}

std::optional<std::string> MiniProtocol::SendCommand(std::string_view command) {
  std::string frame;
  if (!BuildFrame(command, frame) || !PrepareLine()) return std::nullopt;
  if (m_pStream->Write(frame) == 0) return std::nullopt;
  // The block check covers everything after the STX; it goes out even when it is 0.
  const char trailer[3] = {static_cast<char>(ComputeLrc(std::string_view(frame).substr(1))), 0x7F, 0x00};
  if (m_pStream->Write(std::string_view(trailer, 3)) == 0) return std::nullopt;
  frame.append(trailer, 3);
  ExpectReplyTo(command);
  return frame;
}

int MiniProtocol::ReadFrame(std::string& reply) {
  reply.clear();
  if (int status = AwaitStart()) return status;
  // The body up to and including ETX, leaving room for the two bytes after it.
  int n = m_pStream->Read(reply_.data() + 1, kReplyBufferSize - 3, kEtx);
  if (n <= 0) return ReadFailure();
  const int etx = n;  // reply_[etx] is the ETX
  if (m_pStream->Read(reply_.data() + etx + 1, 2, kReadCount) <= 0) return ReadFailure();
  const std::string_view body(reply_.data() + 1, static_cast<size_t>(n));
  if (ComputeLrc(body) != static_cast<std::uint8_t>(reply_[etx + 1])) {
    return SetStatus(port_status::kProtocol);
  }
  return FinishReply(etx, reply);
}
