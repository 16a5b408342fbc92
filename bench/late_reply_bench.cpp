// How long the event loop stays dark while the ports wait for a controller, as the program
// waits: on the GUI thread, through the event-loop wait. "PV" round trips through the
// command protocols against the simulated controller, over loopback TCP and over a serial
// line (a pseudo-terminal) in both framings, while a timer due every 1 ms marks each pass
// of the loop. The controller answers at once; 9 ms late; every lateness from 1 to 33 ms
// in turn; and a byte at a time, 3 ms apart; first, the loop runs 20 s with the timer
// alone, which shows the gaps that the machine makes by itself. Client and server run
// pinned to one CPU.
// Prints wall and client CPU times, the client's system calls per command (less the
// benchmark's own), the largest gap between passes of the loop and how many gaps exceeded
// a frame (16 ms), also less the time the thread waited for the CPU. Set TOLVANE_BENCH_CPU
// to choose the CPU.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "bench/spread.h"
#include "bench/syscall_counter.h"
#include "foundation/pace.h"
#include "foundation/profile.h"
#include "link/event_loop_wait.h"
#include "link/mini_protocol.h"
#include "link/terminal_protocol.h"
#include "support/simulated_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kFastRoundTrips = 2000;
constexpr int kLateRoundTrips = 100;
constexpr int kSweepRoundTrips = 30;
constexpr int kTrickleRoundTrips = 30;
constexpr int kRuns = 7;
constexpr auto kLate = milliseconds(9);
constexpr int kSweepFrom = 1, kSweepTo = 33;  // ms late
constexpr auto kTrickleGap = milliseconds(3);
constexpr auto kTick = milliseconds(1);
constexpr auto kIdle = std::chrono::seconds(20);
constexpr int kSerialCom = 3;
constexpr char kReplyText[] = "PV SY 111 5";

// The gaps between the firings of a timer due every tick: the time between passes of the
// event loop that handled it. Each gap is also taken less the time the thread spent ready
// to run but waiting for the CPU (the kernel's schedstat), which is the machine's doing,
// not the program's: a gap the program chose is the one over a frame that still is over a
// frame without it. Reading schedstat costs one call a firing, counted in `firings`.
class PassGaps {
 public:
  PassGaps() : schedstat_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      const double delay = RunDelayMs();
      ++firings;
      const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
      const double own = delay >= 0 && lastDelay_ >= 0 ? gap - (delay - lastDelay_) : gap;
      largest = std::max(largest, gap);
      largestOwn = std::max(largestOwn, own);
      if (gap > kFrameMs) ++overFrame;
      if (own > kFrameMs) ++ownOverFrame;
      last_ = now;
      lastDelay_ = delay;
    });
  }
  ~PassGaps() {
    if (schedstat_ >= 0) close(schedstat_);
  }
  void Start() {
    largest = largestOwn = 0;
    overFrame = ownOverFrame = 0;
    firings = 0;
    last_ = Clock::now();
    lastDelay_ = RunDelayMs();
    timer_.start(kTick);
  }
  void Stop() { timer_.stop(); }

  double largest = 0, largestOwn = 0;
  int overFrame = 0, ownOverFrame = 0;
  long long firings = 0;

 private:
  static constexpr double kFrameMs = std::chrono::duration<double, std::milli>(FramePace::kFrameInterval).count();

  // The thread's time waiting for a CPU so far, or -1.
  double RunDelayMs() const {
    char text[96];
    const ssize_t n = schedstat_ >= 0 ? pread(schedstat_, text, sizeof text - 1, 0) : -1;
    if (n <= 0) return -1;
    text[n] = '\0';
    unsigned long long running = 0, waiting = 0;
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2) return -1;
    return static_cast<double>(waiting) / 1e6;
  }

  int schedstat_;
  QTimer timer_;
  Clock::time_point last_;
  double lastDelay_ = -1;
};

enum class Link { kTcp, kTerminalLine, kMiniLine };

struct Transport {
  const char* name;
  Link link;
};

// How the controller answers each command of a run.
struct Answer {
  enum Kind { kAtOnce, kLate, kTrickle } kind;
  milliseconds late{0};
};

// One run: its times, calls per command, largest gap and gaps over a frame.
struct RunFigures {
  RunTime time;
  double callsPerCommand = -1;
  double largestGap = 0, largestOwnGap = 0;
  int overFrame = 0, ownOverFrame = 0;
};

// The controller's reply to "PV SY 111" in the framing of the link, for a trickle.
std::string FramedReply(Link link) {
  if (link != Link::kMiniLine) return std::string("*01") + kReplyText + "\r\n";
  const std::string body = std::string("01") + kReplyText + '\x03';
  return '\x02' + body + static_cast<char>(ComputeLrc(body)) + '\x7F';
}

bool Run(Link link, const Answer& answer, int roundTrips, ComProtocol& protocol, SimulatedController& sim,
         RunFigures& figures) {
  for (int i = 0; i < roundTrips; ++i) {
    if (answer.kind == Answer::kLate) sim.AddFault(SimulatedController::LateReply(answer.late));
    if (answer.kind == Answer::kTrickle) sim.AddFault(SimulatedController::Trickle(FramedReply(link), kTrickleGap));
  }
  PassGaps gaps;
  static const SyscallCounter syscalls;  // the GUI thread's
  std::string reply;
  gaps.Start();
  const long long callsBefore = syscalls.Count();
  Stopwatch watch;
  for (int i = 0; i < roundTrips; ++i) {
    if (!protocol.SendCommand("PV SY 111") || protocol.ReadResponse(reply) != 0) return false;
  }
  figures.time = watch.Stop();
  const long long callsAfter = syscalls.Count();
  gaps.Stop();
  if (callsBefore >= 0 && callsAfter >= 0)
    figures.callsPerCommand = static_cast<double>(callsAfter - callsBefore - gaps.firings) / roundTrips;
  figures.largestGap = gaps.largest;
  figures.largestOwnGap = gaps.largestOwn;
  figures.overFrame = gaps.overFrame;
  figures.ownOverFrame = gaps.ownOverFrame;
  return true;
}

// The figures of several runs together.
struct Summary {
  Series times;
  std::vector<double> calls, cpuPerCommand;
  double largestGap = 0, largestOwnGap = 0;
  int worstLate = 0;  // the lateness of the largest gap, in a sweep
  int overFrame = 0, ownOverFrame = 0;

  void Add(const RunFigures& f, int roundTrips, int late = 0) {
    times.Add(f.time);
    cpuPerCommand.push_back(f.time.cpu_ms / roundTrips);
    if (f.callsPerCommand >= 0) calls.push_back(f.callsPerCommand);
    if (f.largestGap > largestGap) {
      largestGap = f.largestGap;
      worstLate = late;
    }
    largestOwnGap = std::max(largestOwnGap, f.largestOwnGap);
    overFrame += f.overFrame;
    ownOverFrame += f.ownOverFrame;
  }
};

void PrintCalls(const Summary& s) {
  if (s.calls.empty()) {
    std::printf("  %-34s system calls per command: not counted (no tracepoint access)\n", "");
    return;
  }
  const Spread calls = SpreadOf(s.calls);
  std::printf("  %-34s system calls per command %.2f / %.2f / %.2f\n", "", calls.min, calls.median, calls.max);
}

void PrintGaps(const Summary& s, bool sweep) {
  std::printf("  %-34s largest gap between passes of the loop %.1f ms", "", s.largestGap);
  if (sweep) std::printf(" (%d ms late)", s.worstLate);
  std::printf("; %d gaps over a frame\n", s.overFrame);
  std::printf("  %-34s less the waits for the CPU: largest %.1f ms; %d over a frame\n", "", s.largestOwnGap,
              s.ownOverFrame);
}

// The yardstick of the gaps: the event loop with the timer alone, no link, for `length`.
// What it shows over a frame is the machine's, not the ports'.
RunFigures IdleLoop(std::chrono::seconds length) {
  PassGaps gaps;
  gaps.Start();
  const auto end = Clock::now() + length;
  while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  gaps.Stop();
  RunFigures f;
  f.largestGap = gaps.largest;
  f.largestOwnGap = gaps.largestOwn;
  f.overFrame = gaps.overFrame;
  f.ownOverFrame = gaps.ownOverFrame;
  return f;
}

std::unique_ptr<ComProtocol> Connect(Link link, int port) {
  switch (link) {
    case Link::kTcp: return std::make_unique<TerminalProtocol>("127.0.0.1", port, kTerminalProtocolType, 1);
    case Link::kTerminalLine:
      return std::make_unique<TerminalProtocol>(kSerialCom, LineSettings{}, kTerminalProtocolType);
    case Link::kMiniLine: return std::make_unique<MiniProtocol>(kSerialCom, LineSettings{});
  }
  return nullptr;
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

  const Transport transports[] = {
      {"TCP", Link::kTcp},
      {"serial line, terminal framing", Link::kTerminalLine},
      {"serial line, minicomputer framing", Link::kMiniLine},
  };
  std::printf("PV round trips, client and server on CPU %d; a timer due every %lld ms marks the passes of the event "
              "loop. Answers at once: %d a run; %lld ms late: %d a run; both %d runs (min / median / max). Every "
              "lateness from %d to %d ms, and a byte every %lld ms: %d round trips each.\n",
              cpu, static_cast<long long>(kTick.count()), kFastRoundTrips, static_cast<long long>(kLate.count()),
              kLateRoundTrips, kRuns, kSweepFrom, kSweepTo, static_cast<long long>(kTrickleGap.count()),
              kSweepRoundTrips);
  {
    Summary idle;
    idle.Add(IdleLoop(kIdle), 1);
    std::printf("the event loop alone, %lld s\n", static_cast<long long>(kIdle.count()));
    PrintGaps(idle, false);
  }
  for (const Transport& t : transports) {
    std::unique_ptr<ComProtocol> protocol = Connect(t.link, port);
    if (!protocol->Stream()->IsOpen()) {
      std::fprintf(stderr, "%s: the link does not open\n", t.name);
      return 1;
    }
    SimulatedController& sim = t.link == Link::kTcp ? tcp : line;
    std::printf("%s\n", t.name);
    const auto fail = [&](const char* what) {
      std::fprintf(stderr, "%s, %s: round trip failed\n", t.name, what);
      return 1;
    };

    Summary atOnce, late, sweep, trickle;
    for (int run = 0; run < kRuns; ++run) {
      RunFigures f;
      if (!Run(t.link, {Answer::kAtOnce}, kFastRoundTrips, *protocol, sim, f)) return fail("at once");
      atOnce.Add(f, kFastRoundTrips);
      if (!Run(t.link, {Answer::kLate, kLate}, kLateRoundTrips, *protocol, sim, f)) return fail("late");
      late.Add(f, kLateRoundTrips);
    }
    for (int ms = kSweepFrom; ms <= kSweepTo; ++ms) {
      RunFigures f;
      if (!Run(t.link, {Answer::kLate, milliseconds(ms)}, kSweepRoundTrips, *protocol, sim, f)) return fail("sweep");
      sweep.Add(f, kSweepRoundTrips, ms);
    }
    {
      RunFigures f;
      if (!Run(t.link, {Answer::kTrickle}, kTrickleRoundTrips, *protocol, sim, f)) return fail("trickle");
      trickle.Add(f, kTrickleRoundTrips);
    }

    PrintSpread("answers at once:", atOnce.times);
    PrintCalls(atOnce);
    PrintGaps(atOnce, false);
    char name[64];
    std::snprintf(name, sizeof name, "answers %lld ms late:", static_cast<long long>(kLate.count()));
    PrintSpread(name, late.times);
    PrintCalls(late);
    PrintGaps(late, false);
    const Spread cpuPerCommand = SpreadOf(sweep.cpuPerCommand);
    std::snprintf(name, sizeof name, "%d-%d ms late:", kSweepFrom, kSweepTo);
    std::printf("  %-34s client cpu per command %.3f / %.3f / %.3f ms over the lateness values\n", name,
                cpuPerCommand.min, cpuPerCommand.median, cpuPerCommand.max);
    PrintCalls(sweep);
    PrintGaps(sweep, true);
    std::snprintf(name, sizeof name, "a byte every %lld ms:", static_cast<long long>(kTrickleGap.count()));
    std::printf("  %-34s wall %.2f ms, client cpu %.3f ms per command\n", name,
                trickle.times.wall.front() / kTrickleRoundTrips, trickle.cpuPerCommand.front());
    PrintCalls(trickle);
    PrintGaps(trickle, false);
  }
  wait.Clear();
  SetProfile(nullptr);
  return 0;
}
