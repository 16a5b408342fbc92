// How a command goes to the port, call by call: the purge first, then the frame, and for
// the minicomputer framing the block check and its two companions in a second write.
// A recording port stands in here because the wire does not show where writes end.
#include <gtest/gtest.h>

#include <vector>

#include "link/port_status.h"
#include "link_fixtures.h"

namespace {

class RecordingStream : public ComStream {
 public:
  explicit RecordingStream(std::vector<std::string>& calls) : calls_(calls) { m_nState = 1; }
  int Write(std::string_view data) override {
    calls_.push_back("write " + std::string(data));
    return static_cast<int>(data.size());
  }
  int Read(char*, int, int) override {
    m_nStatus = port_status::kTimeout;
    return 0;
  }
  void Flush() override {}
  void PurgeInput() override { calls_.push_back("purge"); }
  std::string Describe(int) const override { return {}; }
  bool IsNetwork() const override { return false; }
  std::chrono::milliseconds ReadTimeout() const override { return {}; }
  void SetReadTimeout(std::chrono::milliseconds) override {}

 private:
  std::vector<std::string>& calls_;
};

TEST(FrameWrites, PurgeThenOneWriteForTerminalFraming) {
  std::vector<std::string> calls;
  TerminalProtocol p(std::make_unique<RecordingStream>(calls), kTerminalProtocolType, 7);
  ASSERT_TRUE(p.SendCommand("PV SY 111"));
  EXPECT_EQ(calls, (std::vector<std::string>{"purge", "write *07PV SY 111\r\n"}));
}

TEST(FrameWrites, MinicomputerTrailerGoesInASecondWrite) {
  std::vector<std::string> calls;
  MiniProtocol p(std::make_unique<RecordingStream>(calls), 1);
  ASSERT_TRUE(p.SendCommand("PV SY 111"));
  EXPECT_EQ(calls, (std::vector<std::string>{"purge", "write \x02" "01PV SY 111\x03",
                                             std::string("write \x3F\x7F\x00", 9)}));
  calls.clear();
  p.m_nAddress = 0;
  ASSERT_TRUE(p.SendCommand("LO"));
  EXPECT_EQ(calls, (std::vector<std::string>{"purge", "write \x02" "00LO\x03", std::string("write \x00\x7F\x00", 9)}));
}

TEST(FrameWrites, FailedReadKeepsThePortsStatus) {
  std::vector<std::string> calls;
  TerminalProtocol p(std::make_unique<RecordingStream>(calls), kTerminalProtocolType, 1);
  std::string reply = "old";
  EXPECT_EQ(p.ReadResponse(reply), port_status::kTimeout);
  EXPECT_EQ(reply, "");
}

}  // namespace
