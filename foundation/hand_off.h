// What a second start of the program asks of the one already running, as the bytes that
// travel between them: open a file (or a new document), print a file, or print it on a
// named printer. The running program reads these bytes from another process, so the
// reader takes nothing on trust.
//
// Layout, all lengths unsigned 32-bit little-endian:
//   length of the rest, verb byte ('O' open, 'P' print, 'T' print to),
//   then each field as its length and its bytes: the path; for 'T' also the printer,
//   the driver and the port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct HandOffRequest {
  enum class Verb : char { Open = 'O', Print = 'P', PrintTo = 'T' };
  Verb verb = Verb::Open;
  std::string path;  // absolute; empty with Open: a new configuration document
  std::string printer_name;  // the printer of PrintTo, with its driver and port
  std::string driver_name;
  std::string port_name;

  bool operator==(const HandOffRequest&) const = default;
};

// Longest field taken (a path or a printer's name); longer ones make the message bad.
inline constexpr uint32_t kMaxHandOffField = 65536;

std::string EncodeHandOff(const HandOffRequest& request);

enum class HandOffRead { Incomplete, Complete, Bad };
// Incomplete: `data` is the start of a message, wait for more. Bad: it never will be
// one: a length past the limits, more bytes than announced, an unknown verb, a field
// missing, left over or holding a zero byte, a print without a file or a printer.
// `out` is set only when Complete.
HandOffRead DecodeHandOff(std::string_view data, HandOffRequest* out);
