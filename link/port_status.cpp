/*
 * Turns status codes and baud indexes into display texts through two fixed tables, indexed by the
 * header's constants.
 */
#include "link/port_status.h"

namespace {

constexpr const char* kPortStatusText[port_status::kCount] = {
    "Communications status OK",
    "Cannot open Communications Port",
    "Error In Transmission of Data",
    "Parity Error detected in response",
    "Framing Error detected in response",
    "Overrrun Error detected in response",
    "Error receiving response",
    "Timeout waiting for response",
    "Transmitted Command was rejected",
    "Protocol error in response",
};

constexpr const char* kBaudRateText[kBaudIndexCount] = {"600", "1200", "2400", "4800", "9600", "19200", "38400"};

}  // namespace

const char* PortStatusText(int status) {
  // A negative or too-large code, such as 10, gets a generic text instead of reading past the
  // table.
  if (status < 0 || status >= port_status::kCount) return "Unknown communications status";
  return kPortStatusText[status];
}

const char* BaudRateText(int baudIndex) {
  // An index outside 0..6 names the last rate, 38400, just as BaudIndexOf gives 6 for any rate it
  // does not list.
  if (baudIndex < 0 || baudIndex >= kBaudIndexCount) return kBaudRateText[kBaudIndexCount - 1];
  return kBaudRateText[baudIndex];
}
