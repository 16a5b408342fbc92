// A pseudo-terminal pair for serial tests: the port under test opens the slave device by
// its path, the test (or the simulated controller) works the master side. Both sides are
// raw, and the pair keeps its own slave open so that the master never sees a hang-up
// between ports.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class PseudoTerminal {
 public:
  PseudoTerminal();  // throws std::runtime_error when no pseudo-terminal can be had
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  int master() const { return master_; }

  // Bytes to the port under test.
  void Write(std::string_view bytes);
  // What the port sent: every byte that comes until nothing more arrives for quiet.
  std::string ReadAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));
  // Exactly n bytes, or fewer when timeout passes first.
  std::string ReadExactly(size_t n, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  // Hangs up the line: the port's next read fails.
  void CloseMaster();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};
