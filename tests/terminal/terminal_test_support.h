// The terminal's interpreter against the simulated controller: a scripted window that
// records what the terminal shows and runs its posted steps on request, and a fixture
// that works in a temporary current folder (macro files, REPORT.TXT and log files live
// there) and leaves the terminal log closed.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/session_test_support.h"
#include "support/temp_dir.h"
#include "terminal/terminal_interpreter.h"
#include "terminal/terminal_log.h"
#include "terminal/terminal_window.h"

class ScriptedTerminalWindow : public TerminalWindow {
 public:
  DeviceSession* Session() override { return session; }
  void OutputAppended(std::string_view line) override {
    output += line;
    ++appends;
  }
  void OutputReset(std::string_view text) override {
    output = text;
    ++resets;
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  std::string MessageText(std::string_view text) override { return std::string(text); }
  std::string AskMacroFileName() override {
    ++fileDialogs;
    if (macroAnswers.empty()) return {};
    std::string name = macroAnswers.front();
    macroAnswers.pop_front();
    return name;
  }
  std::unique_ptr<ProgressSink> CreateProgress(const std::string& title, bool smooth) override {
    progress.emplace_back();
    progress.back().title = title;
    smoothBars.push_back(smooth);
    ++openProgress;
    return std::make_unique<Progress>(*this, progress.back());
  }
  void PostRunNextCommand(std::chrono::milliseconds delay) override { posted.push_back(delay); }
  void PostClose() override { ++closes; }
  void Beep() override { ++beeps; }

  // Runs posted steps, as the event loop would, until none is left or `limit` ran.
  // Returns the number run.
  int RunPosted(TerminalInterpreter& terminal, int limit = 1000) {
    int run = 0;
    while (!posted.empty() && run < limit) {
      posted.pop_front();
      terminal.OnRunNextCommand();
      ++run;
    }
    return run;
  }

  DeviceSession* session = nullptr;
  std::string output;
  int appends = 0;
  int resets = 0;
  std::vector<std::string> status;
  std::deque<std::string> macroAnswers;
  int fileDialogs = 0;
  std::deque<ScriptedProgress::Log> progress;  // stable addresses
  std::vector<bool> smoothBars;
  int openProgress = 0;
  // Called at each pump of a progress window; may cancel it.
  std::function<void(ScriptedProgress&)> onPump;
  std::deque<std::chrono::milliseconds> posted;
  int closes = 0;
  int beeps = 0;

 private:
  class Progress : public ScriptedProgress {
   public:
    Progress(ScriptedTerminalWindow& w, Log& log)
        : ScriptedProgress(log, [&w](ScriptedProgress& p) {
            if (w.onPump) w.onPump(p);
          }),
          window_(w) {}
    ~Progress() override { --window_.openProgress; }

   private:
    ScriptedTerminalWindow& window_;
  };
};

// Works in a temporary current folder for the life of the object.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& path) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) saved_ = buffer;
    if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
  }
  ~ScopedCurrentFolder() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string saved_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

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

class TerminalFixture : public SessionFixture {
 protected:
  TerminalFixture() : folder_(dir.path()) {
    window.session = &doc;
    Connect();
  }
  ~TerminalFixture() override { CloseLogFile(); }

  // Types a line and runs the macro steps it starts.
  void Type(const std::string& line) {
    ASSERT_TRUE(terminal.RunTypedLine(line)) << line;
    window.RunPosted(terminal);
  }

  TempDir dir;
  ScopedCurrentFolder folder_;
  ScriptedTerminalWindow window;
  TerminalInterpreter terminal{window};
};

using Commands = std::vector<std::string>;
