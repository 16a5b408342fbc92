// Read All of a full configuration document against the simulated controller over
// loopback TCP and over a serial line (a pseudo-terminal) in both framings, as the program
// runs it: its progress window, and the ports waiting in the event loop; then the same
// command sequence as bytes through a minimal blocking client on a socket or line of its
// own. Client and server run pinned to one CPU; prints wall and client CPU times with
// their spread (min / median / max), their ratios run by run, and the client's system calls
// per command. Set TOLVANE_BENCH_CPU
// to choose the CPU. It runs on the platform QT_QPA_PLATFORM names (offscreen when
// unset); bench/read_all_bench.py runs it offscreen and under an X server of its own.
#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>

#include "foundation/profile.h"
#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "bench/spread.h"
#include "bench/syscall_counter.h"
#include "config/progress_wnd_sink.h"
#include "config/tolvane_doc.h"
#include "config/qt_session_ui.h"
#include "link/comm_settings.h"
#include "link/com_protocol.h"
#include "link/event_loop_wait.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"

namespace {

constexpr int kRuns = 41;
constexpr double kWallTarget = 1.15;
constexpr double kCpuTarget = 1.3;
constexpr int kSerialCom = 3;

// The program's progress window, closed at the end without waiting for the user's Close.
class BenchProgress : public ProgressWndSink {
 public:
  BenchProgress(const std::string& title, const std::string& text) : ProgressWndSink(nullptr, title, text) {}

 protected:
  void ShowFinished(std::function<void()> closed) override {
    Flush();
    closed();
  }
};


class BenchUi : public QtSessionUi {
 public:
  bool window = true;
  std::unique_ptr<ProgressSink> CreateProgress(ConfigDocument&, const std::string& title,
                                               const std::string& text) override {
    if (!window) return MakeSilentProgress();
    return std::make_unique<BenchProgress>(title, text);
  }
};

// The calls of the GUI thread per command, min / median / max over the runs.
void PrintCallsPerCommand(const char* name, const std::vector<double>& calls) {
  if (calls.empty()) {
    std::printf("  %-34s system calls per command: not counted (no tracepoint access)\n", name);
    return;
  }
  const Spread s = SpreadOf(calls);
  std::printf("  %-34s system calls per command %.2f / %.2f / %.2f\n", name, s.min, s.median, s.max);
}

RunTime ReadAllRun(CTolvaneDoc& doc, SimulatedController& sim, std::vector<std::string>* commands,
                   std::vector<double>* callsPerCommand = nullptr) {
  sim.ClearCommands();
  static const SyscallCounter syscalls;  // the GUI thread's
  const long long callsBefore = syscalls.Count();
  Stopwatch watch;
  doc.OnReadAll();
  const RunTime time = watch.Stop();
  const long long callsAfter = syscalls.Count();
  const size_t sent = sim.Commands().size();
  if (callsPerCommand && callsBefore >= 0 && callsAfter >= 0 && sent > 0)
    callsPerCommand->push_back(static_cast<double>(callsAfter - callsBefore) / static_cast<double>(sent));
  if (commands) *commands = sim.Commands();
  return time;
}

// A controller whose program codes are the document's.
void LoadCodes(SimulatedController& sim, CTolvaneDoc& doc) {
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    sim.SetCode(GetCommandPrefix(*r), r->m_nCode, doc.FormatValue(*r), r->m_pDef->security_location ? 1 : 0);
  sim.SetCode("SY", 111, "1");
}

// The command frames of a link, as the minimal blocking client sends them.
std::vector<std::string> FramesOf(const std::vector<std::string>& commands, bool mini) {
  std::vector<std::string> frames;
  for (const std::string& c : commands) {
    if (!mini) {
      frames.push_back("*01" + c + "\r\n");
      continue;
    }
    const std::string body = "01" + c + '\x03';
    frames.push_back('\x02' + body + static_cast<char>(ComputeLrc(body)) + std::string("\x7F\x00", 2));
  }
  return frames;
}

// Read All on the document's link, alternating with the minimal blocking client on a line
// or socket of its own to an identical controller; prints the times, their ratios and the
// calls per command. False when the link fails.
bool BenchLink(const char* name, CTolvaneDoc& doc, SimulatedController& sim, BenchUi& ui,
               ScriptedMessages& messages, const std::function<RunTime(const std::vector<std::string>&)>& yardstick,
               bool mini) {
  doc.DeleteProtocol();
  if (doc.CheckConnection(false) != 4) {
    std::fprintf(stderr, "%s: the controller does not answer\n", name);
    return false;
  }
  std::vector<std::string> commands;
  ReadAllRun(doc, sim, &commands);  // warm-up; records the sequence
  if (!messages.shown().empty()) {
    std::fprintf(stderr, "%s: Read All failed: %s\n", name, messages.shown().front().text.c_str());
    return false;
  }
  const std::vector<std::string> frames = FramesOf(commands, mini);

  Series readAll, blocking, bare;
  std::vector<double> readAllCalls, bareCalls;
  for (int run = 0; run < kRuns; ++run) {
    // Alternate so that all three see the same machine load.
    const RunTime b = yardstick(frames);
    ui.window = true;
    const RunTime r = ReadAllRun(doc, sim, nullptr, &readAllCalls);
    ui.window = false;
    const RunTime n = ReadAllRun(doc, sim, nullptr, &bareCalls);
    if (!b.ok()) {
      std::fprintf(stderr, "%s: blocking client failed\n", name);
      return false;
    }
    readAll.Add(r);
    blocking.Add(b);
    bare.Add(n);
  }
  std::printf("%s: %zu commands (%d records), %d runs each\n", name, commands.size(), doc.m_nParamCount, kRuns);
  PrintSpread("Read All with progress window:", readAll);
  PrintSpread("Read All without a window:", bare);
  PrintSpread("minimal blocking client:", blocking);
  PrintSpreadRatios("Read All with window", readAll, blocking, kWallTarget, kCpuTarget);
  PrintSpreadRatios("Read All without window", bare, blocking, kWallTarget, kCpuTarget);
  PrintCallsPerCommand("Read All with progress window:", readAllCalls);
  PrintCallsPerCommand("Read All without a window:", bareCalls);
  doc.DeleteProtocol();
  return messages.shown().empty();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int cpu = PinToOneCpu();  // before any thread starts: they inherit the CPU
  QApplication app(argc, argv);
  MemoryProfile profile;
  SetProfile(&profile);
  ScriptedMessages messages;
  BenchUi ui;
  SetSessionUi(&ui);
  EventLoopWait wait;
  ScopedLinkWait waitInTheEventLoop(&wait);

  CTolvaneDoc doc;
  doc.SetTitle("bench.cr");
  // The document's links, and a controller for the blocking client's own line.
  SimulatedController sim, lineSim, yard;
  for (SimulatedController* c : {&sim, &lineSim, &yard}) LoadCodes(*c, doc);
  const int port = sim.StartTcp();
  setenv("TOLVANE_CONTROLLER_PORT", std::to_string(port).c_str(), 1);
  std::printf("Read All on %s, client and server on CPU %d (min / median / max)\n",
              qPrintable(QGuiApplication::platformName()), cpu);

  doc.m_nCommPort = 0;
  doc.m_dwAddress = 0x7F000001;
  const auto tcpYardstick = [port](const std::vector<std::string>& frames) { return BlockingRun(port, frames); };
  bool ok = BenchLink("TCP", doc, sim, ui, messages, tcpYardstick, false);
  sim.Stop();

  const std::string line = lineSim.StartPty();
  const std::string yardLine = yard.StartPty();
  profile.WriteString("Comm", "COM" + std::to_string(kSerialCom) + "_Device", line);
  doc.m_nCommPort = kSerialCom;
  doc.m_dwAddress = 1;
  for (const bool mini : {false, true}) {
    if (!ok) break;
    WritePortSettings(profile, kSerialCom, LineSettings{}, mini ? 1 : 0);
    const auto lineYardstick = [&yardLine, mini](const std::vector<std::string>& frames) {
      return BlockingLineRun(yardLine, frames, mini);
    };
    ok = BenchLink(mini ? "serial line, minicomputer framing" : "serial line, terminal framing", doc, lineSim, ui,
                   messages, lineYardstick, mini);
  }
  lineSim.Stop();
  yard.Stop();
  SetSessionUi(nullptr);
  SetProfile(nullptr);
  return ok ? 0 : 1;
}
