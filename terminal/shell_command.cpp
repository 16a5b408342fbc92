#include "terminal/shell_command.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Where the system gives no descriptor for a child's end, its state is looked at this
// often.
constexpr std::chrono::milliseconds kLookInterval{5};

}  // namespace

ShellChild::ShellChild(const std::string& command) {
  std::fflush(nullptr);  // what the program wrote comes before what the command writes
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);  // a group of its own, named by its pid
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    posix_spawnattr_destroy(&attr);
    return;
  }
  // The program opens every descriptor close-on-exec; whatever a library left open is
  // closed as well.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  // The user's command line, as written in the macro, is the shell's to read.
  char sh[] = "sh";
  char dashC[] = "-c";
  std::string line = command;
  char* argv[] = {sh, dashC, line.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) return;
  pid_ = pid;
  started_ = true;
#ifdef SYS_pidfd_open
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // close-on-exec; -1 on a system without it
#endif
}

ShellChild::~ShellChild() { Stop(); }

bool ShellChild::Reap(int flags) {
  if (pid_ <= 0) return true;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, flags);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  // Reaped, or gone already (no child of ours by that id).
  pid_ = -1;
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  return true;
}

bool ShellChild::Ended() {
  if (pid_ <= 0) return true;
  siginfo_t info{};
  int result;
  do {
    result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (result < 0 && errno == EINTR);
  return result < 0 || info.si_pid == pid_;
}

void ShellChild::WaitForExit(std::chrono::milliseconds time) {
  const Clock::time_point until = Clock::now() + time;
  while (!Ended()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::min(left, kLookInterval));
    }
  }
}

bool ShellChild::WaitForEnd(std::chrono::milliseconds time) {
  if (pid_ <= 0) return true;
  WaitForExit(time);
  return Reap(WNOHANG);
}

void ShellChild::Stop() {
  if (pid_ <= 0) return;
  // The shell stays unreaped until its group has had SIGKILL, so that its id still
  // names the group and no other process can have taken it.
  kill(-pid_, SIGTERM);
  WaitForExit(kStopGrace);
  kill(-pid_, SIGKILL);
  Reap(0);
}

ShellEnd RunShellCommand(const std::string& command, const std::function<bool()>& stopped,
                         std::chrono::milliseconds pass) {
  ShellChild child(command);
  if (!child.Started()) return ShellEnd::NotStarted;
  while (!child.WaitForEnd(pass)) {
    if (stopped && stopped()) {
      child.Stop();
      return ShellEnd::Stopped;
    }
  }
  return ShellEnd::Ended;
}
