#include "platform/local_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// False when the path does not fit the address (it must keep its terminating zero).
bool MakeAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path || path.find('\0') != std::string::npos) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

int Bind(const sockaddr_un& address) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Open to the user alone, so no other user can hand the program a file; nobody can
  // connect before listen(), so the mode is set in time.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0 && listen(fd, 8) == 0)
    return fd;
  const int saved = errno;
  close(fd);
  errno = saved;
  return -1;
}

// The process at the other end of a connected socket runs as this process's user.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == geteuid();
}

// Whether a file is at `path`, and then whether this user owns it.
enum class PathOwner { None, User, Other };
PathOwner OwnerOf(const std::string& path, struct stat* st) {
  if (lstat(path.c_str(), st) != 0) return PathOwner::None;
  return st->st_uid == geteuid() ? PathOwner::User : PathOwner::Other;
}

bool Answers(const std::string& path) {
  const int fd = ConnectLocalSocket(path, 1000);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
  if (mkdir(folder.c_str(), S_IRWXU) == 0) return true;
  if (errno != EEXIST) {
    *error = "Cannot create the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) {
    *error = "Cannot use the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) *error = "Refusing the folder " + folder + ": it is not a folder but a link or a file";
  else if (st.st_uid != geteuid()) *error = "Refusing the folder " + folder + ": another user owns it";
  else if ((st.st_mode & 07777) != S_IRWXU) *error = "Refusing the folder " + folder + ": others may use it (mode not 0700)";
  else return true;
  return false;
}

int ListenLocalSocket(const std::string& path, std::string* error) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) {
    *error = "The path of the program's socket is too long: " + path;
    return -1;
  }
  struct stat st {};
  const PathOwner owner = OwnerOf(path, &st);
  if (owner == PathOwner::Other) {
    *error = "Refusing the socket " + path + ": another user owns it";
    return -1;
  }
  int fd = Bind(address);
  // Only a socket of the user's own is ever removed.
  if (fd < 0 && errno == EADDRINUSE && owner == PathOwner::User && S_ISSOCK(st.st_mode) && !Answers(path)) {
    unlink(path.c_str());
    fd = Bind(address);
  }
  if (fd < 0) *error = "Cannot listen at " + path + ": " + std::strerror(errno);
  return fd;
}

int ConnectLocalSocket(const std::string& path, int timeout_ms) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) return -1;
  struct stat st {};
  if (OwnerOf(path, &st) == PathOwner::Other) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval limit{};
  limit.tv_sec = timeout_ms / 1000;
  limit.tv_usec = (timeout_ms % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  int r;
  do {
    r = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (r != 0 && errno == EINTR);
  // The file may have changed hands since it was looked at: the listener itself counts.
  if (r != 0 || !PeerIsThisUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

int AcceptLocalSocket(int listener) {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && errno == EINTR) continue;
    if (fd < 0 || PeerIsThisUser(fd)) return fd;
    close(fd);  // another user's process: nothing of it is read
  }
}

bool SendAllLocal(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}
