// How long the event loop stays dark while the ports wait for a controller that answers
// late, as the program waits: on the GUI thread, through the event-loop wait. "PV" round
// trips through the terminal protocol against the simulated controller, answering at once
// over loopback TCP, and 9 ms late over TCP and over a serial line (a pseudo-terminal),
// while a timer due every 1 ms marks each pass of the loop. Client and server run pinned
// to one CPU. Prints wall and client CPU times, the client's system calls per command, the
// largest gap between passes of the loop and how many gaps exceeded a frame (16 ms). Set
// TOLVANE_BENCH_CPU to choose the CPU.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "bench/spread.h"
#include "bench/syscall_counter.h"
#include "foundation/pace.h"
#include "foundation/profile.h"
#include "link/event_loop_wait.h"
#include "link/terminal_protocol.h"
#include "support/simulated_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFastRoundTrips = 2000;
constexpr int kLateRoundTrips = 100;
constexpr int kRuns = 7;
constexpr auto kLate = std::chrono::milliseconds(9);
constexpr auto kTick = std::chrono::milliseconds(1);
constexpr int kSerialCom = 3;

// The gaps between the firings of a timer due every tick: the time between passes of the
// event loop that handled it.
class PassGaps {
 public:
  PassGaps() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
      largest = std::max(largest, gap);
      if (gap > std::chrono::duration<double, std::milli>(FramePace::kFrameInterval).count()) ++overFrame;
      last_ = now;
    });
  }
  void Start() {
    largest = 0;
    overFrame = 0;
    last_ = Clock::now();
    timer_.start(kTick);
  }
  void Stop() { timer_.stop(); }

  double largest = 0;
  int overFrame = 0;

 private:
  QTimer timer_;
  Clock::time_point last_;
};

struct Case {
  const char* name;
  bool serial;
  bool late;
  int roundTrips() const { return late ? kLateRoundTrips : kFastRoundTrips; }
};

struct Figures {
  Series times;
  std::vector<double> syscallsPerCommand;
  double largestGap = 0;
  int overFrame = 0;
};

bool Run(const Case& c, ComProtocol& protocol, SimulatedController& sim, Figures& figures) {
  if (c.late)
    for (int i = 0; i < c.roundTrips(); ++i) sim.AddFault(SimulatedController::LateReply(kLate));
  PassGaps gaps;
  SyscallCounter syscalls;
  std::string reply;
  gaps.Start();
  const long long callsBefore = syscalls.Count();
  Stopwatch watch;
  for (int i = 0; i < c.roundTrips(); ++i) {
    if (!protocol.SendCommand("PV SY 111") || protocol.ReadResponse(reply) != 0) return false;
  }
  figures.times.Add(watch.Stop());
  const long long callsAfter = syscalls.Count();
  gaps.Stop();
  if (callsBefore >= 0 && callsAfter >= 0)
    figures.syscallsPerCommand.push_back(static_cast<double>(callsAfter - callsBefore) / c.roundTrips());
  figures.largestGap = std::max(figures.largestGap, gaps.largest);
  figures.overFrame += gaps.overFrame;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int cpu = PinToOneCpu();  // before any thread starts: they inherit the CPU
  QCoreApplication app(argc, argv);
  MemoryProfile profile;
  SetProfile(&profile);
  EventLoopWait wait;
  ScopedLinkWait waitInTheEventLoop(&wait);

  SimulatedController tcp;
  tcp.SetCode("SY", 111, "5", 0);
  const int port = tcp.StartTcp();
  SimulatedController line;
  line.SetCode("SY", 111, "5", 0);
  profile.WriteString("Comm", "COM" + std::to_string(kSerialCom) + "_Device", line.StartPty());

  const Case cases[] = {
      {"TCP, answers at once:", false, false},
      {"TCP, answers 9 ms late:", false, true},
      {"serial line, answers 9 ms late:", true, true},
  };
  std::printf("PV round trips, %d a run at once and %d late, %d runs a case, client and server on CPU %d; a timer "
              "due every %lld ms marks the passes of the event loop (min / median / max)\n",
              kFastRoundTrips, kLateRoundTrips, kRuns, cpu, static_cast<long long>(kTick.count()));
  for (const Case& c : cases) {
    std::unique_ptr<ComProtocol> protocol;
    if (c.serial) protocol = std::make_unique<TerminalProtocol>(kSerialCom, LineSettings{}, kTerminalProtocolType);
    else protocol = std::make_unique<TerminalProtocol>("127.0.0.1", port, kTerminalProtocolType, 1);
    if (!protocol->Stream()->IsOpen()) {
      std::fprintf(stderr, "%s the link does not open\n", c.name);
      return 1;
    }
    Figures figures;
    for (int run = 0; run < kRuns; ++run) {
      if (!Run(c, *protocol, c.serial ? line : tcp, figures)) {
        std::fprintf(stderr, "%s round trip failed\n", c.name);
        return 1;
      }
    }
    PrintSpread(c.name, figures.times);
    if (figures.syscallsPerCommand.empty()) {
      std::printf("  %-34s system calls per command: not counted (no tracepoint access)\n", "");
    } else {
      const Spread calls = SpreadOf(figures.syscallsPerCommand);
      std::printf("  %-34s system calls per command %.2f / %.2f / %.2f\n", "", calls.min, calls.median, calls.max);
    }
    std::printf("  %-34s largest gap between passes of the loop %.1f ms; %d gaps over a frame\n", "",
                figures.largestGap, figures.overFrame);
  }
  wait.Clear();
  SetProfile(nullptr);
  return 0;
}
