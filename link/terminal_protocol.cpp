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

// The port's reply deadline while the object lives: one deadline for all the reads of a
// reply, however the peer trickles its bytes.
class ReplyDeadline {
 public:
  ReplyDeadline(ComStream& stream, std::chrono::steady_clock::time_point until) : stream_(stream) {
    stream_.m_replyDeadline = until;
  }
  ~ReplyDeadline() { stream_.m_replyDeadline.reset(); }
  ReplyDeadline(const ReplyDeadline&) = delete;
  ReplyDeadline& operator=(const ReplyDeadline&) = delete;

 private:
  ComStream& stream_;
};

// Whether a read's status says a frame came, good, rejected or malformed.
bool FrameCame(int status) {
  return status == port_status::kOk || status == port_status::kRejected || status == port_status::kProtocol;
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
  if (!PrepareLine()) return std::nullopt;
  if (m_pStream->Write(frame) == 0) return std::nullopt;
  ExpectReplyTo(command);
  return frame;
}

bool TerminalProtocol::PrepareLine() {
  // A port that is not open, or a call nested in a wait under way on the line, is refused
  // by the write.
  if (!m_pStream->IsOpen() || m_pStream->InUse()) return true;
  // A reply that an earlier command gave up on must not answer this one.
  if (m_pStream->Step().owedUntil && CatchUp() != port_status::kOk) return false;
  m_pStream->PurgeInput();
  return true;
}

int TerminalProtocol::CatchUp() {
  LineStep& step = m_pStream->Step();
  // Whatever frame comes is the owed one; the last rejection stays the last command's.
  echo_.clear();
  const int deviceError = m_nDeviceError;
  const auto until = *step.owedUntil;
  int status;
  {
    ReplyDeadline deadline(*m_pStream, until);
    std::string dropped;
    // A line gives up on a byte sooner than on a reply: it waits again until the reply's
    // time has run out.
    do {
      status = ReadFrame(dropped);
    } while (status == port_status::kTimeout && m_pStream->IsOpen() && !m_pStream->WaitCancelled() &&
             std::chrono::steady_clock::now() < until);
  }
  m_nDeviceError = deviceError;
  if (FrameCame(status)) {
    step = LineStep{};
    return port_status::kOk;
  }
  if (!m_pStream->IsOpen() || m_pStream->WaitCancelled()) return status;
  // Its time has run out; should it come yet, a command whose reply is matched still
  // tells it from its own.
  step.owedUntil.reset();
  step.doubtful = true;
  return port_status::kOk;
}

void TerminalProtocol::ExpectReplyTo(std::string_view command) {
  // Program-code replies repeat the command word, folder code and code number.
  static constexpr std::size_t kEchoLength = 9;  // "PV CF 102"
  const std::string_view word = command.substr(0, 3);
  const bool echoed = word == "PV " || word == "XV " || word == "PC " || word == "XC ";
  echo_ = echoed && command.size() >= kEchoLength ? std::string(command.substr(0, kEchoLength)) : std::string();
  replyDeadline_ = std::chrono::steady_clock::now() + m_pStream->ReplyTimeout();
  // Owed until it is taken.
  m_pStream->Step().owedUntil = replyDeadline_;
}

void TerminalProtocol::NoteReplyEnd(int status) {
  LineStep& step = m_pStream->Step();
  if (!step.owedUntil) return;
  if (FrameCame(status) || !m_pStream->IsOpen()) {
    step.owedUntil.reset();
    return;
  }
  // Stopped or timed out, the reply may come yet, late as a slow controller's is: it is
  // given one more reply time past its own.
  step.owedUntil = *step.owedUntil + m_pStream->ReplyTimeout();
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
  int status;
  {
    ReplyDeadline deadline(*m_pStream, replyDeadline_ ? *replyDeadline_
                                                      : std::chrono::steady_clock::now() + m_pStream->ReplyTimeout());
    status = ReadReply(reply);
  }
  NoteReplyEnd(status);
  return status;
}

int TerminalProtocol::ReadReply(std::string& reply) {
  LineStep& step = m_pStream->Step();
  std::optional<int> held;  // the device error of a rejection held back
  for (;;) {
    reply.clear();
    const int status = ReadFrame(reply);
    if (status == kForeignReply) {
      // An earlier command's reply: whatever the line owed has come.
      step.doubtful = false;
      continue;
    }
    // A controller answers in order, so once this command's own reply has come nothing
    // owed can follow it. A rejection carries no command: one that may be owed to an
    // earlier command is held back while this command's own reply may still follow.
    if (!echo_.empty() && step.doubtful && FrameCame(status)) {
      step.doubtful = false;
      if (status == port_status::kRejected && !held) {
        held = m_nDeviceError;
        continue;
      }
    }
    // Nothing followed the rejection within the reply's time: it was this command's.
    if (held && status == port_status::kTimeout && m_pStream->IsOpen() && !m_pStream->WaitCancelled()) {
      m_nDeviceError = *held;
      return SetStatus(port_status::kRejected);
    }
    return status;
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
