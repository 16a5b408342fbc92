/*
 * Checks ArchiveObjectMap, which writes a tag for each object of a known class and reads those
 * tags back as positions in a caller's class list. A round trip writes five tags, compares the
 * exact bytes and reads them back. A table of hand-made inputs must each be refused with the
 * stated ArchiveException cause.
 */
#include "foundation/archive_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/archive.h"
#include "support/bytes.h"

namespace {

const ArchiveClass kItem = {"CItem", 0};
const ArchiveClass kOther = {"COther", 2};

TEST(ArchiveObjects, ClassRecordFirstThenReferences) {
  Archive ar;
  ArchiveObjectMap map(ar);
  map.WriteObjectTag(kItem);    // class 1, object 2
  map.WriteObjectTag(kItem);    // object 3
  map.WriteObjectTag(kOther);   // class 4, object 5
  map.WriteObjectTag(kItem);    // object 6
  map.WriteObjectTag(kOther);   // object 7
  // The first use of a class writes FF FF, the schema as two little-endian bytes, a two-byte name
  // length and the name. Later uses write the class's index with the top bit set, so class 1
  // becomes 01 80 and class 4 becomes 04 80.
  EXPECT_EQ(ar.Buffer(), Bytes({0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'I', 't', 'e', 'm',  //
                                0x01, 0x80,                                                   //
                                0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r',  //
                                0x01, 0x80, 0x04, 0x80}));

  Archive in(ar.Buffer());
  ArchiveObjectMap read(in);
  // ReadObjectTag returns the position in this list, so kItem reads as 1 and kOther as 0. Reading
  // all five tags must use up the buffer exactly.
  const ArchiveClass known[] = {kOther, kItem};
  std::vector<std::size_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(read.ReadObjectTag(known));
  EXPECT_EQ(got, (std::vector<std::size_t>{1, 1, 0, 1, 0}));
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveObjects, RefusesWhatOurListsNeverHold) {
  const ArchiveClass known[] = {kItem};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveException::Cause cause;
  } cases[] = {
      {"unknown class", Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'X'}), ArchiveException::kBadClass},
      {"other schema", Bytes({0xFF, 0xFF, 1, 0, 5, 0, 'C', 'I', 't', 'e', 'm'}), ArchiveException::kBadSchema},
      {"null object", Bytes({0, 0}), ArchiveException::kBadIndex},
      {"object again", Bytes({0xFF, 0xFF, 0, 0, 5, 0, 'C', 'I', 't', 'e', 'm', 0x02, 0x00}), ArchiveException::kBadIndex},
      {"object as class", Bytes({0xFF, 0xFF, 0, 0, 5, 0, 'C', 'I', 't', 'e', 'm', 0x02, 0x80}), ArchiveException::kBadIndex},
      {"big object tag", Bytes({0xFF, 0x7F, 2, 0, 0, 0}), ArchiveException::kBadIndex},
      {"class name cut", Bytes({0xFF, 0xFF, 0, 0, 5, 0, 'C', 'I'}), ArchiveException::kEndOfFile},
  };
  for (const auto& c : cases) {
    Archive in(c.bytes);
    ArchiveObjectMap map(in);
    try {
      // Each case gets up to three reads because the bad tag may follow a valid one: "object
      // again" first needs the CItem record to be read.
      for (int i = 0; i < 3; ++i) map.ReadObjectTag(known);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.cause(), c.cause) << c.what;
    }
  }
}

}  // namespace
