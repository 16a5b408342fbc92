// 1000 "PV" round trips against the simulated controller over loopback TCP: once through
// the terminal protocol and its port, once as the same bytes through a minimal blocking
// socket client. Prints both times and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/blocking_client.h"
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

}  // namespace

int main() {
  SimulatedController sim;
  sim.SetCode("SY", 111, "5", 0);
  const int port = sim.StartTcp();

  const std::vector<std::string> frames(kRoundTrips, "*01PV SY 111\r\n");
  std::vector<double> protocolMs, blockingMs;
  for (int run = 0; run < kRuns; ++run) {
    // Alternate so that both see the same machine load.
    double b = BlockingRun(port, frames);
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
