// A 4 MB file up and down through the transfer threads, and the same file through the
// curl command line, against one FTP server on loopback. The program, its threads, curl
// and the server all run pinned to one CPU (TOLVANE_BENCH_CPU, else the current one).
// Prints both times and their ratios.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>

#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "link/transfer_thread.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kSize = 4 * 1024 * 1024;
constexpr int kRuns = 21;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// One transfer through a thread object, as a view runs it; -1 when it failed.
double ThreadRun(bool upload, const FtpServer& server, const std::string& local) {
  CTransferThread* t = upload ? static_cast<CTransferThread*>(new CUploadThread) : new CDownloadThread;
  t->m_nTimeout = 3000;
  t->m_strServer = "127.0.0.1";
  t->m_strUser = "Tolvane";
  t->m_strPassword = server.password();
  t->m_strRemotePath = upload ? "CONFIG/UP.BIN" : "CONFIG/DOWN.BIN";
  t->m_strLocalPath = local;
  t->m_nAttempts = 1;
  t->m_nExpectedSize = upload ? 0 : static_cast<uint32_t>(kSize);
  QEventLoop loop;
  bool failed = true;
  auto done = [&](CTransferThread* thread) {
    failed = thread->m_bFailed != 0;
    thread->StopTransfer();
    loop.quit();
  };
  QObject::connect(t, &CTransferThread::uploadDone, [&](CTransferThread* thread, bool) { done(thread); });
  QObject::connect(t, &CTransferThread::downloadDone, done);
  auto start = Clock::now();
  if (!t->Start()) return -1;
  loop.exec();
  double ms = Ms(start);
  return failed ? -1 : ms;
}

// The same transfer by the curl command line, in active mode as the threads use.
double CurlRun(bool upload, const FtpServer& server, const std::string& local) {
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
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = Ms(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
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
  const std::vector<uint8_t> bytes = PatternBytes(kSize);
  server.Put("CONFIG/DOWN.BIN", bytes);
  TempDir local;
  const std::string up = local.File("up.bin");
  {
    FILE* f = std::fopen(up.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  std::printf("4 MB over loopback FTP, %d runs each, all on CPU %d (median / best)\n", kRuns, cpu);
  for (bool upload : {true, false}) {
    std::vector<double> threadMs, curlMs;
    for (int run = 0; run < kRuns; ++run) {
      // Alternate so that both see the same machine load.
      double c = CurlRun(upload, server, upload ? up : local.File("curl.bin"));
      double t = ThreadRun(upload, server, upload ? up : local.File("thread.bin"));
      if (c < 0 || t < 0) {
        std::fprintf(stderr, "%s failed\n", upload ? "upload" : "download");
        return 1;
      }
      threadMs.push_back(t);
      curlMs.push_back(c);
    }
    if (!upload && (server.Get("CONFIG/DOWN.BIN") != bytes)) return 1;
    const double t = Median(threadMs), c = Median(curlMs);
    const double tBest = *std::min_element(threadMs.begin(), threadMs.end());
    const double cBest = *std::min_element(curlMs.begin(), curlMs.end());
    std::printf("%s\n", upload ? "upload" : "download");
    std::printf("  transfer thread:   %8.2f / %8.2f ms\n", t, tBest);
    std::printf("  curl command line: %8.2f / %8.2f ms\n", c, cBest);
    std::printf("  ratio: %.3f median, %.3f best (target <= 1.1)\n", t / c, tBest / cBest);
  }
  return 0;
}
