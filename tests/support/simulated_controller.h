// A controller on its own thread for device tests. It speaks the terminal framing ("*",
// two address digits, text, CR LF) and the minicomputer framing (STX, digits, text, ETX,
// block check, one more byte), answering each command in the framing it came in, over a
// loopback TCP listener or the master side of a pseudo-terminal.
//
// It keeps program codes (value text and security level by folder code and code number),
// the firmware checksum and the MAC address (program code SY 103), and answers "PV", "XV",
// "PC", "XC", "GP" and "LO"; "EQ" with its status flags and "PT" with a report that
// follows the reply unframed; and the log commands of its event, audit and transaction
// logs (Logs(), simulated_logs.h). Other commands are added with SetHandler. Faults are scripted
// per command; every decoded command is recorded so that tests assert exact sequences.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/simulated_logs.h"

class PseudoTerminal;

struct ProgramCode {
  std::string value;
  int level = 0;
};

class SimulatedController {
 public:
  enum class FaultKind {
    kSilent,            // no reply
    kNoiseBeforeStart,  // bytes without a start byte, then the reply
    kOmitCr,            // terminal reply without its CR
    kBadBlockCheck,     // minicomputer reply with a wrong block check
    kShortReply,        // a reply too short to hold the address digits
    kDropConnection,    // the connection closes without a reply (TCP; silence on a line)
    kReject,            // "NO" and the error number instead of the reply, after the delay
    kRawReply,          // these bytes instead of the framed reply
    kLateReply,         // the reply, after a delay
    kTrickle,           // these bytes one at a time, `delay` apart, instead of the reply
    kReplyThenDrop,     // the reply, then the connection closes (TCP)
  };
  struct Fault {
    FaultKind kind = FaultKind::kSilent;
    int error = 0;
    std::string bytes;
    std::chrono::milliseconds delay{0};
    std::string match;  // applies to the next command beginning with this; empty: any
  };
  static Fault Of(FaultKind kind) {
    Fault f;
    f.kind = kind;
    return f;
  }
  static Fault Silent() { return Of(FaultKind::kSilent); }
  static Fault NoiseBeforeStart() { return Of(FaultKind::kNoiseBeforeStart); }
  static Fault OmitCr() { return Of(FaultKind::kOmitCr); }
  static Fault BadBlockCheck() { return Of(FaultKind::kBadBlockCheck); }
  static Fault ShortReply() { return Of(FaultKind::kShortReply); }
  static Fault DropConnection() { return Of(FaultKind::kDropConnection); }
  static Fault Reject(int error, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    Fault f = Of(FaultKind::kReject);
    f.error = error;
    f.delay = delay;
    return f;
  }
  static Fault RawReply(std::string bytes) {
    Fault f = Of(FaultKind::kRawReply);
    f.bytes = std::move(bytes);
    return f;
  }
  static Fault Trickle(std::string bytes, std::chrono::milliseconds gap) {
    Fault f = Of(FaultKind::kTrickle);
    f.bytes = std::move(bytes);
    f.delay = gap;
    return f;
  }
  static Fault ReplyThenDrop() { return Of(FaultKind::kReplyThenDrop); }
  static Fault LateReply(std::chrono::milliseconds delay) {
    Fault f = Of(FaultKind::kLateReply);
    f.delay = delay;
    return f;
  }

  // A command's reply text (beginning "NO" to reject it), or nothing for no reply. Runs on
  // the controller's thread without its lock held.
  using Handler = std::function<std::optional<std::string>(const std::string& command)>;

  SimulatedController();
  ~SimulatedController();
  SimulatedController(const SimulatedController&) = delete;
  SimulatedController& operator=(const SimulatedController&) = delete;

  // Starts on one transport. StartTcp listens on 127.0.0.1 (port 0: a free one) and returns
  // the port; StartPty returns the device path of the line.
  int StartTcp(int port = 0);
  std::string StartPty();
  void Stop();

  // Unit address that it answers; -1 (the default) answers every address.
  void SetAddress(int address);
  // The unit address its replies carry, whatever address was asked, as a controller that
  // answers with its own; -1 (the default) repeats the digits asked.
  void SetReplyAddress(int address);

  void SetCode(const std::string& folder, int number, std::string value, int level = 0);
  std::optional<ProgramCode> GetCode(const std::string& folder, int number) const;
  void SetFirmwareChecksum(std::uint32_t checksum);
  void SetMacAddress(const std::string& mac);
  // Whether "PC" and "XC" are accepted; when not, they are rejected with rejectError.
  void SetProgramModeAccess(bool allowed, int rejectError = 24);

  // The event, audit and transaction logs; safe to change while the controller runs.
  SimulatedLogs& Logs() { return logs_; }

  // "EQ" answers with six characters of four status flags each, '0' plus the flag bits
  // (so a character is '0' to '?'). These set or clear the bits of `mask` in character
  // `index`, now or when the `poll`-th "EQ" from now arrives (1: the next one).
  void SetStatusFlags(int index, unsigned mask, bool on);
  void ScheduleStatusFlags(int poll, int index, unsigned mask, bool on);
  int StatusPolls() const;
  // "PT" answers "PT", and these bytes follow the reply on the link as they are: at once,
  // or one at a time `gap` apart, as a slow printer port sends them.
  void SetReportOutput(std::string bytes, std::chrono::milliseconds gap = std::chrono::milliseconds(0));

  // Replaces or adds the answer to commands of this two-letter name.
  void SetHandler(const std::string& name, Handler handler);

  void AddFault(Fault fault);
  // The first queued fault that matches applies to the next command and is used up.
  void AddFaultFor(const std::string& commandPrefix, Fault fault);

  std::vector<std::string> Commands() const;
  void ClearCommands();
  bool WaitForCommands(size_t count, std::chrono::milliseconds timeout) const;
  int RepliesSent() const;
  bool WaitForReplies(int count, std::chrono::milliseconds timeout) const;
  int Connections() const;
  // Connections closed so far, by a scripted drop or by the peer.
  bool WaitForClosedConnections(int count, std::chrono::milliseconds timeout) const;

 private:
  struct Connection;
  struct Frame {
    bool mini = false;
    std::string address;  // the two digits as received
    std::string command;
  };

  void Run();
  void ReadFrom(Connection& c);
  void Feed(Connection& c, char byte);
  void Answer(Connection& c, const Frame& frame);
  std::optional<std::string> Dispatch(const std::string& command);
  std::optional<std::string> BuiltIn(const std::string& command);
  std::string StatusFlagReply();  // under mutex_
  bool Send(Connection& c, const std::string& bytes);
  bool SleepUnlessStopped(std::chrono::milliseconds delay);
  void CloseConnection(Connection& c);
  void Wake();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::pair<std::string, int>, ProgramCode> codes_;
  std::map<std::string, Handler> handlers_;
  std::deque<Fault> faults_;
  std::vector<std::string> commands_;
  std::uint32_t checksum_ = 0xC2041A43;
  int address_ = -1;
  int replyAddress_ = -1;
  bool programMode_ = true;
  int programModeError_ = 24;
  struct FlagChange {
    int poll;
    int index;
    unsigned mask;
    bool on;
  };
  unsigned char statusFlags_[6] = {};
  std::vector<FlagChange> flagChanges_;
  int statusPolls_ = 0;
  std::string report_;
  std::chrono::milliseconds reportGap_{0};
  int repliesSent_ = 0;
  int connections_ = 0;
  int closed_ = 0;
  SimulatedLogs logs_;

  // Owned by the controller's thread once it runs.
  std::vector<std::unique_ptr<Connection>> links_;
  int listener_ = -1;
  std::unique_ptr<PseudoTerminal> pty_;
  int wake_[2] = {-1, -1};
  bool stop_ = false;  // under mutex_
  std::thread thread_;
};
