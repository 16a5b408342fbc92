// A numeric locale with a decimal comma, built on the fly with localedef in a temporary
// folder, so tests can show that values and files ignore the process locale without
// depending on which locales the machine has installed.
#pragma once

#include <memory>
#include <string>

class TempDir;

class CommaLocale {
 public:
  // Switches LC_NUMERIC to the comma locale; active() tells whether that worked.
  CommaLocale();
  // Restores LC_NUMERIC and LOCPATH.
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return active_; }

 private:
  std::unique_ptr<TempDir> dir_;
  std::string saved_numeric_;
  std::string saved_locpath_;
  bool had_locpath_ = false;
  bool active_ = false;
};
