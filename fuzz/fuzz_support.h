// What the fuzz targets share: message boxes that answer from the input and stay silent,
// and a reader that takes small choices off the front of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <string>

#include "foundation/message_service.h"

// Takes bytes off the front of the input; past the end it gives zeros.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Flag() { return Byte() & 1; }
  // A text of up to `max` bytes, its length taken from the input first.
  std::string Text(std::size_t max) {
    std::size_t n = Byte() % (max + 1);
    n = std::min(n, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::span<const uint8_t> Rest() { return {data_ + pos_, size_ - pos_}; }
  bool Empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Every box is answered by the next input byte (any of the box's buttons), or by the
// first button when the input has run out.
class FuzzMessages : public MessageService {
 public:
  explicit FuzzMessages(FuzzInput* input = nullptr) : input_(input) { SetMessageService(this); }
  ~FuzzMessages() override { SetMessageService(nullptr); }
  MsgResult Show(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
    ++shown;
    uint8_t b = input_ ? input_->Byte() : 0;
    switch (buttons) {
      case MsgButtons::Ok: return MsgResult::Ok;
      case MsgButtons::OkCancel: return b & 1 ? MsgResult::Cancel : MsgResult::Ok;
      case MsgButtons::YesNo: return b & 1 ? MsgResult::No : MsgResult::Yes;
      case MsgButtons::RetryCancel: return b & 1 ? MsgResult::Cancel : MsgResult::Retry;
      case MsgButtons::YesNoCancel: {
        const MsgResult r[] = {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
        return r[b % 3];
      }
      case MsgButtons::AbortRetryIgnore: {
        const MsgResult r[] = {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
        return r[b % 3];
      }
    }
    return MsgResult::Ok;
  }
  int shown = 0;

 private:
  FuzzInput* input_;
};

// A property the target checks: a failure is a crash that libFuzzer keeps.
#define FUZZ_CHECK(cond)                                                     \
  do {                                                                       \
    if (!(cond)) {                                                           \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)
