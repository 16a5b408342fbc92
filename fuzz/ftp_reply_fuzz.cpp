// Replies of a file transfer server: the bytes arrive in pieces of any size, are put
// together into replies of bounded size, a PWD reply gives up its folder and a SIZE
// reply its size. Each piece costs a length byte, so an input of 4 KiB never passes the
// reader's cut: seeds over 5 KB raise libFuzzer's length limit (the largest seed) past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/ftp_reply.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  FtpReplyReader reader;
  while (!in.Empty()) {
    std::string piece = in.Text(200);
    if (reader.Feed(piece)) {
      const std::string& last = reader.Last();
      if (last.size() > FtpReplyReader::kMaxReply || last.empty() || last.back() != '\n') std::abort();
      // Only a line that begins with a code and a blank ends a reply, however it was cut.
      const std::size_t prev = last.size() < 2 ? std::string::npos : last.rfind('\n', last.size() - 2);
      const std::string final_line = last.substr(prev == std::string::npos ? 0 : prev + 1);
      FUZZ_CHECK(final_line.size() >= 4 && final_line[3] == ' ');
      for (int i = 0; i < 3; ++i) FUZZ_CHECK(final_line[i] >= '0' && final_line[i] <= '9');
      std::string dir = DirectoryOfPwdReply(last);
      if (dir.size() > last.size()) std::abort();
      FtpSizeReply size = ParseSizeReply(last);
      if (size.kind != FtpSizeReply::Kind::kSize && size.size != 0) std::abort();
    }
  }
  return 0;
}
