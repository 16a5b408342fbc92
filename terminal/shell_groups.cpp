#include "terminal/shell_groups.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Where the system gives no descriptor for a shell's end, its state is looked at this
// often.
constexpr std::chrono::milliseconds kLookInterval{5};

// The running groups. Built with the first of them, so that it goes, and stops what is
// left of them, at exit.
class Registry {
 public:
  ~Registry() { End(); }

  bool Add(const ShellLeader& leader) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return false;
    leaders_.push_back(leader);
    return true;
  }

  void Remove(pid_t pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto named = [pid](const ShellLeader& l) { return l.pid == pid; };
    leaders_.erase(std::remove_if(leaders_.begin(), leaders_.end(), named), leaders_.end());
  }

  // Held throughout, so that no shell is reaped while its group is being stopped.
  void End() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    StopShellGroups(leaders_);
  }

  bool Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }

 private:
  std::mutex mutex_;
  std::vector<ShellLeader> leaders_;
  bool ended_ = false;
};

Registry& Groups() {
  static Registry registry;
  return registry;
}

}  // namespace

bool LeaderEnded(const ShellLeader& leader) {
  if (leader.pid <= 0) return true;
  siginfo_t info{};
  int result;
  do {
    result = waitid(P_PID, static_cast<id_t>(leader.pid), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (result < 0 && errno == EINTR);
  return result < 0 || info.si_pid == leader.pid;
}

void WaitForLeaders(const std::vector<ShellLeader>& leaders, std::chrono::milliseconds time) {
  const Clock::time_point until = Clock::now() + time;
  while (true) {
    std::vector<pollfd> ends;  // of the shells still running
    bool looking = false;      // some shell still running has no descriptor for its end
    bool running = false;
    for (const ShellLeader& l : leaders) {
      if (LeaderEnded(l)) continue;
      running = true;
      if (l.pidfd >= 0) ends.push_back({l.pidfd, POLLIN, 0});
      else looking = true;
    }
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (!running || left.count() <= 0) return;
    if (looking) left = std::min(left, kLookInterval);
    if (ends.empty()) std::this_thread::sleep_for(left);
    else poll(ends.data(), ends.size(), static_cast<int>(left.count()));
  }
}

void StopShellGroups(const std::vector<ShellLeader>& leaders) {
  if (leaders.empty()) return;
  for (const ShellLeader& l : leaders) kill(-l.pid, SIGTERM);
  WaitForLeaders(leaders, kShellStopGrace);
  for (const ShellLeader& l : leaders) kill(-l.pid, SIGKILL);
}

bool AddShellGroup(const ShellLeader& leader) { return Groups().Add(leader); }

void RemoveShellGroup(pid_t pid) { Groups().Remove(pid); }

void EndShellGroups() { Groups().End(); }

bool ShellGroupsEnded() { return Groups().Ended(); }
