/*
 * Builds a locale holding only an LC_NUMERIC category with a decimal comma in a temporary folder,
 * points LOCPATH there and switches LC_NUMERIC to it; the destructor puts back the saved category
 * and LOCPATH.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <fstream>

#include "support/temp_dir.h"

CommaLocale::CommaLocale() : dir_(std::make_unique<TempDir>()) {
  // Saved before anything changes; a null answer falls back to "C".
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  saved_numeric_ = numeric ? numeric : "C";
  if (const char* locpath = std::getenv("LOCPATH")) {
    had_locpath_ = true;
    saved_locpath_ = locpath;
  }
  {
    std::ofstream src(dir_->File("comma.src"));
    src << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  }
  // localedef warns about the categories left out and still writes the locale.
  const std::string command = "localedef -c -i '" + dir_->File("comma.src") + "' -f UTF-8 '" +
                              dir_->File("comma.UTF-8") + "' >/dev/null 2>&1";
  // Only a shell that cannot run returns here; a localedef that fails still leaves active_ false
  // through setlocale below.
  if (std::system(command.c_str()) == -1) return;
  setenv("LOCPATH", dir_->path().c_str(), 1);
  active_ = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale() {
  std::setlocale(LC_NUMERIC, saved_numeric_.c_str());
  if (had_locpath_)
    setenv("LOCPATH", saved_locpath_.c_str(), 1);
  else
    unsetenv("LOCPATH");
}
