// The controller's bytes after a "PT" command: the framed reply is read and checked, and
// the report that follows is captured without carriage returns up to its form feed and
// the two bytes after it. The link is a stream over the input that hands out bytes as a
// network port does and fails when they run out.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "link/port_status.h"
#include "link/terminal_protocol.h"
#include "terminal/report_capture.h"

namespace {

class InputStream : public ComStream {
 public:
  explicit InputStream(std::string bytes) : bytes_(std::move(bytes)) { m_nState = 1; }
  int Write(std::string_view data) override { return static_cast<int>(data.size()); }
  int Read(char* buffer, int length, int terminator) override {
    if (length < 1) return 0;
    int n = 0;
    while (n < length && pos_ < bytes_.size()) {
      const char byte = bytes_[pos_++];
      buffer[n++] = byte;
      if (terminator != kReadCount && static_cast<unsigned char>(byte) == terminator) return n;
      if (terminator == kReadCount) break;  // what arrived first
    }
    if (n == 0 || (terminator != kReadCount && pos_ == bytes_.size())) {
      Fail(port_status::kTimeout);
      return 0;
    }
    return n;
  }
  void Flush() override {}
  void PurgeInput() override {}
  std::string Describe(int) const override { return "input"; }
  bool IsNetwork() const override { return true; }
  std::chrono::milliseconds ReadTimeout() const override { return timeout_; }
  void SetReadTimeout(std::chrono::milliseconds timeout) override { timeout_ = timeout; }

  std::size_t Position() const { return pos_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::chrono::milliseconds timeout_{6000};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto owned = std::make_unique<InputStream>(std::string(reinterpret_cast<const char*>(data), size));
  InputStream& stream = *owned;
  TerminalProtocol protocol(std::move(owned), kTerminalProtocolType, 1);
  std::string reply;
  if (protocol.ReadResponse(reply) != port_status::kOk) return 0;

  const std::size_t start = stream.Position();
  std::string captured;
  const ReportCaptureResult result = CaptureReport(stream, [&](char byte) { captured += byte; });
  FUZZ_CHECK(stream.ReadTimeout() == std::chrono::milliseconds(6000));
  FUZZ_CHECK(result.bytes == captured.size());
  FUZZ_CHECK(captured.find('\r') == std::string::npos);

  // The capture is the link's bytes without CRs, up to the first form feed.
  std::string expected;
  for (std::size_t i = start; i < stream.Bytes().size(); ++i) {
    const char byte = stream.Bytes()[i];
    if (byte == '\r') continue;
    expected += byte;
    if (byte == '\f') break;
  }
  FUZZ_CHECK(captured == expected);
  const bool endedAtFormFeed = result.end == ReportEnd::FormFeed;
  FUZZ_CHECK(endedAtFormFeed == (!captured.empty() && captured.back() == '\f'));
  FUZZ_CHECK(endedAtFormFeed || result.end == ReportEnd::Silent);
  if (endedAtFormFeed) {
    const std::size_t formFeed = stream.Bytes().find('\f', start);
    FUZZ_CHECK(stream.Position() == std::min(stream.Bytes().size(), formFeed + 3));
  }
  return 0;
}
