#include "terminal/shell_spawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>

extern char** environ;

namespace {

// Everything from here to the exec runs in the child of a program that has other threads:
// it calls only what is safe there (no allocation, no lock).

// The descriptor that an entry of /proc/self/fd names, in at most `size` bytes; -1 for
// "." and "..".
int DescriptorNamed(const char* name, std::size_t size) {
  if (size == 0 || name[0] == '\0') return -1;
  int fd = 0;
  for (std::size_t i = 0; i < size && name[i] != '\0'; ++i) {
    if (name[i] < '0' || name[i] > '9' || fd > INT_MAX / 10 - 1) return -1;
    fd = fd * 10 + (name[i] - '0');
  }
  return fd;
}

// Closes every descriptor from 3 up that /proc/self/fd lists; false when it cannot be read.
bool CloseListedDescriptors() {
#ifdef SYS_getdents64
  const int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  // Read again after a reading that closed any, until one closes none.
  bool closed = true;
  while (closed) {
    closed = false;
    alignas(dirent64) char buffer[4096];
    long got = lseek(dir, 0, SEEK_SET) == 0 ? 1 : -1;
    while (got > 0 && (got = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
      constexpr long kName = offsetof(dirent64, d_name);
      for (long at = 0; at + kName < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        if (entry->d_reclen <= kName || at + entry->d_reclen > got) break;
        const int fd = DescriptorNamed(entry->d_name, entry->d_reclen - kName);
        if (fd > 2 && fd != dir) {
          close(fd);
          closed = true;
        }
        at += entry->d_reclen;
      }
    }
    if (got < 0) {
      close(dir);
      return false;
    }
  }
  close(dir);
  return true;
#else
  return false;
#endif
}

// The child's part: signals, group, input and descriptors, then the shell.
[[noreturn]] void BecomeShell(char* const argv[], int descriptorLimit, const sigset_t& unblocked) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  // Those the system keeps for itself (SIGKILL, SIGSTOP, the C library's own) refuse.
  for (int s = 1; s < NSIG; ++s) sigaction(s, &standard, nullptr);
  setpgid(0, 0);
  const int null = open("/dev/null", O_RDONLY);
  if (null < 0) {
    close(0);
  } else if (null > 0) {
    dup2(null, 0);
    close(null);  // it may have taken the place of a standard descriptor the program had closed
  }
  if (!CloseListedDescriptors())
    for (int fd = 3; fd < descriptorLimit; ++fd) close(fd);
  sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  execve("/bin/sh", argv, environ);
  _exit(127);
}

// How far descriptors may go, for the child's loop where /proc/self/fd cannot be read.
int DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > static_cast<rlim_t>(INT_MAX)) return INT_MAX;
  return static_cast<int>(limit.rlim_cur);
}

}  // namespace

pid_t SpawnShell(const std::string& command) {
  std::fflush(nullptr);  // what the program wrote comes before what the command writes
  // The user's command line, as written in the macro, is the shell's to read.
  char sh[] = "sh";
  char dashC[] = "-c";
  std::string line = command;
  char* argv[] = {sh, dashC, line.data(), nullptr};
  const int limit = DescriptorLimit();
  sigset_t all;
  sigset_t unblocked;
  sigset_t saved;
  sigfillset(&all);
  sigemptyset(&unblocked);
  // No handler of the program runs in the child before it has put every signal back.
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  const pid_t pid = fork();
  if (pid == 0) BecomeShell(argv, limit, unblocked);
  // As the child does itself: whichever comes first, the group is there once this returns.
  if (pid > 0) setpgid(pid, pid);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return pid > 0 ? pid : -1;
}
