#include "link/timeout_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "link/busy_mark.h"
#include "link/event_pump.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TimeoutSocket::~TimeoutSocket() { Close(); }

void TimeoutSocket::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int TimeoutSocket::Refuse() {
  lastError_ = EINPROGRESS;
  return -1;
}

TimeoutSocket::Wait TimeoutSocket::WaitFor(short events, Clock::time_point deadline) {
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Wait::kTimedOut;
    pollfd p{fd_, events, 0};
    int r = poll(&p, 1, static_cast<int>(std::min(left, kPollSlice).count()));
    if (r > 0) return Wait::kReady;  // errors and hang-ups show on the next call
    if (r < 0 && errno != EINTR) {
      lastError_ = errno;
      return Wait::kFailed;
    }
    RunEventPump();
    if (fd_ < 0) {
      lastError_ = EBADF;
      return Wait::kFailed;
    }
  }
}

bool TimeoutSocket::SetSlice(int option, Clock::time_point now, Clock::time_point deadline) {
  using std::chrono::microseconds;
  microseconds slice = kPollSlice;
  const auto left = std::chrono::duration_cast<microseconds>(deadline - now);
  if (left < slice) slice = std::max(left, microseconds(1000));
  microseconds& current = option == SO_RCVTIMEO ? receiveSlice_ : sendSlice_;
  if (slice == current) return true;
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(slice.count() / 1000000);
  tv.tv_usec = static_cast<suseconds_t>(slice.count() % 1000000);
  if (setsockopt(fd_, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
    lastError_ = errno;
    return false;
  }
  current = slice;
  return true;
}

int TimeoutSocket::Connect(const std::string& host, int port) {
  if (busy_) {
    Refuse();
    return lastError_;
  }
  BusyMark mark(busy_);
  Close();

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    lastError_ = EHOSTUNREACH;
    return lastError_;
  }
  fd_ = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    lastError_ = errno;
    freeaddrinfo(found);
    return lastError_;
  }
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // frames go out in one or two small writes
  int r = connect(fd_, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  if (r != 0 && errno != EINPROGRESS) {
    lastError_ = errno;
    Close();
    return lastError_;
  }
  lastError_ = 0;
  if (r != 0) {
    switch (WaitFor(POLLOUT, Clock::now() + m_nConnectTimeout)) {
      case Wait::kTimedOut: lastError_ = ETIMEDOUT; break;
      case Wait::kFailed: break;
      case Wait::kReady: {
        int error = 0;
        socklen_t size = sizeof error;
        lastError_ = getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ? errno : error;
        break;
      }
    }
  }
  // Connected: from here on the socket blocks, one slice at a time.
  if (lastError_ == 0) {
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) lastError_ = errno;
  }
  receiveSlice_ = sendSlice_ = std::chrono::microseconds(0);
  if (lastError_ != 0) Close();
  return lastError_;
}

bool TimeoutSocket::RetryAfter(Clock::time_point deadline, const std::function<bool()>& cancelled) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    lastError_ = errno;
    return false;
  }
  // The slice ended with nothing done.
  RunEventPump();
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  if (cancelled && cancelled()) {
    lastError_ = ECANCELED;
    return false;
  }
  if (Clock::now() >= deadline) {
    lastError_ = ETIMEDOUT;
    return false;
  }
  return true;
}

int TimeoutSocket::Send(const char* data, int length) {
  if (busy_) return Refuse();
  BusyMark mark(busy_);
  if (fd_ < 0) {
    lastError_ = ENOTCONN;
    return -1;
  }
  const auto deadline = Clock::now() + m_nReceiveTimeout;
  int sent = 0;
  while (sent < length) {
    if (!SetSlice(SO_SNDTIMEO, Clock::now(), deadline)) return -1;
    ssize_t n = send(fd_, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
    if (n >= 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (!RetryAfter(deadline, {})) return -1;
  }
  return sent;
}

int TimeoutSocket::Receive(char* buffer, int length, std::optional<Clock::time_point> replyDeadline,
                           const std::function<bool()>& cancelled) {
  if (busy_) return Refuse();
  BusyMark mark(busy_);
  if (fd_ < 0) {
    lastError_ = ENOTCONN;
    return -1;
  }
  auto now = Clock::now();
  auto deadline = now + m_nReceiveTimeout;
  if (replyDeadline && *replyDeadline < deadline) deadline = *replyDeadline;
  for (;; now = Clock::now()) {
    // Past the deadline only what has already arrived is taken.
    const bool late = now >= deadline;
    if (!late && !SetSlice(SO_RCVTIMEO, now, deadline)) return -1;
    ssize_t n = recv(fd_, buffer, static_cast<size_t>(length), late ? MSG_DONTWAIT : 0);
    if (n >= 0) return static_cast<int>(n);
    if (late && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      lastError_ = ETIMEDOUT;
      return -1;
    }
    if (!RetryAfter(deadline, cancelled)) return -1;
  }
}

bool TimeoutSocket::Discard() {
  if (fd_ < 0) return false;
  char scratch[1024];
  while (true) {
    ssize_t n = recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
    if (n > 0) continue;
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    lastError_ = errno;
    return false;
  }
}
