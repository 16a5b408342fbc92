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

TEST(FileIo, ReplacingFileTakesTheTargetsPlaceOnlyWhenCommitted) {
  TempDir dir;
  const std::string path = dir.File("log.txt");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{'o', 'l', 'd'}, &error)) << error;
  auto files = [&] {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++n;
    return n;
  };
  std::vector<uint8_t> back;
  {
    ReplacingFile file;
    ASSERT_TRUE(file.Open(path, &error)) << error;
    file.Write(std::vector<uint8_t>{'n', 'e'});
    EXPECT_EQ(files(), 2);
    ASSERT_TRUE(ReadWholeFile(path, &back, &error));
    EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));
  }  // dropped uncommitted
  EXPECT_EQ(files(), 1);
  ASSERT_TRUE(ReadWholeFile(path, &back, &error));
  EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));

  ReplacingFile file;
  ASSERT_TRUE(file.Open(path, &error)) << error;
  file.Write(std::vector<uint8_t>{'n', 'e'});
  file.Write(std::vector<uint8_t>{'w'});
  ASSERT_TRUE(file.Commit(&error)) << error;
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(ReadWholeFile(path, &back, &error));
  EXPECT_EQ(back, (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(files(), 1);
  EXPECT_FALSE(file.Commit(&error));  // once only

  ReplacingFile nowhere;
  EXPECT_FALSE(nowhere.Open(dir.File("no/such/log.txt"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
