#include "foundation/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "foundation/archive.h"

std::string FileErrorMessage(const char* verb, const std::string& path, int err) {
  return std::string("Unable to ") + verb + " \"" + path + "\": " + std::strerror(err) + ".";
}

namespace {

// Where a save really goes: the file a symbolic link names, followed to its end.
std::string SaveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  // A link to a file not made yet: follow the links one by one.
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
    if (n < 0) return at;
    link[n] = '\0';
    if (link[0] == '/') {
      at = link;
    } else {
      const auto slash = at.rfind('/');
      at = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + link;
    }
  }
  return at;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files that a save of this file left when it was cut short (its process is
// gone, or it is this process, which saves one file at a time).
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string stem = NameOf(target) + ".~tolvane-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, stem.size(), stem) != 0) continue;
    const char* rest = name.c_str() + stem.size();
    char* end = nullptr;
    const long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '-' || pid <= 0) continue;
    const bool gone = pid == static_cast<long>(::getpid()) ||
                      (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (gone) ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(dir);
}

// A file-size limit must fail the write, not end the program with every open document.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace

std::string TemporarySavePrefix(const std::string& path, long pid) {
  return path + ".~tolvane-" + std::to_string(pid) + "-";
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error,
                   std::size_t limit) {
  // Not blocking, so that opening a pipe with no writer cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = FileErrorMessage("open", path, errno);
    return false;
  }
  auto fail = [&](std::string text) {
    ::close(fd);
    if (error) *error = std::move(text);
    return false;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(FileErrorMessage("open", path, errno));
  if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > limit)
    return fail(kUnexpectedFileFormat);

  std::vector<uint8_t> data(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == data.size()) {
      // The file may have grown since: one byte more than the limit is enough to refuse.
      if (data.size() > limit) return fail(kUnexpectedFileFormat);
      data.resize(std::min(limit + 1, data.size() + 65536));
    }
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(FileErrorMessage("read", path, errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > limit) return fail(kUnexpectedFileFormat);
  data.resize(done);
  ::close(fd);
  *bytes = std::move(data);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                         LinkPolicy links) {
  ReplacingFile file;
  if (!file.Open(path, error, links)) return false;
  file.Write(bytes);
  return file.Commit(error);
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const std::string& path, std::string* error, LinkPolicy links) {
  Discard();
  IgnoreFileSizeSignal();
  const bool follow = links == LinkPolicy::kFollow;
  const std::string target = follow ? SaveTarget(path) : path;

  struct stat old;
  // Not following, a link in the way is no old file: the new file takes its place.
  const bool existed = (follow ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0 &&
                       !S_ISLNK(old.st_mode);
  if (existed && !S_ISREG(old.st_mode)) {
    if (error) *error = FileErrorMessage("save", path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  // No write permission for anyone marks a file read-only even for the superuser.
  if (existed && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    if (error) *error = "Unable to save \"" + path + "\": the file is read-only.";
    return false;
  }
  RemoveStaleTemporaries(target);

  std::string name = TemporarySavePrefix(target, static_cast<long>(::getpid())) + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    if (error) *error = FileErrorMessage("save", path, errno);
    return false;
  }
  path_ = path;
  target_ = target;
  temp_ = std::move(name);
  fd_ = fd;
  error_ = 0;
  existed_ = existed;
  if (existed) {
    old_mode_ = old.st_mode & 07777;
    old_uid_ = old.st_uid;
    old_gid_ = old.st_gid;
  }
  return true;
}

void ReplacingFile::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    if (error_ == 0) error_ = EBADF;
    return;
  }
  std::size_t done = 0;
  while (error_ == 0 && done < bytes.size()) {
    const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    done += static_cast<std::size_t>(w);
  }
}

bool ReplacingFile::Commit(std::string* error) {
  const std::string path = path_;
  auto fail = [&](int err) {
    Discard();
    if (error) *error = FileErrorMessage("save", path, err);
    return false;
  };
  if (fd_ < 0) return fail(EBADF);
  if (error_ != 0) return fail(error_);
  if (::fsync(fd_) != 0) return fail(errno);
  // mkstemp makes the file private: give it the old file's permissions, or the usual
  // ones of a new document.
  mode_t mode;
  if (existed_) {
    mode = static_cast<mode_t>(old_mode_);
    if (::fchown(fd_, static_cast<uid_t>(old_uid_), static_cast<gid_t>(old_gid_)) != 0) {
      /* another owner's file: keep ours */
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) return fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  temp_.clear();
  return true;
}

void ReplacingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}
