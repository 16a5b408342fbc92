// A real FTP server for tests: /usr/bin/python3 with pyftpdlib on an ephemeral loopback
// port, serving a temporary folder of its own, with the user "Tolvane" and the access
// code as password. While it lives, TOLVANE_FTP_PORT points the program at it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/temp_dir.h"

struct FtpServerOptions {
  std::string password = "4321";
  bool anonymous = false;            // also accept "anonymous" with any password
  bool make_config_folder = true;    // "CONFIG/" exists in the served folder
  bool refuse_store = false;         // every STOR is answered "553 Could not create file."
  int throttle_bytes_per_second = 0; // slow data connections (0: full speed)
  // Where the throttle sits. kLink: a small receive buffer on the server's data socket, so
  // the client's bytes are acknowledged at the throttle's pace. kReader: the server's
  // kernel takes and acknowledges them at once, and the server reads them at that pace.
  enum class Throttle { kLink, kReader };
  Throttle throttle_where = Throttle::kLink;
  // SO_RCVBUF of the server's data sockets (0: the kernel's own, or 1024 for kLink). A
  // small one makes the server's kernel hold back its window updates until the reader has
  // freed a good part of it, so a steady reader looks silent for seconds at a time.
  int receive_buffer = 0;
  // kCloseThenRefuse: the connection closes and every later one is closed at once.
  enum class Dele { kNormal, kDelayed, kRefused, kCloseConnection, kCloseThenRefuse };
  Dele dele = Dele::kNormal;         // how DELE is answered
  int dele_delay_ms = 0;             // for kDelayed
  // kDiscard reads a STOR's bytes and drops them; kUnread closes its data connection
  // unread. Both answer 226 and keep no file. kStall stops reading its data connection
  // and never answers. kUnanswered gets no reply at all. kSlow reads the bytes at once and
  // keeps them, but answers 226 only a second per 1000 bytes later, as a controller that
  // writes them to its flash. kBreakOff keeps the first store_break_after bytes, then
  // closes the data connection and answers 426; with more on the way that is a reset.
  // kBreakOffGracefully only ends its side (a FIN) and leaves the rest unread.
  enum class Store { kNormal, kDiscard, kUnread, kStall, kUnanswered, kSlow, kBreakOff, kBreakOffGracefully };
  Store store = Store::kNormal;
  int store_break_after = 4096;
  std::string transfer_end_reply{};  // sent in place of every 226, e.g. "452 ..."
  bool no_size = false;              // SIZE answered "502 Command not implemented."
  // kEndless sends zeros for ever; kTrickle sends the file 2 bytes every 1.5 s.
  enum class Retr { kNormal, kEndless, kTrickle };
  Retr retr = Retr::kNormal;
  int auth_failed_delay_ms = 50;     // how late a refused login hears its 530
};

class FtpServer {
 public:
  explicit FtpServer(const FtpServerOptions& options = {});
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  bool Running() const { return port_ > 0; }
  // Why it did not start, with the server's own output.
  const std::string& Error() const { return error_; }
  int port() const { return port_; }
  const std::string& password() const { return options_.password; }
  std::string Root() const { return root_.path() + "/files"; }
  std::string PathOf(const std::string& remote) const { return root_.path() + "/files/" + remote; }

  // Files of the served folder, by their remote path ("CONFIG/TRANSRPT.CFG").
  void Put(const std::string& remote, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Get(const std::string& remote) const;
  bool Exists(const std::string& remote) const;

 private:
  FtpServerOptions options_;
  TempDir root_;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
  std::string error_;
  std::string old_port_env_;
  bool had_port_env_ = false;
};
