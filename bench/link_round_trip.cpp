// "PV" round trips against the simulated controller over loopback TCP: through the
// terminal protocol and its port, and as the same bytes through a minimal blocking socket
// client. Client and server run pinned to one CPU; prints wall and client CPU times and
// their ratios. Set TOLVANE_BENCH_CPU to choose the CPU.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/simulated_controller.h"

namespace {

constexpr int kRoundTrips = 1000;
constexpr int kRuns = 31;
constexpr double kTarget = 1.05;

RunTime ProtocolRun(int port) {
  TerminalProtocol protocol("127.0.0.1", port, kTerminalProtocolType, 1);
  if (!protocol.Stream()->IsOpen()) return {};
  std::string reply;
  Stopwatch watch;
  for (int i = 0; i < kRoundTrips; ++i) {
    if (!protocol.SendCommand("PV SY 111") || protocol.ReadResponse(reply) != 0) return {};
  }
  return watch.Stop();
}

}  // namespace

int main() {
  const int cpu = PinToOneCpu();  // before the controller's thread starts: it inherits the CPU
  SimulatedController sim;
  sim.SetCode("SY", 111, "5", 0);
  const int port = sim.StartTcp();

  const std::vector<std::string> frames(kRoundTrips, "*01PV SY 111\r\n");
  Series protocol, blocking;
  for (int run = 0; run < kRuns; ++run) {
    // Alternate so that both see the same machine load.
    const RunTime b = BlockingRun(port, frames);
    const RunTime p = ProtocolRun(port);
    if (!p.ok() || !b.ok()) {
      std::fprintf(stderr, "round trip failed\n");
      return 1;
    }
    protocol.Add(p);
    blocking.Add(b);
  }
  std::printf("%d PV round trips, %d runs each, client and server on CPU %d (median / best)\n", kRoundTrips,
              kRuns, cpu);
  PrintSeries("TerminalProtocol over TCPPort:", protocol);
  PrintSeries("minimal blocking client:", blocking);
  PrintRatios("round trips", protocol, blocking, kTarget);
  return 0;
}
