#include "terminal/report_capture.h"

#include "link/com_stream.h"

namespace {

constexpr char kFormFeed = 12;

// Restores a stream's time-out when the capture ends.
class TimeoutScope {
 public:
  TimeoutScope(ComStream& stream, std::chrono::milliseconds timeout) : stream_(stream), saved_(stream.ReadTimeout()) {
    stream_.SetReadTimeout(timeout);
  }
  ~TimeoutScope() { stream_.SetReadTimeout(saved_); }
  TimeoutScope(const TimeoutScope&) = delete;
  TimeoutScope& operator=(const TimeoutScope&) = delete;

 private:
  ComStream& stream_;
  std::chrono::milliseconds saved_;
};

}  // namespace

ReportCaptureResult CaptureReport(ComStream& stream, const std::function<void(char)>& write,
                                  std::chrono::milliseconds byteTimeout) {
  TimeoutScope timeout(stream, byteTimeout);
  ReportCaptureResult result;
  char byte = 0;
  while (result.bytes < kMaxReportBytes && stream.Read(&byte, 1, kReadCount) == 1) {
    if (byte == '\r') continue;
    write(byte);
    ++result.bytes;
    if (byte == kFormFeed) {
      result.formFeed = true;
      // Two bytes follow the form feed; they are not part of the report.
      for (int i = 0; i < 2 && stream.Read(&byte, 1, kReadCount) == 1; ++i) {
      }
      break;
    }
  }
  return result;
}
