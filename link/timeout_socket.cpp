#include "link/timeout_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "link/busy_mark.h"
#include "link/link_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets the shortest receive time-out the kernel keeps on a blocking socket, and returns
// how long a receive that times out with it may really block, or a negative length when
// the time-out cannot be set. The kernel keeps the time-out in whole ticks of its clock,
// rounded up (asked for 1 us, it keeps one tick: 4 ms at 250 Hz, and reads that back),
// and the timer that ends the wait fires on a tick boundary up to one tick later again.
std::chrono::microseconds SetShortestGlance(int fd) {
  const timeval asked{0, 1};
  timeval kept{};
  socklen_t size = sizeof kept;
  if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &asked, sizeof asked) != 0 ||
      getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kept, &size) != 0)
    return std::chrono::microseconds(-1);
  if (size != sizeof kept) {
    errno = EINVAL;
    return std::chrono::microseconds(-1);
  }
  const auto tick = std::chrono::seconds(kept.tv_sec) + std::chrono::microseconds(kept.tv_usec);
  return std::max<std::chrono::microseconds>(tick, std::chrono::microseconds(1)) * 2;
}

}  // namespace

TimeoutSocket::~TimeoutSocket() { Close(); }

void TimeoutSocket::Close() {
  if (fd_ < 0) return;
  GetLinkWait().Release(fd_);
  close(fd_);
  fd_ = -1;
}

int TimeoutSocket::Refuse() {
  lastError_ = EINPROGRESS;
  return -1;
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
    switch (GetLinkWait().Wait(fd_, POLLOUT, Clock::now() + m_nConnectTimeout, {})) {
      case LinkWait::Result::kReady: {
        if (fd_ < 0) {
          lastError_ = EBADF;
          break;
        }
        int error = 0;
        socklen_t size = sizeof error;
        lastError_ = getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ? errno : error;
        break;
      }
      default: lastError_ = ETIMEDOUT; break;
    }
  }
  if (lastError_ != 0) {
    Close();
    return lastError_;
  }
  // Connected, the descriptor blocks for a glance at most, and only in a receive that
  // asks for it: every other call says it must not wait.
  const std::chrono::microseconds glance =
      fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK) == 0 ? SetShortestGlance(fd_) : std::chrono::microseconds(-1);
  glance_ = ReceiveGlance(std::max(glance, std::chrono::microseconds(0)));
  if (glance.count() < 0) {
    lastError_ = errno;
    Close();
  }
  return lastError_;
}

bool TimeoutSocket::RetryAfter(short events, Clock::time_point deadline, const std::function<bool()>& cancelled) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    lastError_ = errno;
    return false;
  }
  return WaitFor(events, deadline, cancelled);
}

bool TimeoutSocket::WaitFor(short events, Clock::time_point deadline, const std::function<bool()>& cancelled) {
  const LinkWait::Result waited = GetLinkWait().Wait(fd_, events, deadline, cancelled);
  if (fd_ < 0) {  // closed by what ran during the wait
    lastError_ = EBADF;
    return false;
  }
  if (waited == LinkWait::Result::kCancelled) {
    lastError_ = ECANCELED;
    return false;
  }
  return true;  // ready, or late: the next call takes only what is there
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
    ssize_t n = send(fd_, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (Clock::now() >= deadline && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      lastError_ = ETIMEDOUT;
      return -1;
    }
    if (!RetryAfter(POLLOUT, deadline, {})) return -1;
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
  auto deadline = Clock::now() + m_nReceiveTimeout;
  if (replyDeadline && *replyDeadline < deadline) deadline = *replyDeadline;
  glance_.Receive();
  LinkWait& wait = GetLinkWait();
  while (true) {
    // While the thread may block for as long as a receive that times out really blocks,
    // the receive itself waits that glance for the reply, as a blocking client's does: one
    // call, where a try, a wait and a second try cost three. A glance that no longer fits
    // in what is left of the frame, but fits in a new one, gets a new one first.
    GlancePlan plan = wait.PlanNow(deadline, glance_.Length());
    if (plan.passFirst && wait.RunPass()) {
      if (fd_ < 0) {  // closed by what ran during the pass
        lastError_ = EBADF;
        return -1;
      }
      plan = wait.PlanNow(deadline, glance_.Length());
    }
    const bool glance = plan.kind == GlancePlan::Kind::kReceive && !plan.passFirst;
    // Otherwise, while the link wait's glance fits (a poll, whose time-out the kernel
    // keeps), it comes first: a poll and a receive, where a try before them makes three.
    if (plan.kind == GlancePlan::Kind::kPoll && !WaitFor(POLLIN, deadline, cancelled)) return -1;
    const auto start = Clock::now();
    ssize_t n = recv(fd_, buffer, static_cast<size_t>(length), glance ? 0 : MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    const int error = errno;
    // A glance that ran out shows how long one really lasts (the timer that ends it may
    // fire ticks late, and a busy machine adds its own delay).
    if (glance && (error == EAGAIN || error == EWOULDBLOCK))
      glance_.RanOut(std::chrono::ceil<std::chrono::microseconds>(Clock::now() - start));
    errno = error;
    // Past the deadline only what has already arrived is taken.
    if (Clock::now() >= deadline && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      lastError_ = ETIMEDOUT;
      return -1;
    }
    if (!RetryAfter(POLLIN, deadline, cancelled)) return -1;
  }
}

bool TimeoutSocket::PeerGone() {
  if (fd_ < 0) return true;
  char byte;
  while (true) {
    ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    if (n > 0) return false;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
    lastError_ = errno;
    return true;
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
