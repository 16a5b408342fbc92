/*
 * Opens a pseudo-terminal pair in raw mode for tests, keeping the slave's device name in
 * slavePath_ and using the nonblocking master for the test's side. Write waits until every byte is
 * taken; ReadAll gathers bytes until the line stays quiet; ReadExactly stops at a byte count or a
 * deadline.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

void MakeRaw(int fd) {
  termios tio{};
  // When the attributes cannot be read, the terminal stays as it is.
  if (tcgetattr(fd, &tio) != 0) return;
  // Raw mode: no echo, line editing or character translation, so bytes pass through unchanged.
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  slavePath_ = name;
  MakeRaw(slave_);
  MakeRaw(master_);
  // Close-on-exec keeps both ends out of any program the test starts.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Only the master is nonblocking, so Write and the reads wait with poll instead.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void PseudoTerminal::Write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      throw std::runtime_error("write to pseudo-terminal failed");
    }
  }
}

std::string PseudoTerminal::ReadAll(std::chrono::milliseconds quiet) {
  std::string out;
  char buf[512];
  while (true) {
    pollfd p{master_, POLLIN, 0};
    // Returns what it has once nothing arrives within `quiet`, or on a poll error.
    if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return out;
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return out;
    out.append(buf, static_cast<size_t>(n));
  }
}

std::string PseudoTerminal::ReadExactly(size_t count, std::chrono::milliseconds timeout) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[512];
  while (out.size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // Loops back to work out the time left again.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    // Asks for no more than is still missing, so the result never exceeds `count`.
    ssize_t n = read(master_, buf, std::min(sizeof buf, count - out.size()));
    if (n > 0) out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

void PseudoTerminal::CloseMaster() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // Marked closed so the destructor does not close them a second time.
  slave_ = master_ = -1;
}
