// Capturing the report a controller prints after an answered "PT" command: the bytes that
// follow the reply on the link, without carriage returns, up to a form feed and the two
// bytes after it, or until the link falls silent. The user can stop it, and it never runs
// past an overall deadline, however the controller trickles its bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

class ComStream;

// A capture never holds more than this; a link that keeps talking past it is cut off.
inline constexpr std::size_t kMaxReportBytes = 16u << 20;
// How long the capture waits for each byte.
inline constexpr std::chrono::milliseconds kReportByteTimeout{500};
// The longest a whole capture may take: a report of over 100 KB at 9600 baud.
inline constexpr std::chrono::milliseconds kReportCaptureDeadline{std::chrono::minutes(2)};

enum class ReportEnd {
  FormFeed,  // the report ended with its form feed
  Silent,    // the link fell silent
  TooLong,   // kMaxReportBytes were written
  Stopped,   // the user stopped it
  Deadline,  // the overall deadline passed
};

struct ReportCaptureResult {
  std::size_t bytes = 0;  // bytes written
  ReportEnd end = ReportEnd::Silent;
};

struct ReportCaptureControl {
  std::chrono::milliseconds byteTimeout = kReportByteTimeout;
  std::chrono::milliseconds deadline = kReportCaptureDeadline;  // from the start of the capture
  std::function<bool()> stopped;                                // asked between bytes and within each wait
  std::function<void()> pump;                                   // run between bytes
};

// Reads single bytes until a read fails (or the form feed and two more bytes), handing
// every byte but CR to `write`. The stream's read time-out is the byte time-out meanwhile,
// no read waits past the deadline and a stop ends a wait; the stream's own settings come
// back after.
ReportCaptureResult CaptureReport(ComStream& stream, const std::function<void(char)>& write,
                                  const ReportCaptureControl& control = {});
