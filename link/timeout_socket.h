// A TCP socket whose connect, send and receive wait with deadlines on the steady clock.
// The socket blocks only in a receive, for a glance at most: its receive time-out, the
// shortest the kernel keeps, while the link wait allows the thread to block that long
// (PlanNow, link_wait.h). The glance is counted at the length the kernel really gives it,
// not at the time-out asked for: the time-out rounded up to whole ticks and one tick more,
// raised by the glances that ran out longer (ReceiveGlance, glance_plan.h). A glance that
// no longer fits in what is left of the frame gets a new frame from a pass of the loop
// while it fits in one (RunPass), and is left to the link wait's poll otherwise. A call that cannot go on
// at once waits through the link wait, which keeps the user interface alive meanwhile,
// and tries again. A reply that is already there, or comes within the glance, costs one
// receive and no wait. A call made from inside the wait while another is waiting on the
// same socket fails with EINPROGRESS.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "link/glance_plan.h"

class TimeoutSocket {
 public:
  TimeoutSocket(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout)
      : m_nConnectTimeout(connectTimeout), m_nReceiveTimeout(receiveTimeout) {}
  ~TimeoutSocket();
  TimeoutSocket(const TimeoutSocket&) = delete;
  TimeoutSocket& operator=(const TimeoutSocket&) = delete;

  // Resolves host (a dotted address or a name) and connects. Returns 0 or an errno value
  // (ETIMEDOUT when the deadline passed).
  int Connect(const std::string& host, int port);

  // Sends all of the data within the receive time-out. Returns the count, or -1.
  int Send(const char* data, int length);

  // One receive of up to length bytes: the count, 0 when the peer closed, -1 on a failure
  // or a time-out (LastError says which). The wait ends at the receive time-out or at
  // `deadline` when that comes first, and early (ECANCELED) once `cancelled` says so.
  int Receive(char* buffer, int length,
              std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt,
              const std::function<bool()>& cancelled = {});

  // Drops every byte that has arrived. False when the peer has closed or the socket failed.
  bool Discard();
  // True when the peer has closed or the socket failed, found without waiting and without
  // taking a byte.
  bool PeerGone();

  void Close();
  bool IsBusy() const { return busy_; }
  int LastError() const { return lastError_; }

  std::chrono::milliseconds m_nConnectTimeout;
  std::chrono::milliseconds m_nReceiveTimeout;

 private:
  // After a send or receive that failed with errno: true to try again (it was
  // interrupted, or the socket became ready within the deadline), false with lastError_
  // set (ETIMEDOUT, ECANCELED, EBADF when the socket was closed meanwhile, or the error).
  bool RetryAfter(short events, std::chrono::steady_clock::time_point deadline,
                  const std::function<bool()>& cancelled);
  // Waits through the link wait until the socket is ready, or the deadline passes: false
  // with lastError_ set when the wait was cancelled or the socket closed meanwhile.
  bool WaitFor(short events, std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled);
  int Refuse();

  int fd_ = -1;
  // How long a receive may block on the connected socket before it times out.
  ReceiveGlance glance_;
  bool busy_ = false;
  int lastError_ = 0;
};
