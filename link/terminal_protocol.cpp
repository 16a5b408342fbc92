#include "link/terminal_protocol.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "link/frame_check.h"
#include "link/port_status.h"

namespace {

// The number after "NO" as atoi reads it (blanks, a sign, digits up to the first other
// byte; 0 when there are none), held to the range of int instead of overflowing.
int ParseDeviceError(const char* p, const char* end) {
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

TerminalProtocol::TerminalProtocol(int comNumber, const LineSettings& settings, int type)
    : BrenmoorProtocol(comNumber, settings, type, 1), m_strStart("*"), m_strEnd("\r\n"), m_chTerminator('\n'),
      reply_(kReplyBufferSize) {}

TerminalProtocol::TerminalProtocol(const std::string& host, int port, int type, int address)
    : BrenmoorProtocol(host, port, type, address), m_strStart("*"), m_strEnd("\r\n"), m_chTerminator('\n'),
      reply_(kReplyBufferSize) {}

TerminalProtocol::TerminalProtocol(std::unique_ptr<ComStream> stream, int type, int address)
    : BrenmoorProtocol(std::move(stream), type, address), m_strStart("*"), m_strEnd("\r\n"), m_chTerminator('\n'),
      reply_(kReplyBufferSize) {}

int TerminalProtocol::SetStatus(int status) {
  m_pStream->m_nStatus = status;
  return status;
}

int TerminalProtocol::ReadFailure() const {
  int status = m_pStream->m_nStatus;
  return status != port_status::kOk ? status : port_status::kCannotOpen;
}

bool TerminalProtocol::BuildFrame(std::string_view command, std::string& frame) {
  // The whole address, never its low byte: 256 must not reach unit 00.
  const int address = m_nAddress;
  if (FrameRefusal(command, address)) {
    SetStatus(port_status::kTransmission);
    return false;
  }
  frame.clear();
  frame.reserve(m_strStart.size() + 2 + command.size() + m_strEnd.size());  // a short frame needs no heap
  frame += m_strStart;
  frame += static_cast<char>('0' + address / 10);
  frame += static_cast<char>('0' + address % 10);
  frame += command;
  frame += m_strEnd;
  return true;
}

std::optional<std::string> TerminalProtocol::SendCommand(std::string_view command) {
  std::string frame;
  if (!BuildFrame(command, frame)) return std::nullopt;
  // A reply that came after its command timed out must not answer this one.
  m_pStream->PurgeInput();
  if (m_pStream->Write(frame) == 0) return std::nullopt;
  ExpectReplyTo(command);
  return frame;
}

void TerminalProtocol::ExpectReplyTo(std::string_view command) {
  // Program-code replies repeat the command word, folder code and code number.
  static constexpr std::size_t kEchoLength = 9;  // "PV CF 102"
  const std::string_view word = command.substr(0, 3);
  const bool echoed = word == "PV " || word == "XV " || word == "PC " || word == "XC ";
  echo_ = echoed && command.size() >= kEchoLength ? std::string(command.substr(0, kEchoLength)) : std::string();
  replyDeadline_ = std::chrono::steady_clock::now() + m_pStream->ReplyTimeout();
}

int TerminalProtocol::AwaitStart() {
  const char start = m_strStart.empty() ? '\0' : m_strStart[0];
  for (int skipped = 0;; ++skipped) {
    if (skipped == kMaxSkippedBytes) return SetStatus(port_status::kProtocol);
    if (m_pStream->Read(reply_.data(), 1, kReadCount) != 1) return ReadFailure();
    if (reply_[0] == start) return 0;
  }
}

int TerminalProtocol::FinishReply(int textEnd, std::string& reply) {
  // The text starts after the start byte and the two address digits.
  if (textEnd < 3) return SetStatus(port_status::kProtocol);
  // The address digits are not compared with the address sent: over TCP/IP every command
  // goes to unit 01, and a controller answers with its own.
  const char* text = reply_.data() + 3;
  // The text is a C string on the controller: a NUL ends it.
  const char* end = std::find(text, static_cast<const char*>(reply_.data() + textEnd), '\0');
  if (end - text >= 2 && text[0] == 'N' && text[1] == 'O') {
    m_nDeviceError = ParseDeviceError(text + 2, end);
    return SetStatus(port_status::kRejected);
  }
  const std::string_view body(text, static_cast<std::size_t>(end - text));
  if (!echo_.empty() && (body.substr(0, echo_.size()) != echo_ || (body.size() > echo_.size() && body[echo_.size()] != ' ')))
    return kForeignReply;
  reply.assign(text, end);
  return SetStatus(port_status::kOk);
}

int TerminalProtocol::ReadResponse(std::string& reply) {
  reply.clear();
  // One deadline for the whole reply, however the peer trickles its bytes.
  struct DeadlineScope {
    ComStream& s;
    ~DeadlineScope() { s.m_replyDeadline.reset(); }
  } scope{*m_pStream};
  m_pStream->m_replyDeadline =
      replyDeadline_ ? *replyDeadline_ : std::chrono::steady_clock::now() + m_pStream->ReplyTimeout();
  for (;;) {
    const int status = ReadFrame(reply);
    if (status != kForeignReply) return status;
    reply.clear();
  }
}

int TerminalProtocol::ReadFrame(std::string& reply) {
  reply.clear();
  if (int status = AwaitStart()) return status;
  int n = m_pStream->Read(reply_.data() + 1, kReplyBufferSize - 1, static_cast<unsigned char>(m_chTerminator));
  if (n <= 0) return ReadFailure();
  // The text ends at the last CR of this reply.
  int cr = -1;
  for (int i = n; i >= 1; --i) {
    if (reply_[i] == '\r') {
      cr = i;
      break;
    }
  }
  if (cr < 0) return SetStatus(port_status::kProtocol);
  return FinishReply(cr, reply);
}
