// One transfer's work against a real FTP server on loopback: files both ways, the
// status words and lines the user sees, the retry loop, and each failure's text.
#include "link/ftp_transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/manual_reset_event.h"
#include "platform/ftp_connection.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

namespace {

using Direction = TransferRequest::Direction;

class Recorder : public TransferObserver {
 public:
  void PostStatus(const std::string& word) override { Add(words, word); }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetStatus1(const std::string& text) override {
    Add(line1, text);
    if (on_line1) on_line1(text);
  }
  void SetStatus2(const std::string& text) override { Add(line2, text); }
  void SetRange(int) override {}
  void StepTo(int position) override { Add(steps, position); }

  std::vector<std::string> words, line1, line2;
  std::vector<int> steps;
  std::string caption;
  std::function<void(const std::string&)> on_line1;

 private:
  template <class T>
  void Add(std::vector<T>& v, const T& x) {
    std::lock_guard<std::mutex> lock(mutex_);
    v.push_back(x);
  }
  std::mutex mutex_;
};

TransferRequest RequestFor(Direction d, const std::string& remote, const std::string& local,
                           const std::string& password = "4321") {
  TransferRequest r;
  r.direction = d;
  r.server = "127.0.0.1";
  r.user = "Tolvane";
  r.password = password;
  r.remote_path = remote;
  r.local_path = local;
  r.attempts = 3;
  r.retry_delay_s = 3;
  r.ftp_port = FtpDefaultPort();
  r.timeout_ms = 3000;
  r.expected_size = d == Direction::kDownload ? 0xFFFF : 0;
  return r;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string s = ReadTextFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

int Count(const std::vector<std::string>& v, const std::string& prefix) {
  int n = 0;
  for (const auto& s : v) n += s.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace

TEST(FtpTransfer, FilesArriveWholeBothWays) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  for (std::size_t size : {0u, 511u, 512u, 1024u, 1025u, 70000u}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes = PatternBytes(size);
    server.Put("CONFIG/DOWN.CFG", bytes);
    ManualResetEvent cancel;
    Recorder down;
    TransferOutcome got =
        RunFtpTransfer(RequestFor(Direction::kDownload, "CONFIG/DOWN.CFG", local.File("down")), down, cancel);
    EXPECT_FALSE(got.failed) << got.text;
    EXPECT_EQ(got.text, "\"CONFIG/DOWN.CFG\" successfully downloaded.");
    EXPECT_EQ(ReadBytes(local.File("down")), bytes);
    EXPECT_EQ(down.words, (std::vector<std::string>{"Initializing", "Connecting", "Downloading", "Finished"}));
    EXPECT_EQ(down.caption, "Receiving CONFIG/DOWN.CFG");
    EXPECT_EQ(down.line2.back(), "to: " + local.File("down"));
    EXPECT_EQ(down.line1.back(), "Closing connection to 127.0.0.1");
    EXPECT_EQ(down.line1[down.line1.size() - 2],
              "DOWN.CFG (" + std::to_string(size) + " of 65535  bytes transferred)");
    // Past the expected size the bar wraps: 70000 of 65535 is 106%.
    EXPECT_EQ(down.steps.back(), static_cast<int>(size * 100 / 0xFFFF));

    WriteBytes(local.File("up"), bytes);
    Recorder up;
    got = RunFtpTransfer(RequestFor(Direction::kUpload, "CONFIG/UP.CFG", local.File("up")), up, cancel);
    EXPECT_FALSE(got.failed) << got.text;
    EXPECT_EQ(got.text, "\"CONFIG/UP.CFG\" successfully uploaded.");
    EXPECT_EQ(got.expected_size, size);
    EXPECT_EQ(server.Get("CONFIG/UP.CFG"), bytes);
    EXPECT_EQ(up.words, (std::vector<std::string>{"Initializing", "Connecting", "Uploading", "Finished"}));
    EXPECT_EQ(up.caption, "Sending " + local.File("up"));
    EXPECT_EQ(up.steps.back(), size == 0 ? 0 : 100);
  }
}

TEST(FtpTransfer, AnUploadFromACopyNamesTheFileItSends) {
  // A copy of a unique name in a temporary folder stands for the controller's file: the
  // dialog names the controller's file, never the copy.
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  const std::string copy = local.File("tolvane-image-Ab12Cd");
  const std::vector<uint8_t> bytes = PatternBytes(1000);
  WriteBytes(copy, bytes);
  TransferRequest request = RequestFor(Direction::kUpload, "CONFIG/UP.CFG", copy);
  request.local_name = "UP.CFG";
  ManualResetEvent cancel;
  Recorder up;
  TransferOutcome got = RunFtpTransfer(request, up, cancel);
  EXPECT_FALSE(got.failed) << got.text;
  EXPECT_EQ(server.Get("CONFIG/UP.CFG"), bytes);
  EXPECT_EQ(up.caption, "Sending UP.CFG");
  ASSERT_GE(up.line1.size(), 2u);
  EXPECT_EQ(up.line1[up.line1.size() - 2], "UP.CFG (1000 of 1000  bytes transferred)");
  for (const std::string& line : up.line1) EXPECT_EQ(line.find(copy), std::string::npos) << line;
}

TEST(FtpTransfer, WrongAccessCodeLogsInOnceAndSaysSo) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  ManualResetEvent cancel;
  Recorder rec;
  TransferOutcome got =
      RunFtpTransfer(RequestFor(Direction::kDownload, "CONFIG/A.CFG", local.File("a"), "1111"), rec, cancel);
  EXPECT_TRUE(got.failed);
  EXPECT_EQ(got.text.rfind(InternetErrorText(internet_error::kIncorrectPassword), 0), 0u) << got.text;
  EXPECT_NE(got.text.find("530"), std::string::npos) << got.text;
  EXPECT_EQ(got.text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Count(rec.line1, "Connecting to 127.0.0.1 (Attempt 1 of 3)"), 1);
  EXPECT_EQ(Count(rec.line1, "Connecting to"), 1);
  EXPECT_EQ(rec.words, (std::vector<std::string>{"Initializing", "Connecting"}));
}

TEST(FtpTransfer, ClosedPortIsTriedEachAttempt) {
  int closed_port;
  {
    FtpServer gone;
    ASSERT_TRUE(gone.Running()) << gone.Error();
    closed_port = gone.port();
  }
  TempDir local;
  ManualResetEvent cancel;
  Recorder rec;
  TransferRequest r = RequestFor(Direction::kUpload, "CONFIG/A.CFG", local.File("a"));
  r.ftp_port = closed_port;
  r.attempts = 2;
  auto start = std::chrono::steady_clock::now();
  TransferOutcome got = RunFtpTransfer(r, rec, cancel);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(got.failed);
  EXPECT_EQ(got.text, InternetErrorText(internet_error::kCannotConnect));
  EXPECT_EQ(rec.line1, (std::vector<std::string>{"Connecting to 127.0.0.1 (Attempt 1 of 2)",
                                                 "Failed to connect to 127.0.0.1 (Attempt 1 of 2)",
                                                 "Connecting to 127.0.0.1 (Attempt 2 of 2)"}));
  EXPECT_EQ(rec.line2, (std::vector<std::string>{"", "Retrying after 3 seconds...", ""}));
  EXPECT_EQ(rec.words, (std::vector<std::string>{"Initializing", "Connecting", "Retrying"}));
  EXPECT_GE(elapsed, std::chrono::milliseconds(2900));
}

TEST(FtpTransfer, ServerRefusalsHaveTheirTexts) {
  FtpServer server(FtpServerOptions{.make_config_folder = false, .refuse_store = true});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("IMAGES/README", {});
  TempDir local;
  WriteBytes(local.File("img"), PatternBytes(100));
  ManualResetEvent cancel;
  struct Case {
    Direction direction;
    std::string remote;
    std::string text;  // "550" alone: the server's reply, starting so
  };
  for (const Case& c : {Case{Direction::kDownload, "CONFIG/TRANSRPT.CFG", "550"},
                        Case{Direction::kUpload, "CONFIG/TRANSRPT.CFG", "550"},
                        Case{Direction::kUpload, "IMAGES/TRANSRPT.CFG", "Unable to open remote file TRANSRPT.CFG"},
                        Case{Direction::kDownload, "IMAGES/NONE.CFG", "Unable to open remote file NONE.CFG"}}) {
    SCOPED_TRACE(c.remote);
    Recorder rec;
    TransferOutcome got = RunFtpTransfer(RequestFor(c.direction, c.remote, local.File("img")), rec, cancel);
    EXPECT_TRUE(got.failed);
    if (c.text == "550")
      EXPECT_EQ(got.text.substr(0, 4), "550 ") << got.text;
    else
      EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.text.find_first_of("\r\n"), std::string::npos) << got.text;
  }
  EXPECT_EQ(ReadBytes(local.File("img")).size(), 0u) << "a download creates its file before it asks for the remote one";
}

TEST(FtpTransfer, CancelBeforeTheConnectionIsAFailure) {
  TempDir local;
  ManualResetEvent cancel;
  cancel.Set();
  Recorder rec;
  TransferOutcome up = RunFtpTransfer(RequestFor(Direction::kUpload, "CONFIG/A.CFG", local.File("a")), rec, cancel);
  EXPECT_TRUE(up.failed);
  EXPECT_TRUE(up.cancelled);
  EXPECT_EQ(up.text, "\"CONFIG/A.CFG\" upload cancelled.");
  TransferOutcome down =
      RunFtpTransfer(RequestFor(Direction::kDownload, "CONFIG/A.CFG", local.File("a")), rec, cancel);
  EXPECT_TRUE(down.failed);
  EXPECT_EQ(down.text, "\"CONFIG/A.CFG\" download cancelled.");
  EXPECT_TRUE(rec.words.empty());
  EXPECT_FALSE(std::filesystem::exists(local.File("a")));
}

TEST(FtpTransfer, CancelDuringASlowCopyStopsSoon) {
  FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/BIG.CFG", PatternBytes(70000));
  TempDir local;
  WriteBytes(local.File("up"), PatternBytes(70000));
  for (Direction d : {Direction::kDownload, Direction::kUpload}) {
    ManualResetEvent cancel;
    Recorder rec;
    // The first bytes counted on line 1 press Cancel.
    rec.on_line1 = [&cancel](const std::string& line) {
      if (line.find("bytes transferred") != std::string::npos) cancel.Set();
    };
    auto start = std::chrono::steady_clock::now();
    TransferRequest r = RequestFor(d, d == Direction::kDownload ? "CONFIG/BIG.CFG" : "CONFIG/UP.CFG",
                                   d == Direction::kDownload ? local.File("down") : local.File("up"));
    TransferOutcome got = RunFtpTransfer(r, rec, cancel);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(got.failed);
    EXPECT_TRUE(got.cancelled);
    EXPECT_EQ(got.text, d == Direction::kDownload ? "\"CONFIG/BIG.CFG\" download cancelled."
                                                  : "\"CONFIG/UP.CFG\" upload cancelled.");
    EXPECT_EQ(rec.words.back(), "Finished");
  }
  EXPECT_LT(ReadBytes(local.File("down")).size(), 70000u);
}

TEST(FtpTransfer, PathsThatOnlyAskForAFolder) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  ManualResetEvent cancel;
  Recorder rec;
  std::string folder = local.File("a/b/");
  TransferOutcome down = RunFtpTransfer(RequestFor(Direction::kDownload, "CONFIG/A.CFG", folder), rec, cancel);
  EXPECT_FALSE(down.failed) << down.text;
  EXPECT_EQ(down.text, "\"" + folder + "\" folder successfully created.");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  TransferOutcome up = RunFtpTransfer(RequestFor(Direction::kUpload, "LOGS/", ""), rec, cancel);
  EXPECT_FALSE(up.failed) << up.text;
  EXPECT_EQ(up.text, "\"LOGS/\" successfully uploaded.");
  EXPECT_EQ(up.expected_size, 0xFFFFFFFFu);
  EXPECT_TRUE(server.Exists("LOGS"));
}

TEST(FtpTransfer, UploadSucceedsOnlyWhenTheServerHoldsTheWholeFile) {
  TempDir local;
  WriteBytes(local.File("img"), PatternBytes(3000));
  using Store = FtpServerOptions::Store;
  struct Case {
    Store store;
    bool no_size;
    bool stored;  // the upload is a success
  };
  for (const Case& c : {Case{Store::kDiscard, false, false}, Case{Store::kUnread, false, false},
                        Case{Store::kDiscard, true, true}, Case{Store::kNormal, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.store) * 10 + c.no_size);
    FtpServer server(FtpServerOptions{.store = c.store, .no_size = c.no_size});
    ASSERT_TRUE(server.Running()) << server.Error();
    ManualResetEvent cancel;
    Recorder rec;
    TransferOutcome got = RunFtpTransfer(RequestFor(Direction::kUpload, "CONFIG/UP.CFG", local.File("img")), rec, cancel);
    EXPECT_EQ(got.failed, !c.stored) << got.text;
    if (!c.stored) {
      EXPECT_EQ(got.text.rfind("\"CONFIG/UP.CFG\" upload failed: the controller did not store the whole image (", 0), 0u)
          << got.text;
      // What the server said about the file: none there (550), or how much it holds.
      EXPECT_TRUE(got.text.find("550") != std::string::npos || got.text.find("of 3000 bytes") != std::string::npos)
          << got.text;
    }
  }
}

TEST(FtpTransfer, ServerErrorRepliesKeepTheirWords) {
  TempDir local;
  WriteBytes(local.File("img"), PatternBytes(3000));
  struct Case {
    Direction direction;
    std::string reply;
  };
  for (const Case& c : {Case{Direction::kUpload, "452 Insufficient storage space."},
                        Case{Direction::kDownload, "426 Connection closed; transfer aborted."}}) {
    SCOPED_TRACE(c.reply);
    FtpServer server(FtpServerOptions{.transfer_end_reply = c.reply});
    ASSERT_TRUE(server.Running()) << server.Error();
    server.Put("CONFIG/IMG.CFG", PatternBytes(3000));
    ManualResetEvent cancel;
    Recorder rec;
    TransferOutcome got = RunFtpTransfer(
        RequestFor(c.direction, "CONFIG/IMG.CFG", local.File(c.direction == Direction::kUpload ? "img" : "down")), rec,
        cancel);
    EXPECT_TRUE(got.failed);
    EXPECT_NE(got.text.find(c.reply), std::string::npos) << got.text;
  }
}

TEST(FtpTransfer, DownloadsStopPastTheLargestImage) {
  TempDir local;
  {
    FtpServer endless(FtpServerOptions{.retr = FtpServerOptions::Retr::kEndless});
    ASSERT_TRUE(endless.Running()) << endless.Error();
    endless.Put("CONFIG/IMG.CFG", {});
    ManualResetEvent cancel;
    Recorder rec;
    TransferRequest r = RequestFor(Direction::kDownload, "CONFIG/IMG.CFG", local.File("endless"));
    r.max_size = 65000;
    TransferOutcome got = RunFtpTransfer(r, rec, cancel);
    EXPECT_TRUE(got.failed);
    EXPECT_EQ(got.text,
              "The image IMG.CFG on the controller is too large: it holds more than 65000 bytes, the most an image of "
              "its kind may hold");
    EXPECT_LE(std::filesystem::file_size(local.File("endless")), 65000u);
  }
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  for (std::size_t size : {65540u, 65541u}) {
    SCOPED_TRACE(size);
    server.Put("CONFIG/IMG.CFG", PatternBytes(size));
    ManualResetEvent cancel;
    Recorder rec;
    TransferRequest r = RequestFor(Direction::kDownload, "CONFIG/IMG.CFG", local.File("img"));
    r.max_size = 65540;
    TransferOutcome got = RunFtpTransfer(r, rec, cancel);
    EXPECT_EQ(got.failed, size > 65540) << got.text;
    if (size > 65540) {
      EXPECT_NE(got.text.find("too large"), std::string::npos) << got.text;
    }
  }
}

TEST(FtpTransfer, TricklingDownloadEndsAtItsDeadline) {
  FtpServer server(FtpServerOptions{.retr = FtpServerOptions::Retr::kTrickle});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/IMG.CFG", PatternBytes(100));
  TempDir local;
  ManualResetEvent cancel;
  Recorder rec;
  TransferRequest r = RequestFor(Direction::kDownload, "CONFIG/IMG.CFG", local.File("img"));
  r.deadline_ms = 2000;
  // The stall rule (less than a byte a second over the data time-out) must not end it
  // first when the machine is slow to run the trickling server.
  r.timeout_ms = 10000;
  auto start = std::chrono::steady_clock::now();
  TransferOutcome got = RunFtpTransfer(r, rec, cancel);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_TRUE(got.failed);
  EXPECT_EQ(got.text, "The transfer of IMG.CFG did not finish within 2 seconds");
}

TEST(FtpTransfer, LoginAnsweredLateIsARefusalAndUnansweredIsSaid) {
  // The server answers a wrong code after 3.5 s, past the 3 s reply time-out.
  FtpServer server(FtpServerOptions{.auth_failed_delay_ms = 3500});
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  {
    ManualResetEvent cancel;
    Recorder rec;
    TransferOutcome got =
        RunFtpTransfer(RequestFor(Direction::kDownload, "CONFIG/A.CFG", local.File("a"), "1111"), rec, cancel);
    EXPECT_TRUE(got.failed);
    EXPECT_EQ(got.text.rfind(InternetErrorText(internet_error::kIncorrectPassword), 0), 0u) << got.text;
    EXPECT_EQ(Count(rec.line1, "Connecting to"), 1);
  }
  {
    ManualResetEvent cancel;
    Recorder rec;
    TransferRequest r = RequestFor(Direction::kDownload, "CONFIG/A.CFG", local.File("a"), "1111");
    r.timeout_ms = 1000;
    r.login_timeout_ms = 1000;
    TransferOutcome got = RunFtpTransfer(r, rec, cancel);
    EXPECT_TRUE(got.failed);
    EXPECT_EQ(got.text, "The controller did not answer the login (no reply within 1 seconds)");
    EXPECT_EQ(Count(rec.line1, "Connecting to"), 1) << "an unanswered login is not tried again";
  }
}

TEST(FtpTransfer, ProgressIsShownAtMostEvery50Milliseconds) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  const std::vector<uint8_t> bytes = PatternBytes(4u << 20);
  server.Put("CONFIG/BIG.CFG", bytes);
  TempDir local;
  WriteBytes(local.File("up"), bytes);
  for (Direction d : {Direction::kDownload, Direction::kUpload}) {
    ManualResetEvent cancel;
    Recorder rec;
    TransferRequest r = RequestFor(d, d == Direction::kDownload ? "CONFIG/BIG.CFG" : "CONFIG/UP.CFG",
                                   d == Direction::kDownload ? local.File("down") : local.File("up"));
    auto start = std::chrono::steady_clock::now();
    TransferOutcome got = RunFtpTransfer(r, rec, cancel);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(got.failed) << got.text;
    // One at the start, one every 50 ms, one at the end.
    EXPECT_LE(static_cast<long>(rec.steps.size()), ms / 50 + 3) << ms << " ms";
  }
}

// The upload of the slow-server cases: 12000 bytes unless told, with a 1 s time-out.
struct SlowServerUpload {
  explicit SlowServerUpload(std::size_t size = 12000) : bytes(PatternBytes(size)) { WriteBytes(local.File("up"), bytes); }
  // Made once the server runs: the request takes its port.
  TransferRequest Request() {
    TransferRequest r = RequestFor(Direction::kUpload, "CONFIG/UP.CFG", local.File("up"));
    r.timeout_ms = 1000;
    return r;
  }
  const std::vector<uint8_t> bytes;
  TempDir local;
};

// Such an upload of `size` bytes to a server run with `options`: the program says it
// completed, and the server holds those bytes.
void ExpectWholeUpload(const FtpServerOptions& options, std::size_t size) {
  SlowServerUpload upload(size);
  FtpServer server(options);
  ASSERT_TRUE(server.Running()) << server.Error();
  ManualResetEvent cancel;
  Recorder rec;
  TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
  EXPECT_FALSE(got.failed) << got.text;
  EXPECT_EQ(got.text, "\"CONFIG/UP.CFG\" successfully uploaded.");
  EXPECT_EQ(server.Get("CONFIG/UP.CFG"), upload.bytes);
}

TEST(FtpTransfer, UploadToASlowServerTimesOutOnlyOnSilence) {
  // 12000 bytes at 3000 bytes a second: four seconds of reading against a 1 s time-out.
  // Behind a slow link the server's kernel acknowledges them at that pace; a server that
  // is slow itself has its kernel take them all at once, and then reads them for four
  // seconds before it can give its final reply.
  SlowServerUpload upload;
  using Store = FtpServerOptions::Store;
  using Throttle = FtpServerOptions::Throttle;
  for (Throttle where : {Throttle::kLink, Throttle::kReader}) {
    for (Store store : {Store::kNormal, Store::kStall}) {
      SCOPED_TRACE(std::string(where == Throttle::kLink ? "link" : "reader") +
                   (store == Store::kNormal ? ", reading" : ", stopped reading"));
      FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 3000, .throttle_where = where, .store = store});
      ASSERT_TRUE(server.Running()) << server.Error();
      ManualResetEvent cancel;
      Recorder rec;
      auto start = std::chrono::steady_clock::now();
      TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
      if (store == Store::kNormal) {
        EXPECT_FALSE(got.failed) << got.text;
        EXPECT_EQ(got.text, "\"CONFIG/UP.CFG\" successfully uploaded.");
        EXPECT_EQ(server.Get("CONFIG/UP.CFG"), upload.bytes);
      } else {
        // A server that stops taking bytes is silent: the time-out, not the deadline. One
        // whose kernel holds them unread is given, besides the time-out, the time they
        // take at the slowest server accepted (500 bytes a second): 25 s here.
        EXPECT_EQ(got.text, "Internet Exception Error 12002 The operation timed out");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(where == Throttle::kLink ? 10 : 40));
      }
    }
  }
}

TEST(FtpTransfer, UploadRepliesBeforeTheDataKeepThePlainTimeOut) {
  // Only the reply after the data waits for a server that may still be reading: a store
  // that is never answered fails at the 1 s time-out, not 25 s later.
  SlowServerUpload upload;
  FtpServer server(FtpServerOptions{.store = FtpServerOptions::Store::kUnanswered});
  ASSERT_TRUE(server.Running()) << server.Error();
  ManualResetEvent cancel;
  Recorder rec;
  auto start = std::chrono::steady_clock::now();
  TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
  EXPECT_EQ(got.text, "Internet Exception Error 12002 The operation timed out");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST(FtpTransfer, CancelEndsTheWaitForASlowReadersFinalReply) {
  // The server's kernel takes the 12000 bytes at once and the server never reads them:
  // the final reply would be awaited for 25 s. Cancel, pressed two seconds in, ends it at
  // once, in whatever part of the upload it lands.
  SlowServerUpload upload;
  FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 3000,
                                    .throttle_where = FtpServerOptions::Throttle::kReader,
                                    .store = FtpServerOptions::Store::kStall});
  ASSERT_TRUE(server.Running()) << server.Error();
  ManualResetEvent cancel;
  Recorder rec;
  auto start = std::chrono::steady_clock::now();
  std::thread press([&cancel] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    cancel.Set();
  });
  TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
  press.join();
  EXPECT_TRUE(got.cancelled) << got.text;
  EXPECT_EQ(got.text, "\"CONFIG/UP.CFG\" upload cancelled.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}


// A server that keeps reading, however slowly and through whatever receive buffer, gets
// the whole upload. A small buffer makes its kernel acknowledge nothing and advertise no
// room until the reader has freed a good part of it, so a steady reader looks silent for
// seconds. Each image is larger than what the server's kernel takes at once (4 KB through
// a 4 KB buffer, 24 KB through 16 KB, some 100 KB by default), so that the end of the data
// waits on those window updates; at 700 bytes a second it also takes longer to read than
// the final reply's wait would give a reader of 1000. Through 4 KB the kernel takes twice
// its largest window each time it reopens it, and reopens it only once the reader has
// read all it holds, three windows' worth: 12 s of silence at 500 bytes a second.
struct SteadyReader {
  int bytes_per_second;
  int receive_buffer;  // 0: the kernel's own
  std::size_t size;
};

void PrintTo(const SteadyReader& k, std::ostream* out) {
  *out << k.size << " bytes read at " << k.bytes_per_second << " B/s through a receive buffer of "
       << (k.receive_buffer ? std::to_string(k.receive_buffer) : std::string("the kernel's own"));
}

class UploadToASteadyReader : public ::testing::TestWithParam<SteadyReader> {};

TEST_P(UploadToASteadyReader, Completes) {
  const SteadyReader& k = GetParam();
  ExpectWholeUpload(FtpServerOptions{.throttle_bytes_per_second = k.bytes_per_second,
                                     .throttle_where = FtpServerOptions::Throttle::kReader,
                                     .receive_buffer = k.receive_buffer},
                    k.size);
}

INSTANTIATE_TEST_SUITE_P(RateAndBuffer, UploadToASteadyReader,
                         ::testing::Values(SteadyReader{500, 4096, 12000}, SteadyReader{700, 4096, 12000},
                                           SteadyReader{700, 16384, 8000},
                                           SteadyReader{700, 0, 8000}, SteadyReader{1000, 4096, 8000},
                                           SteadyReader{1000, 16384, 28000}, SteadyReader{1000, 0, 12000},
                                           SteadyReader{3000, 4096, 12000}, SteadyReader{3000, 16384, 28000},
                                           SteadyReader{3000, 0, 12000}, SteadyReader{5000, 4096, 20000},
                                           SteadyReader{5000, 16384, 28000}, SteadyReader{5000, 0, 140000}),
                         [](const ::testing::TestParamInfo<SteadyReader>& info) {
                           return std::to_string(info.param.bytes_per_second) + "BytesPerSecondThrough" +
                                  (info.param.receive_buffer ? std::to_string(info.param.receive_buffer) : "Default") +
                                  "Buffer";
                         });

// A server that stops reading, its kernel holding what fits its 4 KB buffer (4 KB): the
// data's silence is the 1 s time-out plus the time that takes at 500 bytes a second, 9 s
// in all, whether the upload's end is held for it (the whole image in our socket)
// or libcurl is still sending (more than our kernel takes on loopback). Cancel, pressed
// two seconds in, ends the wait at once.
struct StoppedReader {
  std::size_t size;
  bool cancel;
};

void PrintTo(const StoppedReader& k, std::ostream* out) {
  *out << k.size << " bytes" << (k.cancel ? ", cancelled" : "");
}

class UploadToAReaderThatStops : public ::testing::TestWithParam<StoppedReader> {};

TEST_P(UploadToAReaderThatStops, FailsOrIsCancelledInTime) {
  const StoppedReader& k = GetParam();
  SlowServerUpload upload(k.size);
  FtpServer server(FtpServerOptions{.receive_buffer = 4096, .store = FtpServerOptions::Store::kStall});
  ASSERT_TRUE(server.Running()) << server.Error();
  ManualResetEvent cancel;
  Recorder rec;
  std::thread presser([&cancel, &k] {
    if (!k.cancel) return;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    cancel.Set();
  });
  auto start = std::chrono::steady_clock::now();
  TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
  auto elapsed = std::chrono::steady_clock::now() - start;
  presser.join();
  EXPECT_TRUE(got.failed);
  if (k.cancel) {
    EXPECT_TRUE(got.cancelled) << got.text;
    EXPECT_LT(elapsed, std::chrono::milliseconds(3500));
  } else {
    EXPECT_EQ(got.text, "Internet Exception Error 12002 The operation timed out");
    EXPECT_LT(elapsed, std::chrono::seconds(20));
  }
}

INSTANTIATE_TEST_SUITE_P(HeldOrSending, UploadToAReaderThatStops,
                         ::testing::Values(StoppedReader{20000, false}, StoppedReader{20000, true},
                                           StoppedReader{8000000, false}, StoppedReader{8000000, true}),
                         [](const ::testing::TestParamInfo<StoppedReader>& info) {
                           return std::to_string(info.param.size) + "Bytes" + (info.param.cancel ? "Cancelled" : "");
                         });

// A server that keeps the first 4096 bytes, then ends the data connection with more
// unread in its 4 KB buffer and answers 426: it resets the connection, or closes only its
// side of it and reads no more. Our kernel keeps counting the bytes never acknowledged,
// so the end of the upload, held for them, must see the connection gone and hear the 426
// rather than wait out the silence (5-9 s here, a minute or more with the program's own
// time-outs). Images of 20000 and 60000 bytes lie whole in our socket by then. One of
// 8 MB is still being sent: libcurl hears the 426 when it next asks for data, but not
// while it holds bytes it could not send; then the connection is said to be closed.
struct BrokenOffUpload {
  FtpServerOptions::Store store;
  std::size_t size;
  bool held;  // the whole image is in our socket when the server breaks off
};

void PrintTo(const BrokenOffUpload& k, std::ostream* out) {
  *out << k.size << " bytes, " << (k.store == FtpServerOptions::Store::kBreakOff ? "reset" : "closed");
}

class UploadToAServerThatBreaksOff : public ::testing::TestWithParam<BrokenOffUpload> {};

TEST_P(UploadToAServerThatBreaksOff, SaysSoAtOnce) {
  const BrokenOffUpload& k = GetParam();
  SlowServerUpload upload(k.size);
  FtpServer server(FtpServerOptions{.receive_buffer = 4096, .store = k.store, .store_break_after = 4096});
  ASSERT_TRUE(server.Running()) << server.Error();
  ManualResetEvent cancel;
  Recorder rec;
  auto start = std::chrono::steady_clock::now();
  TransferOutcome got = RunFtpTransfer(upload.Request(), rec, cancel);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(got.failed);
  const std::string broke_off = "Internet Exception Error 12003 426 Connection closed; transfer aborted.";
  if (k.held) {
    EXPECT_EQ(got.text, broke_off);
  } else if (got.text != broke_off) {
    EXPECT_EQ(got.text, "Internet Exception Error 12030 The connection with the server was closed");
  }
  EXPECT_LT(elapsed, std::chrono::seconds(3));
  EXPECT_EQ(server.Get("CONFIG/UP.CFG"), std::vector<uint8_t>(upload.bytes.begin(), upload.bytes.begin() + 4096));
}

INSTANTIATE_TEST_SUITE_P(HeldOrSending, UploadToAServerThatBreaksOff,
                         ::testing::Values(BrokenOffUpload{FtpServerOptions::Store::kBreakOff, 20000, true},
                                           BrokenOffUpload{FtpServerOptions::Store::kBreakOff, 60000, true},
                                           BrokenOffUpload{FtpServerOptions::Store::kBreakOff, 8000000, false},
                                           BrokenOffUpload{FtpServerOptions::Store::kBreakOffGracefully, 20000, true},
                                           BrokenOffUpload{FtpServerOptions::Store::kBreakOffGracefully, 60000, true},
                                           BrokenOffUpload{FtpServerOptions::Store::kBreakOffGracefully, 8000000, false}),
                         [](const ::testing::TestParamInfo<BrokenOffUpload>& info) {
                           return std::to_string(info.param.size) + "Bytes" +
                                  (info.param.store == FtpServerOptions::Store::kBreakOff ? "Reset" : "Closed");
                         });

TEST(FtpTransfer, UploadStoredSlowlyAfterASmallBufferTakesItIsAwaited) {
  // The server reads the 6000 bytes at once through a 4 KB buffer, then takes 6 s to store
  // them before its 226: the final reply is given time for every byte sent, not only for
  // what that small buffer could hold.
  ExpectWholeUpload(FtpServerOptions{.receive_buffer = 4096, .store = FtpServerOptions::Store::kSlow}, 6000);
}

TEST(FtpTransfer, LargeUploadBehindASlowLinkArrivesWhole) {
  // More than libcurl's upload buffer (64 KB) behind a link that takes 10000 bytes a
  // second: the end of the data is held only once libcurl has handed all of it to the
  // socket, however often it asks for more.
  ExpectWholeUpload(FtpServerOptions{.throttle_bytes_per_second = 10000}, 70000);
}
