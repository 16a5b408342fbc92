#include "link/tcp_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/line_hold.h"
#include "link/link_timeouts.h"
#include "link/port_status.h"

namespace {

// How soon after a receive that emptied the socket a purge may take it as still empty. A
// command that follows the reply before it at once (a walk through a document's codes)
// comes well within it; a reply owed to a command that gave up is waited for by the
// protocol, and anything else that comes after a reply (the rest of a report, noise) is
// dropped by the purge of any command that comes later than this.
constexpr auto kJustDrained = std::chrono::milliseconds(1);

}  // namespace

TCPPort::TCPPort(const std::string& host, int port) : m_strHost(host), input_(4096) {
  m_nPort = port;
  const LinkTimeouts& timeouts = GetLinkTimeouts();
  m_pSocket = std::make_unique<TimeoutSocket>(timeouts.connect, timeouts.receive);
  int error = m_pSocket->Connect(host, port);
  if (error == 0) {
    m_nState = 1;
    m_nStatus = port_status::kOk;
  } else {
    m_nStatus = port_status::kCannotOpen;
    m_nSystemError = error;
  }
}

TCPPort::~TCPPort() = default;

void TCPPort::MarkClosed() {
  m_nState = 0;
  drained_ = false;
  m_pSocket->Close();
  inputPos_ = inputEnd_ = 0;
}

int TCPPort::Write(std::string_view data) {
  if (!IsOpen()) return 0;
  if (data.empty()) return 0;
  int n = m_pSocket->Send(data.data(), static_cast<int>(data.size()));
  drained_ = false;  // a reply is on its way
  if (n < 0) {
    int error = m_pSocket->LastError();
    Fail(port_status::kReceive, error);
    // A refused nested call leaves the connection as it was; after any other failure the
    // stream may hold part of a frame, so the link is rebuilt.
    if (error != EINPROGRESS) MarkClosed();
    return 0;
  }
  return n;
}

bool TCPPort::Fill() {
  int n = m_pSocket->Receive(input_.data(), static_cast<int>(input_.size()), m_replyDeadline, m_cancelled);
  if (n > 0) {
    inputPos_ = 0;
    inputEnd_ = static_cast<size_t>(n);
    // A receive that did not fill the buffer took all the socket held.
    drained_ = inputEnd_ < input_.size();
    drainedAt_ = std::chrono::steady_clock::now();
    return true;
  }
  drained_ = false;
  Fail(port_status::kTimeout);
  int error = n == 0 ? 0 : m_pSocket->LastError();
  if (n == 0 || (error != ETIMEDOUT && error != EINPROGRESS && error != ECANCELED)) MarkClosed();
  return false;
}

int TCPPort::Read(char* buffer, int length, int terminator) {
  if (!IsOpen()) return 0;
  if (!buffer || length < 1) {
    Fail(port_status::kProtocol);
    return 0;
  }
  if (terminator == kReadCount) {
    // Whatever arrived first, up to the length.
    if (inputPos_ == inputEnd_ && !Fill()) return 0;
    size_t n = std::min(static_cast<size_t>(length), inputEnd_ - inputPos_);
    std::memcpy(buffer, input_.data() + inputPos_, n);
    inputPos_ += n;
    return static_cast<int>(n);
  }
  // Up to and with the terminator, a buffered run at a time; a terminator outside the
  // byte range never matches.
  const bool searchable = terminator >= 0 && terminator <= 0xFF;
  for (int count = 0; count < length;) {
    if (inputPos_ == inputEnd_ && !Fill()) return 0;
    const char* run = input_.data() + inputPos_;
    const size_t room = std::min(inputEnd_ - inputPos_, static_cast<size_t>(length - count));
    const void* hit = searchable ? std::memchr(run, terminator, room) : nullptr;
    const size_t take = hit ? static_cast<size_t>(static_cast<const char*>(hit) - run) + 1 : room;
    std::memcpy(buffer + count, run, take);
    inputPos_ += take;
    count += static_cast<int>(take);
    if (hit) return count;
  }
  Fail(port_status::kProtocol);
  return 0;
}

void TCPPort::PurgeInput() {
  // Inside a nested call the bytes belong to the wait that is under way.
  if (!IsOpen() || m_pSocket->IsBusy()) return;
  const bool leftOver = inputPos_ != inputEnd_;
  inputPos_ = inputEnd_ = 0;
  if (drained_ && !leftOver && std::chrono::steady_clock::now() - drainedAt_ < kJustDrained) return;
  drained_ = false;
  if (!m_pSocket->Discard()) {
    Fail(port_status::kTimeout);
    MarkClosed();
    return;
  }
  drained_ = true;
  drainedAt_ = std::chrono::steady_clock::now();
}

void TCPPort::CloseIfHungUp() {
  // Inside a nested call the socket belongs to the wait that is under way.
  if (!IsOpen() || m_pSocket->IsBusy()) return;
  if (m_pSocket->PeerGone()) MarkClosed();
}

std::string TCPPort::LineKey() const { return TcpLineKey(m_strHost, m_nPort); }

std::string TCPPort::Describe(int) const {
  if (!IsOpen()) return "Comm Not Enabled";
  return "TCP/IP: " + m_strHost + " : " + std::to_string(static_cast<unsigned>(m_nPort));
}
