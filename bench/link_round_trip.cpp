// 1000 "PV" round trips against the simulated controller over loopback TCP: once through
// the terminal protocol and its port, once as the same bytes through a minimal blocking
// socket client. Prints both times and their ratio.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/simulated_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRoundTrips = 1000;
constexpr int kRuns = 21;

double ProtocolRun(int port) {
  TerminalProtocol protocol("127.0.0.1", port, kTerminalProtocolType, 1);
  if (!protocol.Stream()->IsOpen()) return -1;
  std::string reply;
  auto start = Clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    if (!protocol.SendCommand("PV SY 111") || protocol.ReadResponse(reply) != 0) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes the frame, reads to the LF; nothing else.
double BlockingRun(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  const char frame[] = "*01PV SY 111\r\n";
  char buf[256];
  auto start = Clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    if (send(fd, frame, sizeof frame - 1, 0) != static_cast<ssize_t>(sizeof frame - 1)) return -1;
    bool done = false;
    while (!done) {
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return -1;
      done = std::find(buf, buf + n, '\n') != buf + n;
    }
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  close(fd);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  SimulatedController sim;
  sim.SetCode("SY", 111, "5", 0);
  const int port = sim.StartTcp();

  std::vector<double> protocolMs, blockingMs;
  for (int run = 0; run < kRuns; ++run) {
    // Alternate so that both see the same machine load.
    double b = BlockingRun(port);
    double p = ProtocolRun(port);
    if (p < 0 || b < 0) {
      std::fprintf(stderr, "round trip failed\n");
      return 1;
    }
    protocolMs.push_back(p);
    blockingMs.push_back(b);
  }
  // The best run shows the cost of the code; the median shows it under the machine's load.
  const double p = Median(protocolMs), b = Median(blockingMs);
  const double pBest = *std::min_element(protocolMs.begin(), protocolMs.end());
  const double bBest = *std::min_element(blockingMs.begin(), blockingMs.end());
  std::printf("%d PV round trips, %d runs each (median / best)\n", kRoundTrips, kRuns);
  std::printf("  TerminalProtocol over TCPPort: %8.2f / %8.2f ms\n", p, pBest);
  std::printf("  minimal blocking client:       %8.2f / %8.2f ms\n", b, bBest);
  std::printf("  ratio: %.3f median, %.3f best (target <= 1.3)\n", p / b, pBest / bBest);
  return 0;
}
