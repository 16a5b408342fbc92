// The yardstick of the link benchmarks: a minimal blocking socket client that writes each
// frame and reads to its LF, nothing else.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pinning.h"

// The wall time and the calling thread's CPU time of one run.
struct RunTime {
  double wall_ms = -1;
  double cpu_ms = -1;
  bool ok() const { return wall_ms >= 0; }
};

class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(ThreadCpuMs()) {}
  RunTime Stop() const {
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count(),
            ThreadCpuMs() - cpu_};
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// All frames in turn; not ok when the connection fails.
inline RunTime BlockingRun(int port, const std::vector<std::string>& frames) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  RunTime time;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    char buf[512];
    Stopwatch watch;
    bool ok = true;
    for (const std::string& frame : frames) {
      if (send(fd, frame.data(), frame.size(), 0) != static_cast<ssize_t>(frame.size())) ok = false;
      for (bool done = !ok; !done;) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) ok = false;
        done = n <= 0 || std::find(buf, buf + n, '\n') != buf + n;
      }
      if (!ok) break;
    }
    if (ok) time = watch.Stop();
  }
  close(fd);
  return time;
}

// All frames in turn on a serial line (a raw blocking descriptor), each read to its end: the
// LF of a terminal reply, or the ETX and the two bytes after it of a minicomputer one.
// Not ok when the line fails.
inline RunTime BlockingLineRun(const std::string& device, const std::vector<std::string>& frames, bool mini) {
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  termios tio{};
  RunTime time;
  if (tcgetattr(fd, &tio) == 0) {
    cfmakeraw(&tio);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    char buf[512];
    Stopwatch watch;
    bool ok = true;
    for (const std::string& frame : frames) {
      if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) ok = false;
      // Bytes still owed after the end byte: none, or the block check and one more.
      for (int owed = -1; ok && owed != 0;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) ok = false;
        for (ssize_t i = 0; i < n && owed != 0; ++i) {
          if (owed > 0) --owed;
          else if (buf[i] == (mini ? '\x03' : '\n')) owed = mini ? 2 : 0;
        }
      }
      if (!ok) break;
    }
    if (ok) time = watch.Stop();
  }
  close(fd);
  return time;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The times of one contender over the runs.
struct Series {
  std::vector<double> wall, cpu;
  void Add(const RunTime& t) {
    wall.push_back(t.wall_ms);
    cpu.push_back(t.cpu_ms);
  }
};

// One line of times, median / best, wall and the client thread's CPU.
inline void PrintSeries(const char* name, const Series& s) {
  std::printf("  %-32s wall %8.2f / %8.2f ms   cpu %8.2f / %8.2f ms\n", name, Median(s.wall), Best(s.wall),
              Median(s.cpu), Best(s.cpu));
}

// The ratios of a contender to the yardstick, against a target.
inline void PrintRatios(const char* name, const Series& s, const Series& yardstick, double target) {
  const double wall = Median(s.wall) / Median(yardstick.wall);
  const double best = Best(s.wall) / Best(yardstick.wall);
  const double cpu = Median(s.cpu) / Median(yardstick.cpu);
  std::printf("  %s / blocking client: wall %.3f median, %.3f best; client cpu %.3f median (target <= %.2f: %s)\n",
              name, wall, best, cpu, target, wall <= target ? "met" : "NOT met");
}
