// Replies of a file transfer server, read from the lines as they arrive: a reply ends
// with a line "nnn text"; the lines before it in a long reply start "nnn-". Bytes from
// the server are untrusted: a reply too long to keep loses bytes from its middle, never
// its first four (its code) nor the first four of its last line, which alone say whether
// that line ends the reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FtpReplyReader {
 public:
  // A reply longer than this keeps its code and its last bytes.
  static constexpr std::size_t kMaxReply = 4096;
  // The bytes of a line that say its reply code and whether the reply goes on.
  static constexpr std::size_t kCodeLength = 4;

  // Adds received bytes (one or more lines, or part of one). True when they complete a
  // reply, which then is in Last() with its line ends.
  bool Feed(std::string_view bytes);
  const std::string& Last() const { return last_; }
  void ClearLast() { last_.clear(); }

 private:
  std::string pending_;         // the reply so far, its unfinished line last
  std::size_t line_start_ = 0;  // where that line begins in pending_
  std::string last_;
};

// The folder named by a "257" reply to PWD: the text between the first quote and the
// next single quote, a doubled quote standing for one. Empty when there is none.
std::string DirectoryOfPwdReply(std::string_view reply);

// The answer to SIZE: "213 <decimal size>" gives the size; 500, 502 and 504 say the
// server has no such command; anything else (550 for no such file, a size that is no
// number or too large) refuses it.
struct FtpSizeReply {
  enum class Kind { kSize, kNotSupported, kRefused };
  Kind kind = Kind::kRefused;
  uint64_t size = 0;
};
FtpSizeReply ParseSizeReply(std::string_view reply);
