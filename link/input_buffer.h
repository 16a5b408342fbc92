// Bytes read from a port's descriptor and not yet handed to the protocol: a read takes
// what is there, and the protocol's reads are served from here in order.
#pragma once

#include <cstddef>
#include <vector>

class InputBuffer {
 public:
  explicit InputBuffer(std::size_t capacity) : bytes_(capacity) {}

  bool Empty() const { return pos_ == end_; }
  void Clear() { pos_ = end_ = 0; }

  // Where a read of what is there goes, and how much it may take; Filled with the count.
  char* Space() { return bytes_.data(); }
  std::size_t Capacity() const { return bytes_.size(); }
  void Filled(std::size_t count) {
    pos_ = 0;
    end_ = count < bytes_.size() ? count : bytes_.size();
  }

  // Moves up to `room` bytes into out, and stops after the first byte equal to
  // `terminator` (0-255; any other value never matches). Returns the count; `ended` tells
  // whether the terminator ended it.
  std::size_t Take(char* out, std::size_t room, int terminator, bool& ended);

 private:
  std::vector<char> bytes_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};
