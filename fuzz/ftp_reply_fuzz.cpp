// Replies of a file transfer server: the bytes arrive in pieces of any size, are put
// together into replies of bounded size that end where a plain reading of whole lines
// ends them, a PWD reply gives up its folder and a SIZE reply its size. Each piece costs a length byte, so an input of 4 KiB never passes the
// reader's cut: seeds over 5 KB raise libFuzzer's length limit (the largest seed) past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/ftp_reply.h"
#include "fuzz_support.h"

namespace {

// The plain reading, without a bound: whole lines as they came, and a reply ends with
// the first line that begins with three digits and a blank.
class WholeLineReader {
 public:
  bool Feed(std::string_view bytes) {
    bool completed = false;
    for (char c : bytes) {
      line_ += c;
      if (c != '\n') continue;
      reply_ += line_;
      const bool ends = line_.size() >= 4 && IsDigit(line_[0]) && IsDigit(line_[1]) && IsDigit(line_[2]) &&
                        line_[3] == ' ';
      line_.clear();
      if (ends) {
        last_ = reply_;
        reply_.clear();
        completed = true;
      }
    }
    return completed;
  }
  const std::string& Last() const { return last_; }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  std::string line_, reply_, last_;
};

// Where the last line of a reply (which ends in a line end) begins.
std::size_t LastLineStart(const std::string& reply) {
  const std::size_t prev = reply.size() < 2 ? std::string::npos : reply.rfind('\n', reply.size() - 2);
  return prev == std::string::npos ? 0 : prev + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  FtpReplyReader reader;
  WholeLineReader whole;
  while (!in.Empty()) {
    std::string piece = in.Text(200);
    const bool completed = reader.Feed(piece);
    // The bound changes no reply's end: the reader ends a reply exactly where the plain
    // reading does.
    FUZZ_CHECK(completed == whole.Feed(piece));
    if (completed) {
      const std::string& last = reader.Last();
      const std::string& want = whole.Last();
      if (want.size() <= FtpReplyReader::kMaxReply) {
        FUZZ_CHECK(last == want);
      } else {
        // Cut in its middle: its code and its last line's code ("nnn " or "nnn-") as they
        // came.
        constexpr std::size_t kCode = 4;
        FUZZ_CHECK(last.size() <= FtpReplyReader::kMaxReply && !last.empty() && last.back() == '\n');
        FUZZ_CHECK(last.compare(0, kCode, want, 0, kCode) == 0);
        FUZZ_CHECK(last.compare(LastLineStart(last), kCode, want, LastLineStart(want), kCode) == 0);
      }
      std::string dir = DirectoryOfPwdReply(last);
      if (dir.size() > last.size()) std::abort();
      FtpSizeReply size = ParseSizeReply(last);
      if (size.kind != FtpSizeReply::Kind::kSize && size.size != 0) std::abort();
    }
  }
  return 0;
}
