#include "foundation/ftp_reply.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsReply(std::string_view line) {
  return line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) && line[3] == ' ';
}

}  // namespace

bool FtpReplyReader::Feed(std::string_view bytes) {
  bool completed = false;
  while (!bytes.empty()) {
    std::size_t nl = bytes.find('\n');
    std::string_view piece = bytes.substr(0, nl == std::string_view::npos ? bytes.size() : nl + 1);
    bytes.remove_prefix(piece.size());
    pending_.append(piece);
    if (pending_.size() > kMaxReply) {
      // Bytes go from the middle: first those of the earlier lines after the reply's
      // code (the line end before the line under way stays), then those of the line
      // under way after its own code. No cut makes other bytes a code, the reply keeps
      // the code it began with, and its last line still follows a line end.
      std::size_t excess = pending_.size() - kMaxReply;
      const std::size_t keep = kCodeLength + 1;
      const std::size_t earlier = line_start_ > keep ? std::min(excess, line_start_ - keep) : 0;
      pending_.erase(kCodeLength, earlier);
      line_start_ -= earlier;
      excess -= earlier;
      // Here line_start_ <= keep, so the line holds more than its code and the excess.
      if (excess > 0) pending_.erase(line_start_ + kCodeLength, excess);
    }
    if (pending_.back() != '\n') continue;
    if (EndsReply(std::string_view(pending_).substr(line_start_))) {
      last_ = pending_;
      pending_.clear();
      line_start_ = 0;
      completed = true;
    } else {
      line_start_ = pending_.size();
    }
  }
  return completed;
}

std::string DirectoryOfPwdReply(std::string_view reply) {
  std::size_t open = reply.find('"');
  if (open == std::string_view::npos) return {};
  std::string name;
  for (std::size_t i = open + 1; i < reply.size(); ++i) {
    if (reply[i] != '"') {
      name += reply[i];
    } else if (i + 1 < reply.size() && reply[i + 1] == '"') {
      name += '"';
      ++i;
    } else {
      break;
    }
  }
  return name;
}

FtpSizeReply ParseSizeReply(std::string_view reply) {
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.remove_suffix(1);
  FtpSizeReply out;
  if (reply.substr(0, 4) == "213 ") {
    uint64_t size = 0;
    std::size_t i = 4, digits = 0;
    // 19 digits always fit in 64 bits; more is no size of an image.
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && digits < 19; ++i, ++digits)
      size = size * 10 + static_cast<uint64_t>(reply[i] - '0');
    if (digits > 0 && (i == reply.size() || reply[i] == ' ')) {
      out.kind = FtpSizeReply::Kind::kSize;
      out.size = size;
    }
  } else if (reply.size() >= 3 && (reply.substr(0, 3) == "500" || reply.substr(0, 3) == "502" ||
                                   reply.substr(0, 3) == "504")) {
    out.kind = FtpSizeReply::Kind::kNotSupported;
  }
  return out;
}
