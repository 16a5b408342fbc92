// Report capture over a link that hands out given bytes: what is kept, where it stops,
// the short wait for each byte, and the user's stop and the overall deadline.
#include "terminal/report_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/com_stream.h"
#include "link/port_status.h"

namespace {

using namespace std::chrono_literals;

// Hands out its bytes one read at a time and records the time-out of each read.
class ByteStream : public ComStream {
 public:
  explicit ByteStream(std::string bytes) : bytes_(std::move(bytes)) { m_nState = 1; }
  int Write(std::string_view data) override { return static_cast<int>(data.size()); }
  int Read(char* buffer, int length, int) override {
    timeouts.push_back(timeout_);
    if (pos_ >= bytes_.size() || length < 1) {
      Fail(port_status::kTimeout);
      return 0;
    }
    buffer[0] = bytes_[pos_++];
    return 1;
  }
  void Flush() override {}
  void PurgeInput() override {}
  std::string Describe(int) const override { return {}; }
  bool IsNetwork() const override { return false; }
  std::chrono::milliseconds ReadTimeout() const override { return timeout_; }
  void SetReadTimeout(std::chrono::milliseconds t) override { timeout_ = t; }

  std::size_t Left() const { return bytes_.size() - pos_; }
  std::vector<std::chrono::milliseconds> timeouts;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::chrono::milliseconds timeout_ = 6000ms;
};

std::string Capture(ByteStream& stream, ReportCaptureResult* result = nullptr) {
  std::string out;
  const ReportCaptureResult r = CaptureReport(stream, [&](char c) { out += c; });
  if (result) *result = r;
  return out;
}

TEST(ReportCapture, DropsCarriageReturnsAndEndsTwoBytesAfterTheFormFeed) {
  // "L1" CR LF "L2" CR LF FF, two bytes after it, and a byte that is not the report's.
  ByteStream stream(std::string{'L', '1', 13, 10, 'L', '2', 13, 10, 12, 1, 2, 'X'});
  ReportCaptureResult result;
  EXPECT_EQ(Capture(stream, &result), (std::string{'L', '1', 10, 'L', '2', 10, 12}));
  EXPECT_EQ(result.end, ReportEnd::FormFeed);
  EXPECT_EQ(result.bytes, 7u);
  EXPECT_EQ(stream.Left(), 1u);
  // Every byte is waited for briefly; the link's own time-out comes back after.
  for (auto t : stream.timeouts) EXPECT_EQ(t, kReportByteTimeout);
  EXPECT_EQ(stream.ReadTimeout(), 6000ms);
}

TEST(ReportCapture, EndsWhenTheLinkFallsSilent) {
  ByteStream silent(std::string{'A', 13, 10, 'B'});
  ReportCaptureResult result;
  EXPECT_EQ(Capture(silent, &result), (std::string{'A', 10, 'B'}));
  EXPECT_EQ(result.end, ReportEnd::Silent);
  ByteStream nothing{std::string()};
  EXPECT_EQ(Capture(nothing), "");
  // A form feed at the very end: the two bytes after it are not waited for twice.
  ByteStream shortTail(std::string{'A', 12});
  EXPECT_EQ(Capture(shortTail), (std::string{'A', 12}));
  EXPECT_EQ(shortTail.timeouts.size(), 3u);
}

// A link that never stops talking: a byte every `gap`, never a form feed. It records
// whether each read had the capture's deadline and stop.
class EndlessStream : public ByteStream {
 public:
  explicit EndlessStream(std::chrono::milliseconds gap) : ByteStream(std::string()), gap_(gap) {}
  int Read(char* buffer, int length, int) override {
    if (length < 1) return 0;
    limited = limited && m_replyDeadline.has_value() && m_cancelled != nullptr;
    std::this_thread::sleep_for(gap_);
    buffer[0] = 'x';
    return 1;
  }
  bool limited = true;

 private:
  std::chrono::milliseconds gap_;
};

TEST(ReportCapture, TheUserStopsAnEndlessReport) {
  EndlessStream stream(0ms);
  const auto saved = std::chrono::steady_clock::now();
  stream.m_replyDeadline = saved;
  int pumps = 0;
  ReportCaptureControl control;
  control.pump = [&] { ++pumps; };
  control.stopped = [&] { return pumps > 5; };
  std::string out;
  const ReportCaptureResult result = CaptureReport(stream, [&](char c) { out += c; }, control);
  EXPECT_EQ(result.end, ReportEnd::Stopped);
  EXPECT_EQ(out, "xxxxx");  // pumped before each byte
  EXPECT_TRUE(stream.limited);
  // The link's own settings come back.
  EXPECT_EQ(stream.m_replyDeadline, saved);
  EXPECT_EQ(stream.m_cancelled, nullptr);
  EXPECT_EQ(stream.ReadTimeout(), 6000ms);
}

TEST(ReportCapture, AnEndlessReportEndsAtTheDeadline) {
  EndlessStream stream(20ms);
  ReportCaptureControl control;
  control.deadline = 200ms;
  const auto start = std::chrono::steady_clock::now();
  ReportCaptureResult result = CaptureReport(stream, [](char) {}, control);
  EXPECT_EQ(result.end, ReportEnd::Deadline);
  EXPECT_GE(result.bytes, 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
