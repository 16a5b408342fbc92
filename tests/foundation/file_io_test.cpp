/*
 * Checks the file helpers that saves and loads use. WriteFileAtomically must replace a file whole
 * or leave it as it was, keep its permission bits, write through symbolic links, and clear
 * temporaries left by ended processes. It must also report failures with the path and the system's
 * reason. ReadWholeFile must accept only regular files within a size limit, and ReplacingFile must
 * keep a temporary beside the target until Commit moves it into place.
 */
#include "foundation/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads a file the test expects to exist, and fails the test with the error text if it cannot.
std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> back;
  std::string error;
  EXPECT_TRUE(ReadWholeFile(path, &back, &error)) << error;
  return back;
}

// Counts every entry in the folder, so a temporary left beside a saved file shows up as one more.
int CountFiles(const std::string& folder) {
  int files = 0;
  for (auto& e : fs::directory_iterator(folder)) (void)e, ++files;
  return files;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  // Keeps the permission bits plus the setuid, setgid and sticky bits, and drops the file-type
  // bits.
  return st.st_mode & 07777;
}

TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("doc.cr");
  const std::vector<uint8_t> first = {1, 2, 3};
  const std::vector<uint8_t> second = {4, 5};
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, first, &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, second, &error)) << error;
  EXPECT_EQ(Read(path), second);
  // Only doc.cr remains, so the second save left no temporary behind.
  EXPECT_EQ(CountFiles(dir.path()), 1);
}

TEST(FileIo, FailuresNameTheFileAndGiveTheReason) {
  TempDir dir;
  std::string error;
  const std::string missing = dir.File("no/such/doc.cr");
  EXPECT_FALSE(WriteFileAtomically(missing, std::vector<uint8_t>{1}, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // The reason is the system's message for a missing directory, given after the path.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  std::vector<uint8_t> back;
  EXPECT_FALSE(ReadWholeFile(dir.File("absent"), &back, &error));
  EXPECT_NE(error.find(dir.File("absent")), std::string::npos) << error;
}

TEST(FileIo, SavingKeepsTheOldFilesPermissions) {
  TempDir dir;
  for (mode_t mode : {0600, 0640, 0664}) {
    const std::string path = dir.File("doc" + std::to_string(mode) + ".cr");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{1}, &error)) << error;
    // The mode is set after the first save so that the second save has a mode to keep.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{2}, &error)) << error;
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Read(path), std::vector<uint8_t>{2});
  }
}

TEST(FileIo, AReadOnlyFileIsRefusedByName) {
  TempDir dir;
  const std::string path = dir.File("locked.cr");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{1}, &error)) << error;
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileAtomically(path, std::vector<uint8_t>{2}, &error));
  // The file's mode alone makes the save fail, with exactly this text. The contents, the mode and
  // the folder's single entry stay as they were.
  EXPECT_EQ(error, "Unable to save \"" + path + "\": the file is read-only.");
  EXPECT_EQ(Read(path), std::vector<uint8_t>{1});
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(CountFiles(dir.path()), 1);
}

TEST(FileIo, SavingThroughASymbolicLinkWritesItsTarget) {
  TempDir dir;
  fs::create_directory(dir.File("real"));
  const std::string target = dir.File("real/site.cr");
  const std::string link = dir.File("site.cr");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, std::vector<uint8_t>{1}, &error)) << error;
  fs::create_symlink("real/site.cr", link);
  // The link stays a link while its target's contents change, and the target's folder is left with
  // just the one file.
  ASSERT_TRUE(WriteFileAtomically(link, std::vector<uint8_t>{7, 8}, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(CountFiles(dir.File("real")), 1);

  // A link to a file not made yet makes that file.
  const std::string dangling = dir.File("new.cr");
  fs::create_symlink("real/new.cr", dangling);
  ASSERT_TRUE(WriteFileAtomically(dangling, std::vector<uint8_t>{9}, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Read(dir.File("real/new.cr")), std::vector<uint8_t>{9});
}

TEST(FileIo, TemporariesOfSavesCutShortAreRemovedAtTheNextSave) {
  TempDir dir;
  const std::string path = dir.File("doc.cr");
  // A process that has ended, and one that still runs (this test's parent).
  const pid_t child = ::fork();
  // The child ends at once and is reaped, so its process id names a process that no longer runs.
  // getppid gives the test's parent, which does run.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  // Each temporary is named by a prefix built from the target path and a process id. The save must
  // remove only the one for this path whose process has ended.
  const std::string stale = TemporarySavePrefix(path, child) + "abcdef";
  const std::string live = TemporarySavePrefix(path, ::getppid()) + "ghijkl";
  const std::string other = TemporarySavePrefix(dir.File("other.cr"), child) + "mnopqr";
  for (const auto& f : {stale, live, other}) std::ofstream(f) << "x";

  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{1}, &error)) << error;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  // The prefix begins with the target's file name followed by ".~tolvane-", so a temporary sits
  // beside its target.
  EXPECT_EQ(fs::path(stale).filename().string().rfind("doc.cr.~tolvane-", 0), 0u);
}

TEST(FileIo, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("doc.cr");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(10, 1), &error)) << error;
  const pid_t child = ::fork();
  if (child == 0) {
    // In the child, files may grow only to 4096 bytes, far below the 100000 the save writes.
    struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    const bool saved = WriteFileAtomically(path, std::vector<uint8_t>(100000, 2), &why);
    const bool named = why.find(path) != std::string::npos && why.find("File too large") != std::string::npos;
    // Exit status 0 only if the save failed and its message names both the path and "File too
    // large".
    _exit(!saved && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // By default a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process. A normal exit
  // shows the save returned an error instead.
  ASSERT_TRUE(WIFEXITED(status)) << "the save ended the process with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The old ten bytes remain and no temporary is left.
  EXPECT_EQ(Read(path), std::vector<uint8_t>(10, 1));
  EXPECT_EQ(CountFiles(dir.path()), 1);
}

TEST(FileIo, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.File("big.cr");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(big, std::vector<uint8_t>(101, 0), &error)) << error;

  struct Case {
    std::string path;
    std::size_t limit;
  };
  // /dev/zero never ends, a FIFO and a directory are not regular files, and big.cr holds 101 bytes
  // against a limit of 100.
  for (const Case& c : {Case{"/dev/zero", kMaxDocumentFileSize}, Case{fifo, kMaxDocumentFileSize},
                        Case{dir.path(), kMaxDocumentFileSize}, Case{big, 100}}) {
    std::vector<uint8_t> back = {42};
    error.clear();
    EXPECT_FALSE(ReadWholeFile(c.path, &back, &error, c.limit)) << c.path;
    EXPECT_EQ(error, "Unexpected file format.") << c.path;
    // On refusal the output vector keeps its old contents.
    EXPECT_EQ(back, std::vector<uint8_t>{42});
  }
  std::vector<uint8_t> back;
  // The limit is inclusive: 101 bytes pass a limit of 101.
  EXPECT_TRUE(ReadWholeFile(big, &back, &error, 101)) << error;
  EXPECT_EQ(back.size(), 101u);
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
    // Open makes the temporary at once, so the folder holds two entries while the target still
    // reads "old".
    EXPECT_EQ(files(), 2);
    ASSERT_TRUE(ReadWholeFile(path, &back, &error));
    EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));
  }  // dropped uncommitted
  // Destroying an uncommitted ReplacingFile removes its temporary and leaves the target unchanged.
  EXPECT_EQ(files(), 1);
  ASSERT_TRUE(ReadWholeFile(path, &back, &error));
  EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));

  ReplacingFile file;
  ASSERT_TRUE(file.Open(path, &error)) << error;
  file.Write(std::vector<uint8_t>{'n', 'e'});
  file.Write(std::vector<uint8_t>{'w'});
  // Commit puts the written bytes in the target's place and closes the file, so a second Commit
  // fails.
  ASSERT_TRUE(file.Commit(&error)) << error;
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(ReadWholeFile(path, &back, &error));
  EXPECT_EQ(back, (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(files(), 1);
  EXPECT_FALSE(file.Commit(&error));  // once only

  ReplacingFile nowhere;
  // Open fails when the target's folder does not exist, and it fills in the error.
  EXPECT_FALSE(nowhere.Open(dir.File("no/such/log.txt"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
