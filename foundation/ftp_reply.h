// Replies of a file transfer server, read from the lines as they arrive: a reply ends
// with a line "nnn text"; the lines before it in a long reply start "nnn-". Bytes from
// the server are untrusted: a reply that never ends is kept to its last bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class FtpReplyReader {
 public:
  // A reply longer than this keeps only its last bytes.
  static constexpr std::size_t kMaxReply = 4096;

  // Adds received bytes (one or more lines, or part of one). True when they complete a
  // reply, which then is in Last() with its line ends.
  bool Feed(std::string_view bytes);
  const std::string& Last() const { return last_; }
  void ClearLast() { last_.clear(); }

 private:
  std::string pending_;
  std::string last_;
};

// The folder named by a "257" reply to PWD: the text between the first quote and the
// next single quote, a doubled quote standing for one. Empty when there is none.
std::string DirectoryOfPwdReply(std::string_view reply);
