// The pieces of log retrieval that need no controller: where a reply's number and text
// begin, the default file names, the line ends of a log file and the remembered
// transaction sequence numbers. The commands themselves are DeviceSession's
// (log_transfer.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Profile;

// "ES 123": the number after the command name and a blank.
inline constexpr std::size_t kLatestReplyOffset = 3;
// An event or audit log entry's text after the repeated command.
inline constexpr std::size_t kLogEntryReplyOffset = 7;
// A transaction's, user data's or batch's text after the repeated command.
inline constexpr std::size_t kTransactionReplyOffset = 14;

// The latest transaction already retrieved, per controller: key is the controller's MAC
// text, value the number as decimal text.
inline constexpr char kTransLogSequenceSection[] = "TransLogSequenceNumbers";

// The decimal number at the start of `text` after any blanks: 0 without digits, none when
// it does not fit 32 bits.
std::optional<std::uint32_t> ParseSequenceNumber(std::string_view text);

// `path` without the extension of its last component: the part before that component's
// last "." unless the "." is the component's first character.
std::string WithoutExtension(std::string_view path);

// Default names: the event and audit logs take the document's title, the transaction log
// its full path ("-TransLog.txt" alone for a document never saved).
inline constexpr char kEventLogSuffix[] = "-EventLog.txt";
inline constexpr char kAuditLogSuffix[] = "-AuditLog.txt";
inline constexpr char kTransLogSuffix[] = "-TransLog.txt";
inline std::string DefaultLogName(std::string_view titleOrPath, const char* suffix) {
  return WithoutExtension(titleOrPath) + suffix;
}

// Log files end every line in CR LF on every platform: each "\n" becomes "\r\n".
std::string LogFileText(std::string_view text);

// The latest transaction retrieved from the controller with this MAC text; 0 when none is
// remembered or the remembered text is no number.
std::uint32_t RememberedTransaction(Profile& profile, const std::string& mac);
void RememberTransaction(Profile& profile, const std::string& mac, std::uint32_t sequence);
