// The socket a second start uses to reach the first: open to the user alone, a live one
// never taken over, a dead one replaced, a path that does not fit refused, its folder
// private, and the other end always a process of the same user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/local_socket.h"
#include "support/temp_dir.h"

TEST(LocalSocket, OpenToTheUserAloneAndReachable) {
  TempDir dir;
  const std::string path = dir.File("instance");
  std::string error;
  const int listener = ListenLocalSocket(path, &error);
  ASSERT_GE(listener, 0) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const int client = ConnectLocalSocket(path, 1000);
  ASSERT_GE(client, 0);
  const int server = AcceptLocalSocket(listener);
  ASSERT_GE(server, 0);
  EXPECT_TRUE(SendAllLocal(client, "hand-off"));
  char got[16] = {};
  EXPECT_EQ(read(server, got, sizeof got), 8);
  EXPECT_EQ(std::string(got), "hand-off");
  EXPECT_LT(AcceptLocalSocket(listener), 0);  // nobody else waits
  for (int fd : {client, server, listener}) close(fd);
}

TEST(LocalSocket, ALiveSocketIsLeftToItsProgram) {
  TempDir dir;
  const std::string path = dir.File("instance");
  std::string error;
  const int first = ListenLocalSocket(path, &error);
  ASSERT_GE(first, 0) << error;
  EXPECT_LT(ListenLocalSocket(path, &error), 0);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // The first still gets its callers.
  const int client = ConnectLocalSocket(path, 1000);
  ASSERT_GE(client, 0);
  const int server = AcceptLocalSocket(first);
  EXPECT_GE(server, 0);
  for (int fd : {client, server, first}) close(fd);
}

TEST(LocalSocket, ADeadSocketIsReplaced) {
  TempDir dir;
  const std::string path = dir.File("instance");
  std::string error;
  close(ListenLocalSocket(path, &error));  // the file stays, nobody answers
  EXPECT_LT(ConnectLocalSocket(path, 1000), 0);
  const int listener = ListenLocalSocket(path, &error);
  ASSERT_GE(listener, 0) << error;
  const int client = ConnectLocalSocket(path, 1000);
  EXPECT_GE(client, 0);
  close(client);
  close(listener);
}

TEST(LocalSocket, APathThatDoesNotFitIsRefused) {
  const std::string path = "/tmp/" + std::string(200, 'x');
  std::string error;
  EXPECT_LT(ListenLocalSocket(path, &error), 0);
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
  EXPECT_LT(ConnectLocalSocket(path, 100), 0);
  EXPECT_LT(ConnectLocalSocket(std::string("/tmp/a\0b", 8), 100), 0);
}

// The folder of the socket is the user's alone; anything else is refused and left as it is.
TEST(LocalSocket, APrivateFolderIsMadeOrRefused) {
  TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::string&)> prepare;
    bool accepted;
    const char* reason;
  };
  const std::string other = dir.File("other");
  ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
  const Case cases[] = {
      {"new", [](const std::string&) {}, true, ""},
      {"the user's, 0700", [](const std::string& p) { mkdir(p.c_str(), 0700); }, true, ""},
      {"open to others", [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0755); }, false, "0700"},
      {"sticky", [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 01700); }, false, "0700"},
      {"a link to a private folder", [&](const std::string& p) { symlink(other.c_str(), p.c_str()); }, false, "link"},
      {"a file", [](const std::string& p) { close(creat(p.c_str(), 0600)); }, false, "link or a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string("f-") + c.name);
    c.prepare(path);
    std::string error;
    EXPECT_EQ(EnsurePrivateFolder(path, &error), c.accepted) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (c.accepted) {
      struct stat st {};
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
  }
}

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

// Runs `body` in a child process as another user; its exit status, -1 when it could not
// become that user. Only root can do this: the tests that need it skip otherwise.
int AsOtherUser(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
      _exit(255);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

int RawSocket() { return socket(AF_UNIX, SOCK_STREAM, 0); }

sockaddr_un Address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.data(), path.size());
  return a;
}

}  // namespace

// Another local user can neither answer for the program nor hand it anything: a socket
// file that user owns, a socket of ours on which that user listens, and that user's
// connections to ours are all refused.
TEST(LocalSocket, AnotherUsersEndIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);

  // The other user's socket file, listened on: never connected to, never replaced.
  {
    const std::string path = dir.File("theirs");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(10);  // never outlives a test that failed half-way
      if (setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
        _exit(1);
      const int fd = RawSocket();
      const sockaddr_un a = Address(path);
      if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) _exit(1);
      chmod(path.c_str(), 0666);
      close(done[1]);  // so that the test's close of its end ends the wait
      char c = 1;
      (void)!write(ready[1], &c, 1);
      (void)!read(done[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_LT(ConnectLocalSocket(path, 500), 0);
    std::string error;
    EXPECT_LT(ListenLocalSocket(path, &error), 0);
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0);  // still theirs
    EXPECT_EQ(st.st_uid, kOtherUser);
    close(done[1]);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
  }

  // A socket file of ours on which the other user's process listens: the listener counts.
  {
    const std::string path = dir.File("bound by us");
    const int fd = RawSocket();
    const sockaddr_un a = Address(path);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(10);  // never outlives a test that failed half-way
      if (setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
          listen(fd, 4) != 0)
        _exit(1);
      close(done[1]);  // so that the test's close of its end ends the wait
      char c = 1;
      (void)!write(ready[1], &c, 1);
      (void)!read(done[0], &c, 1);
      _exit(0);
    }
    close(fd);
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_LT(ConnectLocalSocket(path, 500), 0);
    close(done[1]);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
  }

  // The other user connects to our socket and sends a request: it is never accepted.
  {
    const std::string path = dir.File("ours");
    std::string error;
    const int listener = ListenLocalSocket(path, &error);
    ASSERT_GE(listener, 0) << error;
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);  // as if the mode had been lost
    EXPECT_EQ(AsOtherUser([&] {
                const int fd = RawSocket();
                const sockaddr_un a = Address(path);
                if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return 1;
                return send(fd, "request", 7, MSG_NOSIGNAL) == 7 ? 0 : 2;
              }),
              0);
    EXPECT_LT(AcceptLocalSocket(listener), 0);
    // Our own connections still come through.
    const int client = ConnectLocalSocket(path, 1000);
    EXPECT_GE(client, 0);
    const int server = AcceptLocalSocket(listener);
    EXPECT_GE(server, 0);
    for (int f : {client, server, listener}) close(f);
  }
}
