// A TCP socket whose connect, send and receive wait with deadlines on the steady clock.
// Once connected the socket blocks, with send and receive time-outs of at most 50 ms: a
// wait is a plain blocking call that gives up at the end of each slice, runs the event
// pump (so the user interface stays alive) and tries again until its deadline. A reply
// that is already there costs one receive and no more. A call made from inside the pump
// while another is waiting on the same socket fails with EINPROGRESS.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class TimeoutSocket {
 public:
  static constexpr std::chrono::milliseconds kPollSlice{50};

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

  void Close();
  bool IsBusy() const { return busy_; }
  int LastError() const { return lastError_; }

  std::chrono::milliseconds m_nConnectTimeout;
  std::chrono::milliseconds m_nReceiveTimeout;

 private:
  enum class Wait { kReady, kTimedOut, kFailed };
  // The connect's wait: polls in slices, with the event pump between them.
  Wait WaitFor(short events, std::chrono::steady_clock::time_point deadline);
  // Sets the socket's time-out for blocking calls (SO_RCVTIMEO or SO_SNDTIMEO) to the
  // slice, or to what is left of the deadline when that is shorter. A system call only
  // when the value changes: in a steady run of replies it never does.
  bool SetSlice(int option, std::chrono::steady_clock::time_point now,
                std::chrono::steady_clock::time_point deadline);
  // After a blocking send or receive that failed with errno: true to try again (it was
  // interrupted, or its slice ended and the pump has run), false with lastError_ set.
  bool RetryAfter(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled);
  int Refuse();

  int fd_ = -1;
  std::chrono::microseconds receiveSlice_{0};  // the socket's SO_RCVTIMEO and SO_SNDTIMEO
  std::chrono::microseconds sendSlice_{0};
  bool busy_ = false;
  int lastError_ = 0;
};
