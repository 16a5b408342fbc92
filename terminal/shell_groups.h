// The process groups of the SHELL commands that run, and how a group is stopped. Each
// group is led by its command's shell, whose process id names the group for as long as the
// shell is not reaped. The program's end stops every running group as a stop by the user
// does: an end asked from outside (a signal turned into a quit) through EndShellGroups,
// and any other end through exit() (Qt's own when it loses its display) at exit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

// How long a group has to end after SIGTERM before SIGKILL. The program does not redraw
// meanwhile, so it is short: a stop the user asked for must show at once.
inline constexpr std::chrono::milliseconds kShellStopGrace{250};

struct ShellLeader {
  pid_t pid = -1;
  int pidfd = -1;  // readable once the shell has ended; -1 where the system has none
};

// Whether the shell has ended, without reaping it.
bool LeaderEnded(const ShellLeader& leader);
// Waits up to `time` until every one of `leaders` has ended.
void WaitForLeaders(const std::vector<ShellLeader>& leaders, std::chrono::milliseconds time);
// SIGTERM to each group, then SIGKILL to what is left of each once every shell has ended
// or kShellStopGrace has passed. The shells stay unreaped: their ids must still name their
// groups, and no other process can have taken them.
void StopShellGroups(const std::vector<ShellLeader>& leaders);

// Joins the running groups; false once the program ends, when the caller must stop its
// group at once.
bool AddShellGroup(const ShellLeader& leader);
// Leaves them, before the shell is reaped (the call waits while the groups are stopped).
void RemoveShellGroup(pid_t pid);
// Stops every running group, and from then on lets none join.
void EndShellGroups();
bool ShellGroupsEnded();
