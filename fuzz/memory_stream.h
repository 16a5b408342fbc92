// A byte port over bytes in memory for the link's fuzz targets: what is written is kept,
// what is read comes from the given bytes, and once they run out every read times out.
#pragma once

#include <algorithm>
#include <chrono>
#include <span>
#include <string>

#include "link/com_stream.h"
#include "link/port_status.h"

class MemoryStream : public ComStream {
 public:
  MemoryStream(std::span<const uint8_t> incoming, bool network) : in_(incoming), network_(network) {
    m_nState = 1;
  }
  int Write(std::string_view data) override {
    written += data;
    return static_cast<int>(data.size());
  }
  int Read(char* buffer, int length, int terminator) override {
    if (length <= 0) return 0;
    if (pos_ >= in_.size()) {
      Fail(port_status::kTimeout);
      return 0;
    }
    int n = 0;
    // A network port hands over what arrived: a chunk whose length the input chose.
    const int chunk = network_ ? 1 + in_[pos_] % 64 : length;
    if (network_) ++pos_;
    while (n < length && n < chunk && pos_ < in_.size()) {
      const char c = static_cast<char>(in_[pos_++]);
      buffer[n++] = c;
      if (terminator >= 0 && c == static_cast<char>(terminator)) break;
    }
    if (n == 0) Fail(port_status::kTimeout);
    return n;
  }
  void Flush() override {}
  void PurgeInput() override {}
  std::string Describe(int) const override { return "memory"; }
  bool IsNetwork() const override { return network_; }
  std::chrono::milliseconds ReadTimeout() const override { return std::chrono::milliseconds(1); }
  void SetReadTimeout(std::chrono::milliseconds) override {}

  std::string written;

 private:
  std::span<const uint8_t> in_;
  std::size_t pos_ = 0;
  bool network_;
};
