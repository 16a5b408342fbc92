#include "foundation/device_choice.h"

#include <cstdio>

void FormatPortText(int comm_port, char (&out)[kPortTextSize]) {
  if (comm_port == 0) std::snprintf(out, sizeof out, "%s", "TCP/IP");
  else std::snprintf(out, sizeof out, "Com%d", comm_port);
}

std::string FormatDeviceChoiceRow(const std::string& title, const char* port_text, uint32_t address) {
  std::string name = title.substr(0, 12);
  name.resize(12, ' ');
  char tail[64];
  std::snprintf(tail, sizeof tail, " \t\t(%s,  Address %u)", port_text, static_cast<unsigned>(address & 0xFFu));
  return name + tail;
}
