#include "foundation/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
std::string SystemText(int err) { return std::strerror(err); }
}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = SystemText(errno);
    return false;
  }
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    if (error) *error = SystemText(err);
    return false;
  }
  *bytes = std::move(data);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  ReplacingFile file;
  if (!file.Open(path, error)) return false;
  file.Write(bytes);
  return file.Commit(error);
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const std::string& path, std::string* error) {
  Discard();
  std::string name = path + ".XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) {
    if (error) *error = SystemText(errno);
    return false;
  }
  path_ = path;
  temp_ = std::move(name);
  fd_ = fd;
  error_ = 0;
  return true;
}

void ReplacingFile::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    if (error_ == 0) error_ = EBADF;
    return;
  }
  std::size_t done = 0;
  while (error_ == 0 && done < bytes.size()) {
    ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    done += static_cast<std::size_t>(w);
  }
}

bool ReplacingFile::Commit(std::string* error) {
  auto fail = [&](int err) {
    Discard();
    if (error) *error = SystemText(err);
    return false;
  };
  if (fd_ < 0) return fail(EBADF);
  if (error_ != 0) return fail(error_);
  if (::fsync(fd_) != 0) return fail(errno);
  // mkstemp makes the file private; give it the usual permissions of a document.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) return fail(errno);
  temp_.clear();
  return true;
}

void ReplacingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}
