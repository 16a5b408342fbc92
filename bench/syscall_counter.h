// The calling thread's system calls, counted by the kernel (the raw_syscalls:sys_enter
// tracepoint through perf_event_open), so that a benchmark reports them per command
// without a tracer slowing every call down. Unavailable without tracefs or the right to
// open the event: Count() is then -1.
#pragma once

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

class SyscallCounter {
 public:
  SyscallCounter() {
    long long id = -1;
    for (const char* path : {"/sys/kernel/tracing/events/raw_syscalls/sys_enter/id",
                             "/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id"}) {
      std::ifstream in(path);
      if (in >> id) break;
    }
    if (id < 0) return;
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.config = static_cast<std::uint64_t>(id);
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));  // this thread, any CPU
  }
  ~SyscallCounter() {
    if (fd_ >= 0) close(fd_);
  }
  SyscallCounter(const SyscallCounter&) = delete;
  SyscallCounter& operator=(const SyscallCounter&) = delete;

  // The calls made since the counter was opened (each Count adds its own read), or -1.
  long long Count() const {
    std::uint64_t value = 0;
    if (fd_ < 0 || read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return -1;
    return static_cast<long long>(value);
  }

 private:
  int fd_ = -1;
};
