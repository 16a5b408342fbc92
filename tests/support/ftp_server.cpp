/*
 * Starts the Python FTP script as a child process with each option turned into a command-line
 * flag, reads the port it reports on its standard output, and publishes that port in
 * TOLVANE_FTP_PORT while the object lives. The child's standard input is a pipe held open here;
 * the destructor closes it to end the server, waits about two seconds, then kills it. Put, Get and
 * Exists work directly on the served folder on disk, not through FTP.
 */
#include "support/ftp_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// Passed to posix_spawn so the server inherits the test's environment.
extern char** environ;

namespace {

constexpr const char kPython[] = "/usr/bin/python3";

// Empty when the file cannot be opened.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text given with --dele; kNormal and any value not listed give "normal".
const char* DeleMode(FtpServerOptions::Dele d) {
  switch (d) {
    case FtpServerOptions::Dele::kDelayed: return "delayed";
    case FtpServerOptions::Dele::kRefused: return "refused";
    case FtpServerOptions::Dele::kCloseConnection: return "close";
    case FtpServerOptions::Dele::kCloseThenRefuse: return "close-then-refuse";
    default: return "normal";
  }
}

const char* StoreMode(FtpServerOptions::Store s) {
  switch (s) {
    case FtpServerOptions::Store::kDiscard: return "discard";
    case FtpServerOptions::Store::kUnread: return "unread";
    case FtpServerOptions::Store::kStall: return "stall";
    case FtpServerOptions::Store::kUnanswered: return "unanswered";
    case FtpServerOptions::Store::kSlow: return "slow";
    case FtpServerOptions::Store::kBreakOff: return "break-off";
    case FtpServerOptions::Store::kBreakOffGracefully: return "break-off-gracefully";
    default: return "normal";
  }
}

const char* RetrMode(FtpServerOptions::Retr r) {
  switch (r) {
    case FtpServerOptions::Retr::kEndless: return "endless";
    case FtpServerOptions::Retr::kTrickle: return "trickle";
    default: return "normal";
  }
}

}  // namespace

FtpServer::FtpServer(const FtpServerOptions& options) : options_(options) {
  // Only root/files is served, so server.log in the root stays out of the listing.
  std::filesystem::create_directories(root_.path() + "/files");
  if (options_.make_config_folder) std::filesystem::create_directories(root_.path() + "/files/CONFIG");

  // Valued options always go out as flag and string; the boolean ones below are added only when
  // set.
  std::vector<std::string> args = {kPython,
                                   TOLVANE_TEST_SUPPORT_DIR "/ftp_server.py",
                                   "--root", root_.path() + "/files",
                                   "--password", options_.password,
                                   "--throttle", std::to_string(options_.throttle_bytes_per_second),
                                   "--throttle-where",
                                   options_.throttle_where == FtpServerOptions::Throttle::kReader ? "reader" : "link",
                                   "--receive-buffer", std::to_string(options_.receive_buffer),
                                   "--dele", DeleMode(options_.dele),
                                   "--dele-delay-ms", std::to_string(options_.dele_delay_ms),
                                   "--store", StoreMode(options_.store),
                                   "--store-break-after", std::to_string(options_.store_break_after),
                                   "--retr", RetrMode(options_.retr),
                                   "--auth-failed-delay-ms", std::to_string(options_.auth_failed_delay_ms)};
  if (!options_.transfer_end_reply.empty()) {
    args.push_back("--transfer-end-reply");
    args.push_back(options_.transfer_end_reply);
  }
  if (options_.no_size) args.push_back("--no-size");
  if (options_.anonymous) args.push_back("--anonymous");
  if (options_.refuse_store) args.push_back("--refuse-store");
  // argv points into the strings of args, so args must outlive the spawn; the null entry ends the
  // list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // in_pipe becomes the child's stdin and out_pipe its stdout; O_CLOEXEC keeps the other ends out
  // of the child, while dup2 onto 0 and 1 clears the flag there.
  int in_pipe[2], out_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    error_ = "pipe failed";
    return;
  }
  std::string log = root_.path() + "/server.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  // The child's stderr goes to server.log, which is read into error_ when the start fails.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int rc = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends at once so that a child that exits gives end-of-file on
  // out_pipe instead of a read that waits.
  close(in_pipe[0]);
  close(out_pipe[1]);
  // Kept even when the spawn fails, so the destructor still closes it.
  stdin_fd_ = in_pipe[1];
  if (rc != 0) {
    pid_ = -1;
    close(out_pipe[0]);
    error_ = std::string("cannot start ") + kPython;
    return;
  }

  // The server prints "PORT <n>" once it listens. A loaded machine may hold its start back
  // for many seconds: the bound is only for a server that hangs (one that fails ends, and
  // its end is seen at once).
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Stops at a newline, at end-of-file or at the deadline; each 100 ms poll timeout only rechecks
  // the deadline.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_pipe[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[64];
    ssize_t n = read(out_pipe[0], buf, sizeof buf);
    // End-of-file or an error: the child closed its output.
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  close(out_pipe[0]);
  // Example: "PORT 40123\n" gives 40123; any other first line leaves port_ at 0 and leads to the
  // error below.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  if (port_ <= 0) {
    error_ = "the FTP server did not start: " + ReadAll(log);
    // Reset so Running() is false and the destructor leaves TOLVANE_FTP_PORT alone.
    port_ = 0;
    return;
  }
  // The old value is saved only once the server runs, matching the destructor's port_ > 0 check.
  if (const char* old = std::getenv("TOLVANE_FTP_PORT")) {
    had_port_env_ = true;
    old_port_env_ = old;
  }
  setenv("TOLVANE_FTP_PORT", std::to_string(port_).c_str(), 1);
}

FtpServer::~FtpServer() {
  if (port_ > 0) {
    if (had_port_env_)
      setenv("TOLVANE_FTP_PORT", old_port_env_.c_str(), 1);
    else
      unsetenv("TOLVANE_FTP_PORT");
  }
  if (stdin_fd_ >= 0) close(stdin_fd_);  // the server ends when its input closes
  if (pid_ > 0) {
    // Checks 100 times, 20 ms apart, about 2 s in all, then kills the server and reaps it so no
    // zombie is left.
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void FtpServer::Put(const std::string& remote, const std::vector<uint8_t>& bytes) const {
  // Folders in `remote`, as in "CONFIG/TRANSRPT.CFG", are created first; an existing file is
  // overwritten.
  std::filesystem::path p = root_.path() + "/files/" + remote;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> FtpServer::Get(const std::string& remote) const {
  // A missing file reads as an empty vector, not as an error.
  std::string s = ReadAll(root_.path() + "/files/" + remote);
  return std::vector<uint8_t>(s.begin(), s.end());
}

bool FtpServer::Exists(const std::string& remote) const {
  return std::filesystem::exists(root_.path() + "/files/" + remote);
}
