// The byte port under a command protocol: a serial line or a TCP connection. A port is
// opened by its constructor and never reopened; one that failed stays not open and every
// operation on it returns 0, so the owner builds a new one to retry.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/message_service.h"

// Read's terminator for "exactly this many bytes".
inline constexpr int kReadCount = -1;

// Whether a line is in step with its controller, which answers every command with one
// reply, in order: the reply of each command sent on it has been taken, or may still come.
struct LineStep {
  // The reply of a command whose reader did not take it (the user stopped the wait, or it
  // timed out) may still come until then. Before the next command the line waits for it
  // and drops it, so that it never answers a later command.
  std::optional<std::chrono::steady_clock::time_point> owedUntil;
  // An owed reply did not come in its time and may come yet: a rejection is not taken at
  // once as the answer of a command whose own reply would repeat it.
  bool doubtful = false;
};

class ComStream {
 public:
  virtual ~ComStream() = default;
  ComStream(const ComStream&) = delete;
  ComStream& operator=(const ComStream&) = delete;

  // Sends all of data. Returns the count sent, or 0: on failure (status 6) or when the
  // port is not open (status unchanged).
  virtual int Write(std::string_view data) = 0;

  // Reads into buffer[0, length). terminator kReadCount asks for a count of bytes (a
  // network port returns what arrived first); 0-127 asks for bytes up to and including
  // that byte. Returns the number stored, or 0 with m_nStatus set (unchanged when the
  // port is not open). The buffer is not NUL-terminated.
  virtual int Read(char* buffer, int length, int terminator) = 0;

  // Flushes written data; discards received data not yet read.
  virtual void Flush() = 0;
  virtual void PurgeInput() = 0;
  // Closes a port whose far end has already gone (a controller restarted since the last
  // exchange), so that the next check opens the link afresh instead of finding out with
  // a command that is lost. Sends, waits for and takes nothing.
  virtual void CloseIfHungUp() {}

  // The line's step: shared by every port on one serial line; a connection's own on TCP/IP.
  virtual LineStep& Step() { return step_; }
  // Whether a read or write waits on the line now, so that another call would be refused.
  virtual bool InUse() const { return false; }

  // One line for the status bar, with the unit address a serial line shows.
  virtual std::string Describe(int address) const = 0;
  virtual bool IsNetwork() const = 0;
  // The line the port runs on (line_hold.h); empty for one that no other port can share.
  virtual std::string LineKey() const { return {}; }

  // The wait for one byte (serial) or one receive (network).
  virtual std::chrono::milliseconds ReadTimeout() const = 0;
  virtual void SetReadTimeout(std::chrono::milliseconds timeout) = 0;
  // The longest a whole reply may take from its command: the receive time-out on a
  // network; on a line, the byte time-out and the time the line needs for a full reply.
  virtual std::chrono::milliseconds ReplyTimeout() const { return ReadTimeout(); }

  // Limits for the reads of one reply, set by the protocol while it reads one: no read
  // waits past the deadline, and a wait ends early (status 7) once `cancelled` says so.
  // Both are asked between slices of a wait.
  std::optional<std::chrono::steady_clock::time_point> m_replyDeadline;
  std::function<bool()> m_cancelled;
  bool WaitCancelled() const { return m_cancelled && m_cancelled(); }

  // Shows the last status in a message box and returns the button pressed. Without a
  // prefix the box names the port. Status 6 shows the system's text for the error saved
  // at the failure in a box of its own and answers Abort.
  MsgResult ReportError(std::optional<std::string_view> prefix, MsgButtons buttons,
                        MsgIcon icon = MsgIcon::None);

  bool IsOpen() const { return m_nState == 1; }

  // The text of the last status; a port that could not open says which device and why.
  std::string StatusText() const;

  int m_nStatus = 0;       // row of PortStatusText
  int m_nState = 0;        // 0 not open, 1 open
  int m_nPort = 0;         // COM number (serial) or TCP port number (network)
  int m_nSystemError = 0;  // errno of the last status-6 failure
  // Why the port did not open: "<device>: <system's reason>"; empty when it opened or
  // when there is nothing to say beyond the status.
  std::string m_strOpenFailure;
  bool m_bOpenDenied = false;  // the system refused the user the device

 protected:
  ComStream() = default;

  // Records a failure: the status, and for status 6 the system error behind it.
  void Fail(int status, int systemError = 0);

 private:
  LineStep step_;
};

// The "%1 - %2" message of a failed command: prefix, a dash, the reason.
std::string JoinErrorText(std::string_view prefix, std::string_view reason);
