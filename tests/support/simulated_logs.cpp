/*
 * Serves the simulated log commands from three in-memory logs that tests fill through the setters
 * and AddTransaction, all under one mutex. Answer picks the command by its first two characters,
 * reads the numbers after it with NextNumber, looks the entry up with At and builds the reply with
 * Entry. Any failure along the way becomes the NotAvailable reply.
 */
#include "support/simulated_logs.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kEntryTextOffset = 7;
constexpr std::size_t kTransactionTextOffset = 14;

// Reads the decimal number at `pos` and moves past it and one blank.
std::optional<std::uint32_t> NextNumber(const std::string& command, std::size_t& pos) {
  std::uint32_t value = 0;
  auto r = std::from_chars(command.data() + pos, command.data() + command.size(), value);
  // Fails when there is no digit, when there is a sign, or when the value is over 2^32-1, as
  // from_chars does; pos is then left unchanged.
  if (r.ec != std::errc()) return std::nullopt;
  pos = static_cast<std::size_t>(r.ptr - command.data());
  // Only one blank is skipped, so "ER  5" with two blanks fails at from_chars and gets NO37.
  if (pos < command.size() && command[pos] == ' ') ++pos;
  return value;
}

std::string Entry(const std::string& command, std::size_t width, const std::string& text) {
  std::string reply = command;
  // resize pads with blanks or cuts: "ER 5" becomes "ER 5" plus three blanks before the text, and
  // a 9-character command is cut to 7.
  reply.resize(width, ' ');
  return reply + text;
}

std::string NotAvailable() {
  char text[8];
  std::snprintf(text, sizeof text, "NO%02d", SimulatedLogs::kNotAvailable);
  return text;
}

// The entry with sequence number `n` of a log kept oldest first.
template <typename T>
const T* At(const std::vector<T>& log, std::uint32_t n) {
  // Zero and anything past the end give null, so an empty log rejects every number.
  return n >= 1 && n <= log.size() ? &log[n - 1] : nullptr;
}

}  // namespace

void SimulatedLogs::SetEvents(std::vector<std::string> entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_ = std::move(entries);
}

void SimulatedLogs::SetAudit(std::vector<std::string> entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  audit_ = std::move(entries);
}

std::uint32_t SimulatedLogs::AddTransaction(SimulatedTransaction transaction) {
  std::lock_guard<std::mutex> lock(mutex_);
  transactions_.push_back(std::move(transaction));
  // The size after the push is the new entry's sequence number: the first transaction gets 1.
  return static_cast<std::uint32_t>(transactions_.size());
}

void SimulatedLogs::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
  audit_.clear();
  transactions_.clear();
}

std::optional<std::string> SimulatedLogs::Answer(const std::string& command) {
  // Shorter commands are not log commands.
  if (command.size() < 2) return std::nullopt;
  const std::string name = command.substr(0, 2);
  std::lock_guard<std::mutex> lock(mutex_);
  // Exactly two characters can only be the three size queries; an empty log answers with 0.
  if (command.size() == 2) {
    if (name == "ES") return "ES " + std::to_string(events_.size());
    if (name == "PS") return "PS " + std::to_string(audit_.size());
    if (name == "TS") return "TS " + std::to_string(transactions_.size());
    return std::nullopt;
  }
  // Any other longer command, such as "ES 1", is not answered at all.
  if (name != "ER" && name != "PR" && name != "TR" && name != "TU" && name != "TB") return std::nullopt;
  // A known name followed by anything but a blank, such as "ERX", is rejected rather than ignored.
  if (command[2] != ' ') return NotAvailable();
  std::size_t pos = 3;
  const std::optional<std::uint32_t> first = NextNumber(command, pos);
  if (!first) return NotAvailable();

  if (name == "ER" || name == "PR") {
    const std::string* entry = At(name == "ER" ? events_ : audit_, *first);
    if (!entry) return NotAvailable();
    return Entry(command, kEntryTextOffset, *entry);
  }
  if (name == "TB") {
    // "TB batch sequence"
    const std::optional<std::uint32_t> sequence = NextNumber(command, pos);
    // The first number is the batch and the second the transaction; a missing second number, or
    // either one out of range, gives NO37.
    const SimulatedTransaction* t = sequence ? At(transactions_, *sequence) : nullptr;
    const std::string* batch = t ? At(t->batches, *first) : nullptr;
    if (!batch) return NotAvailable();
    return Entry(command, kTransactionTextOffset, *batch);
  }
  const SimulatedTransaction* t = At(transactions_, *first);
  if (!t) return NotAvailable();
  if (name == "TR") return Entry(command, kTransactionTextOffset, t->data);
  // A transaction without a user text rejects "TU" while "TR" still answers.
  if (!t->user) return NotAvailable();
  return Entry(command, kTransactionTextOffset, *t->user);
}
