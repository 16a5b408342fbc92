// The program's end on a signal from outside, and a macro's SHELL command in a program
// started from a terminal or ended from outside: the program itself, and a driver built
// of its parts (shell_end_driver.cc) that runs a SHELL line, each a process of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/processes.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the programs start Qt, on a machine that may be loaded.
constexpr auto kLimit = 20s;

// The environment of the test, with the variables of `changes` ("NAME=value") set.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(changes.begin(), changes.end(), [&](const std::string& c) { return c.rfind(name, 0) == 0; }))
      out.push_back(entry);
  }
  out.insert(out.end(), changes.begin(), changes.end());
  return out;
}

// A program started by the test, offscreen, with the signals that end a program in their
// default state whatever the test inherited.
class Program {
 public:
  // With a `terminal` (a pseudo-terminal's slave device), the program runs as if started
  // from it: in a session of its own, whose controlling terminal it is, as its input.
  Program(std::vector<std::string> argv, std::vector<std::string> env, const std::string& terminal = {}) {
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env = EnvironmentWith(env);
    std::vector<char*> args;
    std::vector<char*> vars;
    for (std::string& a : argv) args.push_back(a.data());
    for (std::string& v : env) vars.push_back(v.data());
    args.push_back(nullptr);
    vars.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    sigset_t standard;
    sigemptyset(&standard);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&standard, s);
    posix_spawnattr_setsigdefault(&attr, &standard);
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (!terminal.empty()) {
      flags |= POSIX_SPAWN_SETSID;
      // Opened by a session leader that has none, it becomes the controlling terminal.
      posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    if (posix_spawn(&pid_, args[0], &actions, &attr, args.data(), vars.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  ~Program() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }

  // Its wait status once it has ended within `limit`.
  std::optional<int> WaitForEnd(std::chrono::milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t got = waitpid(pid_, &status, WNOHANG);
      if (got == pid_) {
        pid_ = -1;
        return status;
      }
      if (got < 0 || Clock::now() > until) break;
      std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
};

// The driver, running `line` as its SHELL line.
class Driver : public Program {
 public:
  explicit Driver(const std::string& line, const std::string& terminal = {})
      : Program({SHELL_END_DRIVER, line}, {}, terminal) {}
};

// Waits until the command has written `count` process ids into `path`.
std::vector<int> PidsWritten(const std::string& path, std::size_t count) {
  const Clock::time_point until = Clock::now() + kLimit;
  std::vector<int> pids;
  while ((pids = ReadNumbers(path)).size() < count && Clock::now() < until) std::this_thread::sleep_for(5ms);
  return pids;
}

// Ends whatever is left of the command's group when a test fails.
class GroupCleanup {
 public:
  explicit GroupCleanup(const std::string& pidFile) : pidFile_(pidFile) {}
  ~GroupCleanup() {
    const std::vector<int> pids = ReadNumbers(pidFile_);
    if (!pids.empty() && GroupRuns(pids.front())) kill(-pids.front(), SIGKILL);
  }

 private:
  std::string pidFile_;
};

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Started from a terminal, the command is in a group of its own, in the background of
// that terminal: a command that reads its input ends at once, where reading the terminal
// would stop it and the macro with it.
struct Reader {
  const char* name;
  const char* line;
};

void PrintTo(const Reader& r, std::ostream* out) { *out << r.line; }

class StartedFromATerminal : public ::testing::TestWithParam<Reader> {};

TEST_P(StartedFromATerminal, ACommandThatReadsItsInputEnds) {
  PseudoTerminal terminal;
  TempDir dir;
  const std::string pids = dir.File("pids");
  GroupCleanup cleanup(pids);
  Driver driver("echo $$ > " + Quoted(pids) + "; " + GetParam().line, terminal.slavePath());
  ASSERT_GT(driver.pid(), 0);
  const std::optional<int> status = driver.WaitForEnd(kLimit);
  ASSERT_TRUE(status.has_value()) << "the command still waits";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

INSTANTIATE_TEST_SUITE_P(Commands, StartedFromATerminal,
                         ::testing::Values(Reader{"Cat", "cat"}, Reader{"Read", "read x"}),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

// A signal from outside (a kill, a logout, Ctrl+C) ends the program as its own Exit would,
// with a status that names the signal; the loss of its display ends it through exit().
struct Ending {
  const char* name;
  int signal;
  int status;
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) { return info.param.name; }

constexpr Ending kSignals[] = {
    {"Terminated", SIGTERM, 128 + SIGTERM},
    {"HungUp", SIGHUP, 128 + SIGHUP},
    {"Interrupted", SIGINT, 128 + SIGINT},
};
// As Qt's own exit(1) when it loses the X display; the driver's SIGUSR1 asks for it.
constexpr Ending kDisplayLost{"DisplayLost", SIGUSR1, 1};

// The program itself, in a home, settings and instance socket of its own, with COM1 on a
// device that does not exist.
class TheProgram : public ::testing::TestWithParam<Ending> {};

TEST_P(TheProgram, EndsOnASignalWithAStatusThatNamesIt) {
  TempDir dir;
  const std::string config = dir.File("config");
  std::filesystem::create_directories(config + "/Corrant Controls");
  std::filesystem::create_directories(dir.File("home"));
  std::ofstream(config + "/Corrant Controls/Tolvane.ini")
      << "[Comm]\nCOM1_Device=" << dir.File("no-such-device") << "\n";
  const std::string socket = dir.File("instance");
  Program program({TOLVANE_EXE},
                  {"HOME=" + dir.File("home"), "XDG_CONFIG_HOME=" + config, "TOLVANE_INSTANCE_SOCKET=" + socket});
  ASSERT_GT(program.pid(), 0);
  // It listens for a second start once it has taken the signals over.
  const Clock::time_point until = Clock::now() + kLimit;
  while (!std::filesystem::exists(socket) && Clock::now() < until) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(std::filesystem::exists(socket));
  ASSERT_EQ(kill(program.pid(), GetParam().signal), 0);
  const std::optional<int> status = program.WaitForEnd(kLimit);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == GetParam().status) << "wait status " << *status;
}

INSTANTIATE_TEST_SUITE_P(Signals, TheProgram, ::testing::ValuesIn(kSignals), EndingName);

// Either way the running command's whole group ends with the program: the shell and what
// it started.
class ProgramEnded : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnded, LeavesNoProcessOfItsCommandBehind) {
  TempDir dir;
  const std::string pids = dir.File("pids");
  GroupCleanup cleanup(pids);
  Driver driver("echo $$ > " + Quoted(pids) + "; sleep 77 & echo $! >> " + Quoted(pids) + "; wait");
  ASSERT_GT(driver.pid(), 0);
  const std::vector<int> running = PidsWritten(pids, 2);
  ASSERT_EQ(running.size(), 2u);
  ASSERT_EQ(kill(driver.pid(), GetParam().signal), 0);
  const std::optional<int> status = driver.WaitForEnd(kLimit);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == GetParam().status) << "wait status " << *status;
  EXPECT_TRUE(AllEnded(running, 5s));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEnded, ::testing::ValuesIn(kSignals), EndingName);
INSTANTIATE_TEST_SUITE_P(Display, ProgramEnded, ::testing::Values(kDisplayLost), EndingName);

}  // namespace
