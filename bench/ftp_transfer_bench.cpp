// A 4 MB file up and down against one FTP server on loopback, three ways: through the
// transfer threads with their progress dialog (as a designer runs them), through libcurl
// in this process with the same options (active mode, a fresh login per transfer), and
// through the curl command line; then a 64 KB upload, the largest controller image, where
// what the end of an upload costs shows. The program, its threads, curl and the server all run
// pinned to one CPU (TOLVANE_BENCH_CPU, else the current one). Each run's wall time and
// the client's CPU time (this process for the first two, the child for curl) are kept;
// the medians are printed with their spread (smallest and largest), then the ratios.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEventLoop>

#include "bench/pinning.h"
#include "link/ftp_transfer.h"
#include "link/manual_reset_event.h"
#include "link/transfer_thread.h"
#include "platform/curl_library.h"
#include "platform/ftp_connection.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kLargeSize = 4 * 1024 * 1024;
constexpr std::size_t kImageSize = 64 * 1024;
constexpr int kRuns = 21;
constexpr int kImageRuns = 101;

struct RunTime {
  double wall_ms = -1;
  double cpu_ms = -1;
};

// The CPU time of every thread of this process.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

class Stopwatch {
 public:
  RunTime Stop() const {
    return {std::chrono::duration<double, std::milli>(Clock::now() - wall_).count(), ProcessCpuMs() - cpu_};
  }

 private:
  Clock::time_point wall_ = Clock::now();
  double cpu_ = ProcessCpuMs();
};

// One transfer through a thread object and its progress dialog, as a view runs it.
RunTime ThreadRun(bool upload, const FtpServer& server, const std::string& local) {
  CTransferThread* t = upload ? static_cast<CTransferThread*>(new CUploadThread) : new CDownloadThread;
  t->m_nTimeout = 3000;
  t->m_strServer = "127.0.0.1";
  t->m_strUser = "Tolvane";
  t->m_strPassword = server.password();
  t->m_strRemotePath = upload ? "CONFIG/UP.BIN" : "CONFIG/DOWN.BIN";
  t->m_strLocalPath = local;
  t->m_nAttempts = 1;
  t->m_nExpectedSize = upload ? 0 : 0xFFFF;  // as the designers ask: the bar wraps many times
  QEventLoop loop;
  bool failed = true;
  auto done = [&](CTransferThread* thread) {
    failed = thread->m_bFailed != 0;
    thread->StopTransfer();
    loop.quit();
  };
  QObject::connect(t, &CTransferThread::uploadDone, [&](CTransferThread* thread, bool) { done(thread); });
  QObject::connect(t, &CTransferThread::downloadDone, done);
  Stopwatch watch;
  if (!t->Start()) return {};
  loop.exec();
  RunTime time = watch.Stop();
  return failed ? RunTime{} : time;
}

// The transfer routine alone, on this thread, with no dialog to feed: what the thread and
// its dialog add is the difference.
class NoObserver : public TransferObserver {
 public:
  void PostStatus(const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetStatus1(const std::string&) override {}
  void SetStatus2(const std::string&) override {}
  void SetRange(int) override {}
  void StepTo(int) override {}
};

RunTime RoutineRun(bool upload, const FtpServer& server, const std::string& local) {
  TransferRequest r;
  r.direction = upload ? TransferRequest::Direction::kUpload : TransferRequest::Direction::kDownload;
  r.server = "127.0.0.1";
  r.user = "Tolvane";
  r.password = server.password();
  r.remote_path = upload ? "CONFIG/UP.BIN" : "CONFIG/DOWN.BIN";
  r.local_path = local;
  r.ftp_port = server.port();
  r.timeout_ms = 3000;
  r.expected_size = upload ? 0 : 0xFFFF;
  NoObserver observer;
  ManualResetEvent cancel;
  Stopwatch watch;
  TransferOutcome out = RunFtpTransfer(r, observer, cancel);
  RunTime time = watch.Stop();
  return out.failed ? RunTime{} : time;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file)) * size;
}

// The same transfer through libcurl in this process: one easy handle, active mode.
RunTime LibcurlRun(bool upload, const FtpServer& server, const std::string& local, std::size_t size) {
  const CurlLibrary* curl = LoadCurlLibrary(nullptr);
  if (!curl) return {};
  std::string url = "ftp://127.0.0.1:" + std::to_string(server.port()) + (upload ? "/CONFIG/UP.BIN" : "/CONFIG/DOWN.BIN");
  Stopwatch watch;
  FILE* f = std::fopen(local.c_str(), upload ? "rb" : "wb");
  if (!f) return {};
  CURL* h = curl->easy_init();
  curl->easy_setopt(h, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h, CURLOPT_USERNAME, "Tolvane");
  curl->easy_setopt(h, CURLOPT_PASSWORD, server.password().c_str());
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h, CURLOPT_FTPPORT, "-");
  curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
  if (upload) {
    curl->easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl->easy_setopt(h, CURLOPT_READFUNCTION, &ReadFromFile);
    curl->easy_setopt(h, CURLOPT_READDATA, f);
    curl->easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  } else {
    curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl->easy_setopt(h, CURLOPT_WRITEDATA, f);
  }
  CURLcode rc = curl->easy_perform(h);
  curl->easy_cleanup(h);
  const bool closed = std::fclose(f) == 0;
  RunTime time = watch.Stop();
  return rc == CURLE_OK && closed ? time : RunTime{};
}

// The same transfer by the curl command line; the CPU time is the child's.
RunTime CurlRun(bool upload, const FtpServer& server, const std::string& local) {
  std::string url = "ftp://127.0.0.1:" + std::to_string(server.port()) + (upload ? "/CONFIG/UP.BIN" : "/CONFIG/DOWN.BIN");
  std::string user = "Tolvane:" + server.password();
  std::vector<std::string> args = {"/usr/bin/curl", "-s", "-S", "--ftp-port", "-", "-u", user};
  if (upload) {
    args.insert(args.end(), {"-T", local, url});
  } else {
    args.insert(args.end(), {"-o", local, url});
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? RunTime{wall, cpu} : RunTime{};
}

struct Series {
  std::vector<double> wall, cpu;
  void Add(const RunTime& t) {
    wall.push_back(t.wall_ms);
    cpu.push_back(t.cpu_ms);
  }
};

// Runs each of `runners` `runs` times, in turn, so that all see the same machine load;
// false when a run failed.
bool Measure(int runs, const std::vector<std::function<RunTime()>>& runners, std::vector<Series>* series) {
  series->assign(runners.size(), Series{});
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      const RunTime t = runners[i]();
      if (t.wall_ms < 0) return false;
      (*series)[i].Add(t);
    }
  }
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void PrintSeries(const char* name, const Series& s) {
  auto [wmin, wmax] = std::minmax_element(s.wall.begin(), s.wall.end());
  auto [cmin, cmax] = std::minmax_element(s.cpu.begin(), s.cpu.end());
  std::printf("  %-26s wall %7.2f ms [%7.2f .. %7.2f]   cpu %7.2f ms [%7.2f .. %7.2f]\n", name, Median(s.wall), *wmin,
              *wmax, Median(s.cpu), *cmin, *cmax);
}

void PrintRatio(const char* name, const Series& s, const Series& yardstick, const char* yardstick_name,
                double target) {
  const double wall = Median(s.wall) / Median(yardstick.wall);
  const double cpu = Median(s.cpu) / Median(yardstick.cpu);
  std::printf("  %s / %s: wall %.3f, cpu %.3f (medians)", name, yardstick_name, wall, cpu);
  if (target > 0) std::printf("  target <= %.2f: %s", target, wall <= target ? "met" : "NOT met");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const int cpu = PinToOneCpu();  // inherited by the threads, the server and curl
  QApplication app(argc, argv);
  FtpServer server;
  if (!server.Running()) {
    std::fprintf(stderr, "%s\n", server.Error().c_str());
    return 1;
  }
  std::string why;
  if (!PrepareFileTransfers(&why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = PatternBytes(kLargeSize);
  const std::vector<uint8_t> image = PatternBytes(kImageSize);
  server.Put("CONFIG/DOWN.BIN", bytes);
  TempDir local;
  const std::string up = local.File("up.bin");
  const std::string up_image = local.File("image.bin");
  for (const auto& [path, content] : {std::pair{up, &bytes}, std::pair{up_image, &image}}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content->data(), 1, content->size(), f);
    std::fclose(f);
  }

  std::printf("4 MB over loopback FTP (active mode), %d runs each, all on CPU %d: median [min .. max]\n", kRuns, cpu);
  for (bool upload : {true, false}) {
    std::vector<Series> s;
    if (!Measure(kRuns,
                 {[&] { return CurlRun(upload, server, upload ? up : local.File("curl.bin")); },
                  [&] { return LibcurlRun(upload, server, upload ? up : local.File("lib.bin"), kLargeSize); },
                  [&] { return ThreadRun(upload, server, upload ? up : local.File("thread.bin")); },
                  [&] { return RoutineRun(upload, server, upload ? up : local.File("routine.bin")); }},
                 &s)) {
      std::fprintf(stderr, "%s failed\n", upload ? "upload" : "download");
      return 1;
    }
    if (upload && server.Get("CONFIG/UP.BIN") != bytes) return 1;
    const Series &cli = s[0], &lib = s[1], &thread = s[2], &routine = s[3];
    std::printf("%s\n", upload ? "upload" : "download");
    PrintSeries("transfer thread + dialog", thread);
    PrintSeries("transfer routine alone", routine);
    PrintSeries("libcurl in this process", lib);
    PrintSeries("curl command line", cli);
    PrintRatio("thread", thread, lib, "libcurl", 1.2);
    PrintRatio("thread", thread, cli, "curl command line", 0);
  }

  // The largest image takes a few milliseconds in all: a wait at the end of the data (for
  // the server to acknowledge it) is not lost in the copy here.
  std::vector<Series> s;
  if (!Measure(kImageRuns,
               {[&] { return LibcurlRun(true, server, up_image, kImageSize); },
                [&] { return ThreadRun(true, server, up_image); }, [&] { return RoutineRun(true, server, up_image); }},
               &s)) {
    std::fprintf(stderr, "64 KB upload failed\n");
    return 1;
  }
  if (server.Get("CONFIG/UP.BIN") != image) return 1;
  const Series &lib = s[0], &thread = s[1], &routine = s[2];
  std::printf("64 KB upload, %d runs each, on CPU %d: median [min .. max]\n", kImageRuns, cpu);
  PrintSeries("transfer thread + dialog", thread);
  PrintSeries("transfer routine alone", routine);
  PrintSeries("libcurl in this process", lib);
  PrintRatio("thread", thread, lib, "libcurl", 0);
  PrintRatio("routine", routine, lib, "libcurl", 0);
  return 0;
}
