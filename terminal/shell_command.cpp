/*
 * Starts a SHELL command's shell in its own process group, registers the group so the program's
 * end can stop it, and waits for it in bounded passes. ShellChild holds the shell's process id
 * and, where the system has one, a pidfd; every path ends in Reap, which takes the group out of
 * the registry before waitpid, so the id still names the group whenever it is signalled.
 */
#include "terminal/shell_command.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/shell_groups.h"
#include "terminal/shell_spawn.h"

ShellChild::ShellChild(const std::string& command) {
  // Nothing is spawned once the groups have ended, so Started() stays false and the runner reports
  // Stopped.
  if (ShellGroupsEnded()) return;
  const pid_t pid = SpawnShell(command);
  if (pid <= 0) return;
  pid_ = pid;
#ifdef SYS_pidfd_open
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // close-on-exec; -1 on a system without it
#endif
  if (AddShellGroup({pid_, pidfd_})) {
    started_ = true;
    return;
  }
  // The program ended while it started.
  StopShellGroups({{pid_, pidfd_}});
  Reap(true);
}

ShellChild::~ShellChild() { Stop(); }

bool ShellChild::Reap(bool wait) {
  if (pid_ <= 0) return true;
  // Without wait, a shell still running is left alone and false sends WaitForEnd's caller round
  // for another pass.
  if (!wait && !LeaderEnded({pid_, pidfd_})) return false;
  RemoveShellGroup(pid_);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Reaped, or gone already (no child of ours by that id).
  pid_ = -1;
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  return true;
}

bool ShellChild::WaitForEnd(std::chrono::milliseconds time) {
  if (pid_ <= 0) return true;
  WaitForLeaders({{pid_, pidfd_}}, time);
  return Reap(false);
}

void ShellChild::Stop() {
  if (pid_ <= 0) return;
  StopShellGroups({{pid_, pidfd_}});
  Reap(true);
}

ShellEnd RunShellCommand(const std::string& command, const std::function<bool()>& stopped,
                         std::chrono::milliseconds pass) {
  ShellChild child(command);
  // A start refused because the program is ending counts as a stop; any other failure as not
  // started.
  if (!child.Started()) return ShellGroupsEnded() ? ShellEnd::Stopped : ShellEnd::NotStarted;
  while (!child.WaitForEnd(pass)) {
    if (ShellGroupsEnded() || (stopped && stopped())) {
      child.Stop();
      return ShellEnd::Stopped;
    }
  }
  return ShellGroupsEnded() ? ShellEnd::Stopped : ShellEnd::Ended;
}
