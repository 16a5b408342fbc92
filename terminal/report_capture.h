// Capturing the report a controller prints after an answered "PT" command: the bytes that
// follow the reply on the link, without carriage returns, up to a form feed and the two
// bytes after it, or until the link falls silent.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

class ComStream;

// A capture never holds more than this; a link that keeps talking past it is cut off.
inline constexpr std::size_t kMaxReportBytes = 16u << 20;
// How long the capture waits for each byte.
inline constexpr std::chrono::milliseconds kReportByteTimeout{500};

struct ReportCaptureResult {
  std::size_t bytes = 0;     // bytes written
  bool formFeed = false;     // the report ended with its form feed
};

// Reads single bytes until a read fails (or the form feed and two more bytes), handing
// every byte but CR to `write`. The stream's read time-out is `byteTimeout` meanwhile and
// is restored after.
ReportCaptureResult CaptureReport(ComStream& stream, const std::function<void(char)>& write,
                                  std::chrono::milliseconds byteTimeout = kReportByteTimeout);
