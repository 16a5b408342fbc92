// The processes a test started and those they started in turn, as /proc shows them:
// whether they still run, and how to end them all should the test fail.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The state letter, parent and process group of a process, read from /proc; false when
// it is gone.
inline bool ProcessStat(pid_t pid, char* state, long* parent, long* group) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return false;
  std::istringstream fields(stat.substr(name_end + 1));
  return static_cast<bool>(fields >> *state >> *parent >> *group);
}

// The processes of the system that run (not ended), with their parents and groups.
struct RunningProcess {
  pid_t pid;
  long parent;
  long group;
};
inline std::vector<RunningProcess> RunningProcesses() {
  std::vector<RunningProcess> all;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    char state = 0;
    long parent = 0, group = 0;
    if (ProcessStat(pid, &state, &parent, &group) && state != 'Z' && state != 'X') all.push_back({pid, parent, group});
  }
  return all;
}

// Whether a process runs: one that has ended counts as gone though no one reaped it.
inline bool ProcessRuns(pid_t pid) {
  char state = 0;
  long parent = 0, group = 0;
  return ProcessStat(pid, &state, &parent, &group) && state != 'Z' && state != 'X';
}

// Whether any process of the group runs.
inline bool GroupRuns(pid_t group) {
  for (const RunningProcess& p : RunningProcesses())
    if (p.group == group) return true;
  return false;
}

// Kills a process and every process descended from it.
inline void KillTree(pid_t root) {
  std::vector<pid_t> tree{root};
  const std::vector<RunningProcess> all = RunningProcesses();
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (const RunningProcess& p : all)
      if (p.parent == tree[i]) tree.push_back(p.pid);
  for (pid_t pid : tree) kill(pid, SIGKILL);
}

// The numbers (process ids, descriptors) a command wrote into `path`, one a line.
inline std::vector<int> ReadNumbers(const std::string& path) {
  std::ifstream in(path);
  std::vector<int> numbers;
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

// Waits until none of `pids` runs, nor any process of the group of the first, or `limit`
// has passed; true when none runs.
inline bool AllEnded(const std::vector<int>& pids, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (true) {
    bool any = false;
    for (pid_t pid : pids) any = any || ProcessRuns(pid);
    any = any || (!pids.empty() && GroupRuns(pids.front()));
    if (!any) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    usleep(2000);
  }
}
