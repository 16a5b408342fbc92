// One FTP control connection to a server, step by step: log in, change, read or make a
// directory, delete a file, get or put a file, close. Every failure comes back as an
// internet error number with its text and the server's last reply, so callers report
// them the way the program always has. This is the program's only use of libcurl, which
// is loaded and initialised by the first transfer, not at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ftp_reply.h"

// Internet error numbers the program reports ("Internet Exception Error %d").
namespace internet_error {
inline constexpr int kNone = 0;
inline constexpr int kTimeout = 12002;            // no answer within the time-out
inline constexpr int kExtendedError = 12003;      // the server answered with an error reply
inline constexpr int kInternalError = 12004;      // anything else; the text says what
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kIncorrectPassword = 12014;  // the login was refused
inline constexpr int kOperationCancelled = 12017;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;  // the server closed the connection
inline constexpr int kConnectionReset = 12031;
}  // namespace internet_error

// Loads and sets up the transfer library (libcurl) if that has not been done; true when
// it is ready, else false with the reason in *error. The user-interface thread calls it
// before it starts a transfer thread; a connection opened without it does the same.
bool PrepareFileTransfers(std::string* error);

// The text of an internet error number (empty for kNone).
std::string InternetErrorText(int code);

// The FTP port: 21, or TOLVANE_FTP_PORT when a test sets it.
int FtpDefaultPort();

struct FtpError {
  int code = internet_error::kNone;
  std::string message;   // InternetErrorText(code), with the server's reply for a refused login
  std::string response;  // the server's last reply when the failure came with one, else empty
  bool local = false;    // the sink or the source stopped the step (a local file failed)
  bool at_login = false; // a time-out after the server's greeting: the login went unanswered
  bool deadline = false; // a copy that ran past its overall deadline
  bool Failed() const { return code != internet_error::kNone; }
};

struct FtpSettings {
  std::string server;  // host name or "%d.%d.%d.%d"
  int port = 21;
  std::string user;
  std::string password;  // sent as the login password, never in a URL
  bool passive = false;  // the program's sessions use active mode
  // 0 leaves libcurl's own limits.
  long connect_timeout_ms = 0;
  long receive_timeout_ms = 0;  // replies, and data that stops coming
  long send_timeout_ms = 0;     // data that stops going
  // How long the login's reply may take once the server has greeted us: servers answer
  // a wrong password late on purpose, and that answer must not pass for silence.
  long login_timeout_ms = 20000;
  // The longest one Get or Put may take however the data trickles (0: no limit).
  long transfer_deadline_ms = 0;
  // Asked often while a step waits; true ends the step with kOperationCancelled.
  std::function<bool()> cancelled;
};

// The deadline a Put of `size` bytes runs under: the settings' deadline, raised so that a
// server still reading at the slowest rate an upload waits for gets the whole file and
// its final reply in time (0 stays no limit).
long UploadDeadlineMs(const FtpSettings& settings, uint64_t size);

class FtpConnection {
 public:
  FtpConnection();
  ~FtpConnection();
  FtpConnection(const FtpConnection&) = delete;
  FtpConnection& operator=(const FtpConnection&) = delete;

  // Connects and logs in; the current directory is the login folder.
  bool Open(const FtpSettings& settings, FtpError* error);
  bool IsOpen() const { return handle_ != nullptr; }
  // Sends QUIT when it can and drops the connection.
  void Close();

  // `dir` is "/"-separated and relative to the login folder; "" is the login folder.
  bool SetCurrentDirectory(const std::string& dir, FtpError* error);
  const std::string& CurrentDirectory() const { return cwd_; }
  // The server's own name for its current directory (PWD).
  bool GetServerDirectory(std::string* dir, FtpError* error);
  bool CreateDirectory(const std::string& dir, FtpError* error);
  bool Remove(const std::string& name, FtpError* error);

  // Binary transfers of `name` in the current directory. The sink takes each piece as it
  // arrives and returns false to stop (a local write failure: the step then fails with
  // FtpError::local set). The source fills the buffer and returns the count, 0 at the
  // end, or -1 for a local read failure.
  using Sink = std::function<bool(const uint8_t* data, std::size_t size)>;
  using Source = std::function<long(uint8_t* buffer, std::size_t size)>;
  bool Get(const std::string& name, const Sink& sink, FtpError* error);
  bool Put(const std::string& name, uint64_t size, const Source& source, FtpError* error);

  // The server's answer to SIZE for `name` in the current directory, with its text (line
  // ends removed). False only when the step itself failed (no answer, connection lost);
  // a refusal is a reply like any other.
  bool QuerySize(const std::string& name, FtpSizeReply* reply, std::string* text, FtpError* error);

  // Time-outs for the following steps (0: libcurl's own).
  void SetReceiveTimeout(long ms) { settings_.receive_timeout_ms = ms; }
  void SetSendTimeout(long ms) { settings_.send_timeout_ms = ms; }
  long ReceiveTimeout() const { return settings_.receive_timeout_ms; }
  long SendTimeout() const { return settings_.send_timeout_ms; }
  const FtpSettings& Settings() const { return settings_; }

  // The server's last complete reply, line ends included.
  const std::string& LastResponse() const { return last_response_; }

 private:
  struct Step;
  bool Perform(Step& step, FtpError* error);
  std::string UrlOf(const std::string& dir, const std::string& name) const;
  void OnReplyLine(const char* data, std::size_t size);

  int replies_in_step_ = 0;  // complete replies heard in the running step
  void* handle_ = nullptr;  // the libcurl easy handle; one handle keeps one connection
  FtpSettings settings_;
  std::string cwd_;
  FtpReplyReader replies_;
  std::string last_response_;  // the last complete reply
  friend struct FtpCallbacks;
};

// After a Put of `sent` bytes: whether the server holds `name` whole, asked with SIZE. A
// server without SIZE is taken at its word (true); a different size, a refusal or no
// answer is false with the reason in *why.
bool ServerStoredWhole(FtpConnection& connection, const std::string& name, uint64_t sent, std::string* why);

// A reply without its line ends.
std::string ReplyLine(const std::string& reply);
