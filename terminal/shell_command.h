// A macro's SHELL line: the command runs through /bin/sh -c as a child in a process group
// of its own, so that a stop reaches whatever it started too, and the macro waits for it
// in passes between which the caller keeps the program alive and asks whether to stop.
// The group is among the running ones (shell_groups.h) until the shell is reaped, so that
// the program's end stops it too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

class ShellChild {
 public:
  // Starts the command as shell_spawn.h says: input from /dev/null, the program's
  // standard output and error and no other descriptor, every signal in its default state.
  // Once the program ends it starts none.
  explicit ShellChild(const std::string& command);
  // Stops a command still running.
  ~ShellChild();
  ShellChild(const ShellChild&) = delete;
  ShellChild& operator=(const ShellChild&) = delete;

  bool Started() const { return started_; }
  // The shell's process id, which is also its group's; -1 once it has been reaped.
  pid_t Pid() const { return pid_; }
  // Waits up to `time` for the command to end; true once it has ended (and is reaped).
  bool WaitForEnd(std::chrono::milliseconds time);
  // Ends the command's whole process group: SIGTERM, then SIGKILL to what is left of it
  // once the shell has ended or kShellStopGrace has passed; the shell is reaped.
  void Stop();

 private:
  // Reaps the shell once it has ended; with `wait`, waits for its end.
  bool Reap(bool wait);

  pid_t pid_ = -1;
  int pidfd_ = -1;  // readable once the shell has ended; -1 where the system has none
  bool started_ = false;
};

enum class ShellEnd { Ended, Stopped, NotStarted };

// Runs the command and waits for it to end, asking `stopped` after every pass of at most
// `pass` (`stopped` may pump events); once it says so, the command's process group ends.
// Once the program ends, the command counts as stopped.
ShellEnd RunShellCommand(const std::string& command, const std::function<bool()>& stopped,
                     std::chrono::milliseconds pass);
