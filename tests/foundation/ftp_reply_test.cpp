// Server replies assembled from the pieces libcurl hands over, the folder of a PWD reply
// and the size of a SIZE reply.
#include "foundation/ftp_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FtpReplyReader, RepliesEndOnTheirLastLine) {
  struct Case {
    std::vector<std::string> pieces;   // as the transfer library hands them over
    std::vector<std::string> replies;  // the reply completed by each piece that completes one
  };
  const Case cases[] = {
      {{"220 Ready.\r\n"}, {"220 Ready.\r\n"}},
      {{"530 Login ", "incorrect.\r\n"}, {"530 Login incorrect.\r\n"}},
      {{"211-Features:\r\n", " MDTM\r\n", "211 End\r\n"}, {"211-Features:\r\n MDTM\r\n211 End\r\n"}},
      {{"250 OK.\r\n350 Next\r\n"}, {"350 Next\r\n"}},  // two at once: the last one counts
      {{"no code here\r\n", "12 short\r\n", "550"}, {}},
      {{"550", " Gone.\r\n"}, {"550 Gone.\r\n"}},
      {{"226-Done\r\n226-", "Still\r\n226 End\r\n"}, {"226-Done\r\n226-Still\r\n226 End\r\n"}},
  };
  for (const Case& c : cases) {
    FtpReplyReader r;
    std::vector<std::string> got;
    for (const std::string& p : c.pieces)
      if (r.Feed(p)) got.push_back(r.Last());
    EXPECT_EQ(got, c.replies) << c.pieces[0];
  }
}

TEST(FtpReplyReader, ByteByByteAndEndless) {
  FtpReplyReader r;
  std::string text = "257 \"/CONFIG\" is the current directory.\r\n";
  int completed = 0;
  for (char ch : text) completed += r.Feed(std::string_view(&ch, 1));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(r.Last(), text);

  // A server that never ends its reply costs a bounded amount of memory.
  FtpReplyReader endless;
  for (int i = 0; i < 10000; ++i) EXPECT_FALSE(endless.Feed("123-more\r\n"));
  EXPECT_TRUE(endless.Feed("123 done\r\n"));
  EXPECT_LE(endless.Last().size(), FtpReplyReader::kMaxReply);
  EXPECT_EQ(endless.Last().substr(endless.Last().size() - 10), "123 done\r\n");
}

// A line longer than the reader keeps, fed in 200-byte pieces: bytes go from its middle,
// so its own first four bytes decide whether it ends the reply, never bytes that a cut
// brought to its front.
TEST(FtpReplyReader, AnOverlongLineKeepsItsCode) {
  const std::string as905(901, 'A'), asRest(5000 - 909, 'A');
  struct Case {
    const char* name;
    std::string bytes;
    std::string head;  // how the completed reply begins
    std::string tail;  // and ends; empty: the bytes complete no reply
  };
  const Case cases[] = {
      // "550 " at offset 905 of a 5,000-byte continuation line.
      {"continuation line", "211-" + as905 + "550 " + asRest + "\n211 End\r\n", "211-AAAA", "AAAA\n211 End\r\n"},
      // A long PWD reply completes; its folder's start is gone with the middle.
      {"final line", "257 \"/" + std::string(4995, 'D') + "\" is the current directory.\r\n", "257 DDDD",
       "DDD\" is the current directory.\r\n"},
      // Both lines are cut: the reply keeps its code, the line end and the last line's code.
      {"two long lines", "211-" + std::string(3000, 'A') + "\n211 " + std::string(5000, 'B') + "\r\n",
       "211-\n211 BBBB", "BBBB\r\n"},
      {"unfinished reply", "211-" + as905 + "550 " + asRest + "\r\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpReplyReader r;
    int completed = 0;
    for (std::size_t i = 0; i < c.bytes.size(); i += 200) {
      const bool done = r.Feed(std::string_view(c.bytes).substr(i, 200));
      completed += done;
      EXPECT_TRUE(!done || i + 200 >= c.bytes.size()) << "ended at byte " << i;
    }
    EXPECT_EQ(completed, c.tail.empty() ? 0 : 1);
    if (c.tail.empty()) continue;
    EXPECT_EQ(r.Last().size(), FtpReplyReader::kMaxReply);
    EXPECT_EQ(r.Last().substr(0, c.head.size()), c.head);
    EXPECT_EQ(r.Last().substr(r.Last().size() - c.tail.size()), c.tail);
  }
}

TEST(FtpReply, DirectoryOfPwdReply) {
  EXPECT_EQ(DirectoryOfPwdReply("257 \"/CONFIG\" is the current directory.\r\n"), "/CONFIG");
  EXPECT_EQ(DirectoryOfPwdReply("257 \"/say \"\"hi\"\"\" here\r\n"), "/say \"hi\"");
  EXPECT_EQ(DirectoryOfPwdReply("257 \"/open"), "/open");
  EXPECT_EQ(DirectoryOfPwdReply("257 no quotes\r\n"), "");
  EXPECT_EQ(DirectoryOfPwdReply(""), "");
}

TEST(FtpReply, SizeReply) {
  using Kind = FtpSizeReply::Kind;
  struct Case {
    const char* reply;
    Kind kind;
    uint64_t size;
  };
  for (const Case& c : {Case{"213 1234\r\n", Kind::kSize, 1234}, Case{"213 0", Kind::kSize, 0},
                        Case{"213 18446744073709551615\r\n", Kind::kRefused, 0},  // 20 digits
                        Case{"213 9999999999999999999", Kind::kSize, 9999999999999999999u},
                        Case{"213 12ab", Kind::kRefused, 0}, Case{"213 ", Kind::kRefused, 0},
                        Case{"213 -5", Kind::kRefused, 0}, Case{"550 No such file.\r\n", Kind::kRefused, 0},
                        Case{"500 Unknown command.", Kind::kNotSupported, 0},
                        Case{"502 Command not implemented.\r\n", Kind::kNotSupported, 0},
                        Case{"504", Kind::kNotSupported, 0}, Case{"", Kind::kRefused, 0},
                        Case{"21", Kind::kRefused, 0}}) {
    FtpSizeReply r = ParseSizeReply(c.reply);
    EXPECT_EQ(r.kind, c.kind) << c.reply;
    EXPECT_EQ(r.size, c.size) << c.reply;
  }
}
