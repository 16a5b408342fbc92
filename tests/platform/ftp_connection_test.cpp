// The FTP connection against a real server on loopback: each step, and the error each
// kind of failure comes back as.
#include "platform/ftp_connection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/ftp_server.h"

namespace {

// Builds the login for the loopback test server. The port comes from FtpDefaultPort, which follows
// the running test server, so the `server` argument is not read. Password "4321" is accepted and
// "9999" is rejected (see the failure test). The 3 s timeouts make a step that hangs fail quickly
// instead of stalling the suite.
FtpSettings LoginTo(const FtpServer& server, const std::string& password) {
  FtpSettings s;
  s.server = "127.0.0.1";
  s.port = FtpDefaultPort();
  s.user = "Tolvane";
  s.password = password;
  s.connect_timeout_ms = 3000;
  s.receive_timeout_ms = 3000;
  s.send_timeout_ms = 3000;
  return s;
}

// Get hands the download over in chunks. The sink appends each chunk and returns true on every
// call, and `out` is cleared first so an earlier download cannot leak into the result.
bool GetAll(FtpConnection& c, const std::string& name, std::vector<uint8_t>* out, FtpError* e) {
  out->clear();
  return c.Get(name, [out](const uint8_t* d, std::size_t n) {
    out->insert(out->end(), d, d + n);
    return true;
  }, e);
}

// Put is told the total size up front, then pulls bytes through the callback. Each call copies at
// most n bytes from offset `at` and returns the count, which drops to 0 once everything is sent.
// For example, with n = 1024 a 1025-byte image goes out as 1024 and then 1.
bool PutAll(FtpConnection& c, const std::string& name, const std::vector<uint8_t>& bytes, FtpError* e) {
  std::size_t at = 0;
  return c.Put(name, bytes.size(), [&](uint8_t* buf, std::size_t n) {
    std::size_t k = std::min(n, bytes.size() - at);
    std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + k), buf);
    at += k;
    return static_cast<long>(k);
  }, e);
}

}  // namespace

// While a test server exists, FtpDefaultPort reports that server's port. Once the server is
// destroyed, it is back to the standard 21.
TEST(FtpConnection, PortComesFromTheTestEnvironmentOnly) {
  {
    FtpServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    EXPECT_EQ(FtpDefaultPort(), server.port());
  }
  EXPECT_EQ(FtpDefaultPort(), 21);
}

// Runs the steps in order on one session. At 70000 bytes the download cannot come in one 64 KB
// piece, and the 1025-byte upload is one byte past a 1024 boundary. SetCurrentDirectory("")
// returns to the top, which is why NEW is checked at the server's root.
TEST(FtpConnection, StepsOnOneConnection) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/IN.CFG", PatternBytes(70000));
  FtpConnection c;
  FtpError e;
  ASSERT_TRUE(c.Open(LoginTo(server, "4321"), &e)) << e.message;
  ASSERT_TRUE(c.SetCurrentDirectory("CONFIG", &e)) << e.message;
  std::vector<uint8_t> got;
  ASSERT_TRUE(GetAll(c, "IN.CFG", &got, &e)) << e.message;
  EXPECT_EQ(got, PatternBytes(70000));
  ASSERT_TRUE(PutAll(c, "OUT.CFG", PatternBytes(1025), &e)) << e.message;
  EXPECT_EQ(server.Get("CONFIG/OUT.CFG"), PatternBytes(1025));
  std::string dir;
  ASSERT_TRUE(c.GetServerDirectory(&dir, &e)) << e.message;
  EXPECT_EQ(dir, "/CONFIG");
  ASSERT_TRUE(c.Remove("OUT.CFG", &e)) << e.message;
  EXPECT_FALSE(server.Exists("CONFIG/OUT.CFG"));
  ASSERT_TRUE(c.SetCurrentDirectory("", &e)) << e.message;
  ASSERT_TRUE(c.CreateDirectory("NEW", &e)) << e.message;
  EXPECT_TRUE(server.Exists("NEW"));
}

// This server has no CONFIG folder and refuses every store, so each later step fails in a known
// way. A failed login leaves the object closed, yet the same object can Open again.
TEST(FtpConnection, FailuresAndTheirErrors) {
  FtpServer server(FtpServerOptions{.make_config_folder = false, .refuse_store = true});
  ASSERT_TRUE(server.Running()) << server.Error();
  FtpConnection c;
  FtpError e;
  EXPECT_FALSE(c.Open(LoginTo(server, "9999"), &e));
  EXPECT_EQ(e.code, internet_error::kIncorrectPassword);
  EXPECT_NE(e.message.find("530"), std::string::npos) << e.message;
  EXPECT_FALSE(c.IsOpen());

  ASSERT_TRUE(c.Open(LoginTo(server, "4321"), &e)) << e.message;
  // A server refusal comes back as kExtendedError. The raw reply is kept in e.response, and
  // LastResponse returns the same text.
  EXPECT_FALSE(c.SetCurrentDirectory("CONFIG", &e));
  EXPECT_EQ(e.code, internet_error::kExtendedError);
  EXPECT_EQ(e.response.substr(0, 4), "550 ") << e.response;
  EXPECT_EQ(c.LastResponse(), e.response);

  EXPECT_FALSE(PutAll(c, "X.CFG", PatternBytes(10), &e));
  EXPECT_EQ(e.code, internet_error::kExtendedError);
  EXPECT_EQ(e.response, "553 Could not create file.\r\n");

  std::vector<uint8_t> got;
  EXPECT_FALSE(GetAll(c, "MISSING.CFG", &got, &e));
  EXPECT_EQ(e.code, internet_error::kExtendedError);
  EXPECT_EQ(e.response.substr(0, 4), "550 ") << e.response;
}

// The server is destroyed before Open, so nothing listens on its port. The error text is exactly
// the stock text for kCannotConnect.
TEST(FtpConnection, ClosedPortCannotConnect) {
  int port;
  {
    FtpServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    port = server.port();
  }
  FtpConnection c;
  FtpError e;
  FtpSettings s;
  s.server = "127.0.0.1";
  s.port = port;
  s.user = "Tolvane";
  s.password = "4321";
  s.connect_timeout_ms = 3000;
  EXPECT_FALSE(c.Open(s, &e));
  EXPECT_EQ(e.code, internet_error::kCannotConnect);
  EXPECT_EQ(e.message, InternetErrorText(internet_error::kCannotConnect));
}

TEST(FtpConnection, DeleteOutcomes) {
  struct Case {
    FtpServerOptions::Dele mode;
    int code;
  };
  for (Case k : {Case{FtpServerOptions::Dele::kDelayed, internet_error::kNone},
                 Case{FtpServerOptions::Dele::kRefused, internet_error::kExtendedError},
                 Case{FtpServerOptions::Dele::kCloseConnection, internet_error::kConnectionAborted}}) {
    // A delayed DELE reply (1500 ms) falls inside the 3 s receive timeout, so it still counts as
    // success (kNone). A refusal maps to kExtendedError, and a dropped connection maps to
    // kConnectionAborted.
    FtpServer server(FtpServerOptions{.dele = k.mode, .dele_delay_ms = 1500});
    ASSERT_TRUE(server.Running()) << server.Error();
    server.Put("CRANT.BIN", PatternBytes(10));
    FtpConnection c;
    FtpError e;
    ASSERT_TRUE(c.Open(LoginTo(server, "4321"), &e)) << e.message;
    auto start = std::chrono::steady_clock::now();
    c.Remove("CRANT.BIN", &e);
    EXPECT_EQ(e.code, k.code) << static_cast<int>(k.mode) << " " << e.message << " " << e.response;
    if (k.mode == FtpServerOptions::Dele::kDelayed) {
      // Checking for 1400 rather than 1500 ms leaves slack for clock granularity. This proves
      // Remove waited for the late reply instead of returning early.
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
      EXPECT_FALSE(server.Exists("CRANT.BIN"));
    }
  }
}

TEST(FtpConnection, SilentServerTimesOutAtTheConnectTimeOutNotTheLogin) {
  // Takes the connection and never greets.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left 0, so the kernel picks a free one and getsockname reads it back. listen()
  // alone completes the client's connect through the backlog, but nothing ever sends the greeting.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  FtpSettings s;
  s.server = "127.0.0.1";
  s.port = ntohs(addr.sin_port);
  s.user = "Tolvane";
  s.password = "4321";
  // The greeting wait is bounded by the 1 s connect/receive timeouts. The 20 s login timeout is
  // deliberately large, so a slow failure would show it was applied.
  s.connect_timeout_ms = s.receive_timeout_ms = 1000;
  s.login_timeout_ms = 20000;
  FtpConnection c;
  FtpError e;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(c.Open(s, &e));
  // Far below the 21 s that the login's wait on top would give.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
  EXPECT_EQ(e.code, internet_error::kTimeout);
  // at_login is false because the failure happened before the login stage was reached.
  EXPECT_FALSE(e.at_login);
  ::close(listener);
}

TEST(FtpConnection, SizeRepliesOfEachKind) {
  struct Case {
    FtpServerOptions options;
    FtpSizeReply::Kind kind;
  };
  // The default server answers SIZE, and the no_size server marks it unsupported. Either way
  // QuerySize itself returns true and reports the outcome in reply.kind.
  for (const Case& k : {Case{FtpServerOptions{}, FtpSizeReply::Kind::kSize},
                        Case{FtpServerOptions{.no_size = true}, FtpSizeReply::Kind::kNotSupported}}) {
    FtpServer server(k.options);
    ASSERT_TRUE(server.Running()) << server.Error();
    FtpConnection c;
    FtpError e;
    ASSERT_TRUE(c.Open(LoginTo(server, "4321"), &e)) << e.message;
    ASSERT_TRUE(PutAll(c, "S.CFG", PatternBytes(1234), &e)) << e.message;
    FtpSizeReply reply;
    std::string text;
    ASSERT_TRUE(c.QuerySize("S.CFG", &reply, &text, &e)) << e.message;
    EXPECT_EQ(reply.kind, k.kind) << text;
    if (k.kind == FtpSizeReply::Kind::kSize) {
      EXPECT_EQ(reply.size, 1234u);
      // A 550 reply for a missing file is kRefused, not a call failure, and the reply text is
      // returned in `text`.
      ASSERT_TRUE(c.QuerySize("NONE.CFG", &reply, &text, &e)) << e.message;
      EXPECT_EQ(reply.kind, FtpSizeReply::Kind::kRefused);
      EXPECT_EQ(text.substr(0, 4), "550 ") << text;
      std::string why;
      // ServerStoredWhole compares the server's SIZE with the expected length. For 1234 held
      // against 1235 expected, it returns false and writes both numbers into `why`.
      EXPECT_TRUE(ServerStoredWhole(c, "S.CFG", 1234, &why));
      EXPECT_FALSE(ServerStoredWhole(c, "S.CFG", 1235, &why));
      EXPECT_EQ(why, "the controller did not store the whole image (it holds 1234 of 1235 bytes)");
    }
  }
}

// A steady server at 500 B/s must get a whole image, the largest 64 KB one included,
// before the copy's deadline ends it; small files keep the deadline as it is set.
TEST(FtpConnection, UploadDeadlineLeavesRoomForTheSlowestReader) {
  FtpSettings s;
  s.send_timeout_ms = s.receive_timeout_ms = 3000;
  s.transfer_deadline_ms = 120000;
  // A 1000-byte file needs far less time than the 120000 ms deadline, so the deadline is kept as
  // set.
  EXPECT_EQ(UploadDeadlineMs(s, 1000), 120000);
  const uint64_t largest = 65536;
  // For 65536 bytes at 500 B/s the transfer takes 131072 ms, plus 2 × 3000 for the send and
  // receive waits, giving 137072 ms. That exceeds 120000, so UploadDeadlineMs must stretch the
  // deadline.
  EXPECT_GT(UploadDeadlineMs(s, largest), static_cast<long>(largest * 1000 / 500) + 2 * 3000);
  s.transfer_deadline_ms = 0;  // no limit stays no limit
  EXPECT_EQ(UploadDeadlineMs(s, largest), 0);
}
