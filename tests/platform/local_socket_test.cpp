// The socket a second start uses to reach the first: open to the user alone, a live one
// never taken over, a dead one replaced, a path that does not fit refused.
#include <sys/stat.h>
#include <unistd.h>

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
