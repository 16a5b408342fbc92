/*
 * Test helpers that each make one change in the constructor and undo it in the destructor, where
 * errors are swallowed so that cleanup never throws.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
  std::string base = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
  // pattern.
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& path) {
  // The old folder is saved before the change so that the destructor can return to it.
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

ScopedTemporaryFolder::ScopedTemporaryFolder(const std::string& path) {
  // had_ tells the destructor whether to restore the old value or to unset TMPDIR.
  if (const char* old = std::getenv("TMPDIR")) {
    had_ = true;
    previous_ = old;
  }
  setenv("TMPDIR", path.c_str(), 1);
}

ScopedTemporaryFolder::~ScopedTemporaryFolder() {
  if (had_)
    setenv("TMPDIR", previous_.c_str(), 1);
  else
    unsetenv("TMPDIR");
}
