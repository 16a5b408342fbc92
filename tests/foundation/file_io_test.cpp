#include "foundation/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("doc.cr");
  const std::vector<uint8_t> first = {1, 2, 3};
  const std::vector<uint8_t> second = {4, 5};
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, first, &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, second, &error)) << error;
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadWholeFile(path, &back, &error)) << error;
  EXPECT_EQ(back, second);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

TEST(FileIo, WriteIntoMissingFolderFailsWithReason) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/doc.cr"), std::vector<uint8_t>{1}, &error));
  EXPECT_FALSE(error.empty());
  std::vector<uint8_t> back;
  EXPECT_FALSE(ReadWholeFile(dir.File("absent"), &back, &error));
}

}  // namespace
