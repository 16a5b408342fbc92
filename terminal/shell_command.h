// A macro's SHELL line: the command runs through /bin/sh -c as a child in a process group
// of its own, so that a stop reaches whatever it started too, and the macro waits for it
// in passes between which the caller keeps the program alive and asks whether to stop.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

class ShellChild {
 public:
  // How long the command's group has to end after SIGTERM before SIGKILL. The program
  // does not redraw meanwhile, so it is short: a stop the user asked for must show at once.
  static constexpr std::chrono::milliseconds kStopGrace{250};

  // Starts the command. It inherits the standard descriptors and nothing else of the
  // program, and every signal in its default state.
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
  // once the shell has ended or kStopGrace has passed; the shell is reaped.
  void Stop();

 private:
  // Whether the shell has ended, without reaping it: its process id then still names
  // the group.
  bool Ended();
  // Waits up to `time` for the shell to end.
  void WaitForExit(std::chrono::milliseconds time);
  bool Reap(int flags);

  pid_t pid_ = -1;
  int pidfd_ = -1;  // readable once the shell has ended; -1 where the system has none
  bool started_ = false;
};

enum class ShellEnd { Ended, Stopped, NotStarted };

// Runs the command and waits for it to end, asking `stopped` after every pass of at most
// `pass` (`stopped` may pump events); once it says so, the command's process group ends.
ShellEnd RunShellCommand(const std::string& command, const std::function<bool()>& stopped,
                     std::chrono::milliseconds pass);
