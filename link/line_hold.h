// Which controller line a link runs on, and which document's command has it. Several
// documents may reach one line: units of a multidrop line on one serial device, or one
// controller's TCP address. A command holds its line for its whole run; while it does,
// another document sends nothing on that line (its command is refused with
// kLineBusyMessage, its connection check waits until the line is free), so that no byte
// of one exchange lands in the middle of another's.
#pragma once

#include <chrono>
#include <string>

inline constexpr char kLineBusyMessage[] = "Corrant.net is busy with another command";

// How often a check that found the line busy looks again.
inline constexpr std::chrono::milliseconds kLineBusyRetry{50};

// A serial device by its canonical path, so that a /dev/serial/by-id name and the device
// it points at are one line; a path that does not resolve stands for itself.
std::string SerialLineKey(const std::string& devicePath);
// A TCP address and port.
std::string TcpLineKey(const std::string& host, int port);

// Holds a line for `owner` for the life of the object; holds of one owner nest. An empty
// key holds nothing.
class LineHold {
 public:
  LineHold(std::string key, const void* owner);
  ~LineHold();
  LineHold(const LineHold&) = delete;
  LineHold& operator=(const LineHold&) = delete;

 private:
  std::string key_;
  const void* owner_;
};

// Whether an owner other than `owner` holds the line.
bool LineHeldByOther(const std::string& key, const void* owner);
// An owner other than `owner` that holds the line; null when none does.
const void* OtherLineHolder(const std::string& key, const void* owner);

// The refusal of a command while the document titled `holder` has the line; the bare
// kLineBusyMessage when that document is not known.
std::string LineBusyText(const std::string& holder);
