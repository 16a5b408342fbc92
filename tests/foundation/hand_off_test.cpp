// The request of a second start, read from another process: a four-byte little-endian
// length of the rest, a verb byte, then length-prefixed fields. Anything malformed is refused.
#include "foundation/hand_off.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Builds a byte string from integers so each case can spell out the exact bytes. Values above 127,
// such as 0xFF, are narrowed to char and keep their low eight bits.
std::string Raw(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// Fills every field of a request, with printer, driver and port left empty unless given, so cases
// can compare whole requests for equality.
HandOffRequest Request(HandOffRequest::Verb verb, std::string path, std::string printer = {},
                       std::string driver = {}, std::string port = {}) {
  HandOffRequest r;
  r.verb = verb;
  r.path = std::move(path);
  r.printer_name = std::move(printer);
  r.driver_name = std::move(driver);
  r.port_name = std::move(port);
  return r;
}

using Verb = HandOffRequest::Verb;

// Each case is checked both ways: encoding must give exactly the listed bytes, and decoding them
// must return Complete and an equal request. For PrintTo the length 30 is 1 verb byte + (4+2) path
// + (4+6) printer + (4+2) driver + (4+3) port.
TEST(HandOff, LayoutOfEachVerb) {
  struct Case {
    HandOffRequest request;
    std::string bytes;
  };
  const Case cases[] = {
      {Request(Verb::Open, "/a b"), Raw({9, 0, 0, 0, 'O', 4, 0, 0, 0, '/', 'a', ' ', 'b'})},
      // A second start without a file: a new document.
      {Request(Verb::Open, ""), Raw({5, 0, 0, 0, 'O', 0, 0, 0, 0})},
      {Request(Verb::Print, "/x"), Raw({7, 0, 0, 0, 'P', 2, 0, 0, 0, '/', 'x'})},
      {Request(Verb::PrintTo, "/x", "Office", "ps", "lp0"),
       Raw({30, 0, 0, 0, 'T', 2, 0, 0, 0, '/', 'x', 6, 0, 0, 0, 'O', 'f', 'f', 'i', 'c', 'e', 2, 0, 0, 0, 'p', 's',
            3, 0, 0, 0, 'l', 'p', '0'})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeHandOff(c.request), c.bytes) << c.request.path;
    HandOffRequest read;
    ASSERT_EQ(DecodeHandOff(c.bytes, &read), HandOffRead::Complete) << c.request.path;
    EXPECT_EQ(read, c.request);
  }
}

// Incomplete cases are prefixes that a later read could still finish. Bad cases can never become a
// request. The last case's field length bytes 1,0,1,0 read little-endian as 65537.
TEST(HandOff, IncompleteWaitsAndMalformedIsRefused) {
  struct Case {
    std::string data;
    HandOffRead expected;
    const char* why;
  };
  const Case cases[] = {
      {Raw({}), HandOffRead::Incomplete, "nothing yet"},
      {Raw({7, 0, 0}), HandOffRead::Incomplete, "length not all there"},
      {Raw({7, 0, 0, 0, 'P', 2, 0, 0, 0, '/'}), HandOffRead::Incomplete, "path not all there"},
      {Raw({0, 0, 0, 0}), HandOffRead::Bad, "no verb"},
      {Raw({0xFF, 0xFF, 0xFF, 0xFF}), HandOffRead::Bad, "longer than any request"},
      {Raw({5, 0, 0, 0, 'O', 0, 0, 0, 0, 0}), HandOffRead::Bad, "more than announced"},
      {Raw({5, 0, 0, 0, 'X', 0, 0, 0, 0}), HandOffRead::Bad, "unknown verb"},
      {Raw({5, 0, 0, 0, 'P', 0, 0, 0, 0}), HandOffRead::Bad, "print without a file"},
      {Raw({6, 0, 0, 0, 'O', 0, 0, 0, 0, 'x'}), HandOffRead::Bad, "a byte after the last field"},
      {Raw({7, 0, 0, 0, 'O', 9, 0, 0, 0, '/', 'x'}), HandOffRead::Bad, "field longer than the message"},
      {Raw({7, 0, 0, 0, 'O', 2, 0, 0, 0, '/', 0}), HandOffRead::Bad, "zero byte in the path"},
      {Raw({7, 0, 0, 0, 'T', 2, 0, 0, 0, '/', 'x'}), HandOffRead::Bad, "print to without a printer"},
      {Raw({19, 0, 0, 0, 'T', 2, 0, 0, 0, '/', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), HandOffRead::Bad,
       "print to an empty printer name"},
      {Raw({9, 0, 0, 0, 'O', 1, 0, 1, 0, '/', 'a', 'b', 'c'}), HandOffRead::Bad, "field of 65537 bytes"},
  };
  // Every decode starts with a marked path. The check after it shows that neither an Incomplete
  // nor a Bad result writes into the output request.
  for (const Case& c : cases) {
    HandOffRequest read;
    read.path = "untouched";
    EXPECT_EQ(DecodeHandOff(c.data, &read), c.expected) << c.why;
    EXPECT_EQ(read.path, "untouched") << c.why;
  }
}

// The path is exactly kMaxHandOffField bytes long. The encoded size is the four-byte length, the
// verb byte, the field's own four-byte length and the path. Decoding still accepts it, so the
// limit includes its own value.
TEST(HandOff, LongestPathIsTaken) {
  HandOffRequest r = Request(Verb::Print, std::string(kMaxHandOffField, 'p'));
  const std::string bytes = EncodeHandOff(r);
  EXPECT_EQ(bytes.size(), 4u + 1u + 4u + kMaxHandOffField);
  HandOffRequest read;
  EXPECT_EQ(DecodeHandOff(bytes, &read), HandOffRead::Complete);
  EXPECT_EQ(read, r);
}

}  // namespace
