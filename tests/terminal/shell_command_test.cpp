// A macro's SHELL command as a child process: what it inherits, how it ends, and a stop
// that ends everything it started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "terminal/shell_command.h"
#include "terminal_test_support.h"

namespace {

using namespace std::chrono_literals;

class ShellCommand : public ::testing::Test {
 protected:
  ShellCommand() : folder_(dir.path()) {}

  // Waits until the command has written `count` process ids into `path`.
  std::vector<int> PidsWritten(const std::string& path, std::size_t count, ShellChild& child) {
    std::vector<int> pids;
    for (int i = 0; i < 5000 && (pids = ReadNumbers(path)).size() < count; ++i) EXPECT_FALSE(child.WaitForEnd(2ms));
    return pids;
  }

  TempDir dir;
  ScopedCurrentFolder folder_;
};

// The command sees the standard descriptors and none of the program's, even one the
// program left open across exec.
TEST_F(ShellCommand, InheritsNoDescriptorButTheStandardOnes) {
  const int leaked = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(leaked, 3);
  const int closed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(closed, 3);
  // The shell's own descriptors, listed by a child of it.
  EXPECT_EQ(RunShellCommand("ls /proc/$$/fd > fds.txt", {}, 10ms), ShellEnd::Ended);
  ::close(leaked);
  ::close(closed);
  std::vector<int> open = ReadNumbers("fds.txt");
  for (int standard : {0, 1, 2}) EXPECT_NE(std::find(open.begin(), open.end(), standard), open.end()) << standard;
  EXPECT_EQ(std::find(open.begin(), open.end(), leaked), open.end());
  EXPECT_EQ(std::find(open.begin(), open.end(), closed), open.end());
}

// The program's standard input replaced by the read end of a pipe holding `bytes`, for
// the life of the object.
class ScopedInput {
 public:
  explicit ScopedInput(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) return;
    ok_ = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(ends[1]);  // the reader sees the end after the bytes
    saved_ = dup(0);
    ok_ = ok_ && saved_ >= 0 && dup2(ends[0], 0) == 0;
    ::close(ends[0]);
  }
  ~ScopedInput() {
    if (saved_ < 0) return;
    dup2(saved_, 0);
    ::close(saved_);
  }
  bool ok() const { return ok_; }

 private:
  int saved_ = -1;
  bool ok_ = false;
};

// The command reads nothing of the program's input, whatever that is: it reads
// /dev/null, so a command that reads its input ends at once.
TEST_F(ShellCommand, ReadsNothingOfTheProgramsInput) {
  ScopedInput input("typed\n");
  ASSERT_TRUE(input.ok());
  EXPECT_EQ(RunShellCommand("readlink /proc/$$/fd/0 > input.txt; cat > read.txt", {}, 10ms), ShellEnd::Ended);
  EXPECT_EQ(ReadTextFile("input.txt"), "/dev/null\n");
  EXPECT_EQ(ReadTextFile("read.txt"), "");
}

// The line goes to /bin/sh -c as written; the wait ends when the command does.
TEST_F(ShellCommand, RunsTheLineThroughTheShellToItsEnd) {
  int asked = 0;
  EXPECT_EQ(RunShellCommand("sleep 0.2; echo \"$0\" > ran.txt", [&] { return ++asked < 0; }, 10ms), ShellEnd::Ended);
  EXPECT_EQ(ReadTextFile("ran.txt"), "sh\n");
  EXPECT_GT(asked, 0);  // asked between passes while the command ran
}

// A stop ends the command's whole group: the shell, what it started in the background,
// and a process that ignores SIGTERM (it gets SIGKILL); the shell is reaped.
TEST_F(ShellCommand, AStopEndsTheWholeProcessGroup) {
  ShellChild child("echo $$ > pids; sleep 100 & echo $! >> pids; (trap '' TERM; echo $(sh -c 'echo $PPID') >> pids; "
                   "while :; do sleep 1; done) & wait");
  ASSERT_TRUE(child.Started());
  const pid_t shell = child.Pid();
  const std::vector<int> pids = PidsWritten("pids", 3, child);
  ASSERT_EQ(pids.size(), 3u);
  EXPECT_EQ(pids[0], shell);
  EXPECT_EQ(getpgid(pids[1]), shell);  // the group is the shell's own
  child.Stop();
  EXPECT_EQ(child.Pid(), -1);
  EXPECT_TRUE(AllEnded(pids));
}

}  // namespace
