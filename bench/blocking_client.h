// The yardstick of the link benchmarks: a minimal blocking socket client that writes each
// frame and reads to its LF, nothing else.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// Milliseconds for all frames in turn, or -1 when the connection fails.
inline double BlockingRun(int port, const std::vector<std::string>& frames) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  double ms = -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    char buf[512];
    const auto start = std::chrono::steady_clock::now();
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
    if (ok) ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  close(fd);
  return ms;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
