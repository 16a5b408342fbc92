// The simulated controller's event, audit and transaction logs and their commands:
// "ES", "PS" and "TS" give the latest sequence number; "ER n", "PR n", "TR n", "TU n" and
// "TB b n" give one entry. Sequence numbers count from 1, oldest first.
//
// An entry reply repeats its command, padded with blanks (or cut) to the width after which
// the controller's text begins, then the text: 7 characters for "ER" and "PR", 14 for the
// transaction commands. An entry that is not there is rejected with "NO37".
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SimulatedTransaction {
  std::string data;                 // "TR"
  std::optional<std::string> user;  // "TU"; none: rejected
  std::vector<std::string> batches; // "TB 1", "TB 2", ...
};

class SimulatedLogs {
 public:
  static constexpr int kNotAvailable = 37;  // "Data Not Available"

  // Oldest first: entry i has sequence number i + 1.
  void SetEvents(std::vector<std::string> entries);
  void SetAudit(std::vector<std::string> entries);
  // Takes the next sequence number and returns it.
  std::uint32_t AddTransaction(SimulatedTransaction transaction);
  // Empties all three logs.
  void Clear();

  // The reply to a log command; none for any other command.
  std::optional<std::string> Answer(const std::string& command);

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::string> audit_;
  std::vector<SimulatedTransaction> transactions_;
};
