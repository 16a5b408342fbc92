// The hand-off message of a second start, read from another process: a four-byte
// little-endian length, then the path's bytes. Anything malformed is refused.
#include <gtest/gtest.h>

#include "app/single_instance.h"

namespace {
QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray out;
  for (int v : b) out.append(static_cast<char>(v));
  return out;
}
}  // namespace

TEST(HandOffMessage, LayoutAndRoundTrip) {
  EXPECT_EQ(SingleInstance::EncodeMessage(QStringLiteral("/a b")), Bytes({4, 0, 0, 0, '/', 'a', ' ', 'b'}));
  EXPECT_EQ(SingleInstance::EncodeMessage(QString()), Bytes({0, 0, 0, 0}));
  QString path;
  bool bad = true;
  ASSERT_TRUE(SingleInstance::DecodeMessage(Bytes({3, 0, 0, 0, '/', 'x', 'y'}), &path, &bad));
  EXPECT_EQ(path, QStringLiteral("/xy"));
  EXPECT_FALSE(bad);
  ASSERT_TRUE(SingleInstance::DecodeMessage(Bytes({0, 0, 0, 0}), &path, &bad));
  EXPECT_TRUE(path.isEmpty());  // a second start without a file
}

TEST(HandOffMessage, IncompleteWaitsAndMalformedIsRefused) {
  struct Case {
    QByteArray data;
    bool complete;
    bool bad;
  };
  const Case cases[] = {
      {Bytes({}), false, false},
      {Bytes({3, 0, 0}), false, false},                       // length not all there
      {Bytes({3, 0, 0, 0, '/', 'x'}), false, false},          // path not all there
      {Bytes({1, 0, 1, 0, '/'}), false, true},                // 65537 bytes: longer than any path
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), false, true},
      {Bytes({1, 0, 0, 0, '/', '/'}), false, true},           // more than announced
  };
  for (const Case& c : cases) {
    QString path;
    bool bad = false;
    EXPECT_EQ(SingleInstance::DecodeMessage(c.data, &path, &bad), c.complete) << c.data.toHex().constData();
    EXPECT_EQ(bad, c.bad) << c.data.toHex().constData();
  }
}
