/*
 * Reads a controller's report from the stream one byte at a time and passes each byte on, checking
 * before every read whether a stop, the deadline or the size cap ends the capture. A scoped guard
 * swaps the stream's read time-out, reply deadline and cancel test for the capture's own and puts
 * the old ones back on every return.
 */
#include "terminal/report_capture.h"

#include <optional>
#include <utility>

#include "link/com_stream.h"

namespace {

constexpr char kFormFeed = 12;

using Clock = std::chrono::steady_clock;

// The stream's time-out, deadline and stop for the capture, restored when it ends.
class CaptureScope {
 public:
  CaptureScope(ComStream& stream, const ReportCaptureControl& control, Clock::time_point deadline)
      : stream_(stream), timeout_(stream.ReadTimeout()), deadline_(stream.m_replyDeadline),
        cancelled_(std::move(stream.m_cancelled)) {
    stream_.SetReadTimeout(control.byteTimeout);
    stream_.m_replyDeadline = deadline;
    stream_.m_cancelled = control.stopped;
  }
  ~CaptureScope() {
    stream_.SetReadTimeout(timeout_);
    stream_.m_replyDeadline = deadline_;
    stream_.m_cancelled = std::move(cancelled_);
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  ComStream& stream_;
  std::chrono::milliseconds timeout_;
  std::optional<Clock::time_point> deadline_;
  std::function<bool()> cancelled_;
};

}  // namespace

ReportCaptureResult CaptureReport(ComStream& stream, const std::function<void(char)>& write,
                                  const ReportCaptureControl& control) {
  const Clock::time_point deadline = Clock::now() + control.deadline;
  CaptureScope scope(stream, control, deadline);
  const auto stopped = [&] { return control.stopped && control.stopped(); };
  // Why the capture ends when no byte can be read, or it must not wait for one.
  const auto cut = [&]() -> std::optional<ReportEnd> {
    // A stop is tested before the deadline, so when both hold the capture ends as Stopped.
    if (stopped()) return ReportEnd::Stopped;
    if (Clock::now() >= deadline) return ReportEnd::Deadline;
    return std::nullopt;
  };
  ReportCaptureResult result;
  char byte = 0;
  for (;;) {
    if (control.pump) control.pump();
    if (const auto end = cut()) {
      result.end = *end;
      return result;
    }
    // Tested before each read, so exactly kMaxReportBytes bytes are written before TooLong, never
    // one more.
    if (result.bytes >= kMaxReportBytes) {
      result.end = ReportEnd::TooLong;
      return result;
    }
    if (stream.Read(&byte, 1, kReadCount) != 1) {
      // A read that failed while a stop or the deadline holds reports that cause; only otherwise
      // is the link taken as silent.
      result.end = cut().value_or(ReportEnd::Silent);
      return result;
    }
    // Carriage returns are dropped and not counted, so they never use up the byte cap.
    if (byte == '\r') continue;
    write(byte);
    ++result.bytes;
    if (byte == kFormFeed) {
      // Two bytes follow the form feed; they are not part of the report.
      for (int i = 0; i < 2 && stream.Read(&byte, 1, kReadCount) == 1; ++i) {
      }
      // The form feed itself was written and counted; the end is FormFeed even when fewer than two
      // bytes followed it.
      result.end = ReportEnd::FormFeed;
      return result;
    }
  }
}
